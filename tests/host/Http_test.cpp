/*
 * Sends requests through host::Http, mostly to a server run by the test itself, and checks both
 * ends: what the server recorded and what the request object reports. A handler is registered
 * first, then the request is started, then Http is polled until the request is done, and after
 * that its status, error and text are read. Tests that need an unfinished request hold its path on
 * the server, so the answer waits until the path is released or the server stops. The size cap is
 * also checked through the log handed to Http.
 */
#include "host/Http.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "host/Log.hpp"
#include "support/ClosedPort.hpp"
#include "support/PollUntil.hpp"
#include "support/TestHttpServer.hpp"

namespace {

using namespace std::chrono_literals;
using ::testing::Contains;
using ::testing::HasSubstr;
using ::testing::Pair;
using testsupport::pollUntil;
using testsupport::RecordedRequest;
using testsupport::Reply;
using testsupport::TestHttpServer;

// Callers wrap this in ASSERT_TRUE, so a request that does not finish ends the test before its
// result is read.
bool waitDone(host::Http& http, const host::WebRequest& request) {
    return pollUntil(http, [&] { return request.isDone(); });
}

class HttpTest : public ::testing::Test {
protected:
    // Picks the recorded requests for one path, in the order the server lists them. The path is
    // compared without its query, so a request for /headers?level=2 is found under /headers.
    std::vector<RecordedRequest> requestsTo(const std::string& path) const {
        std::vector<RecordedRequest> found;
        for (auto& request : server.requests()) {
            if (request.path == path) found.push_back(std::move(request));
        }
        return found;
    }

    TestHttpServer server;
    // Http is given this log's address, so the log must be declared before it: members are
    // destroyed in reverse order, and the log then outlives its user.
    host::Log log;
    host::Http http{&log};  // after the server, so it goes first
};

// The same headers go out by GET and by POST, since the two may be put together differently. The
// check runs both ways: what was given must arrive, and what arrives must be either given or on a
// short list.
TEST_F(HttpTest, CustomHeadersArriveExactlyAsGivenAndNoOthersOfOurs) {
    const host::Headers headers = {
        {"Authorization", "Bearer a.b.c"},
        {"X-Game-Id", "fraction-shake"},
        {"x-lower-Case", "Value  with spaces"},
    };
    server.onGet("/headers", [](const RecordedRequest&) { return Reply("got"); });
    server.onPost("/headers", [](const RecordedRequest&) { return Reply("got"); });

    const auto viaGet = http.get(server.url("/headers?player=ni%C3%B1o&level=2"), headers);
    const auto viaPost = http.post(server.url("/headers"), {{"a", "1"}}, headers);
    ASSERT_TRUE(waitDone(http, *viaGet));
    ASSERT_TRUE(waitDone(http, *viaPost));
    EXPECT_EQ(viaGet->text(), "got");
    EXPECT_EQ(viaPost->text(), "got");

    const auto received = requestsTo("/headers");
    ASSERT_EQ(received.size(), 2U);
    std::set<std::string> given;
    for (const auto& [name, value] : headers) given.insert(name);
    // Names that libcurl adds by itself. The lookup is case-sensitive, so x-lower-Case has to
    // arrive in exactly that spelling, and a User-Agent, for one, would fail the test.
    const std::set<std::string> curlsOwn = {"Host", "Accept", "Content-Type", "Content-Length"};
    for (const auto& request : received) {
        SCOPED_TRACE(request.method);
        if (request.method == "GET") {
            // The server records the query decoded: %C3%B1 in the address comes back as the two
            // UTF-8 bytes C3 B1.
            EXPECT_EQ(request.query, (testsupport::Fields{{"player", "ni\xC3\xB1o"}, {"level", "2"}}));
        }
        for (const auto& header : headers) EXPECT_THAT(request.headers, Contains(Pair(header.first, header.second)));
        for (const auto& [name, value] : request.headers) {
            EXPECT_TRUE(given.contains(name) || curlsOwn.contains(name))
                << "unexpected header " << name << ": " << value;
        }
    }
}

TEST_F(HttpTest, FormFieldsArriveInInsertionOrderWithTheirCharactersIntact) {
    // The names start with zeta and end with alpha, so sorting them would show, and dup occurs
    // twice, so a container with unique keys would lose one. One value is split after \x91 because
    // a hex escape swallows any hex digits that follow, and the next letter is an a.
    const host::FormFields fields = {
        {"zeta", "last name first"},
        {"reserved", "a&b=c+d%20e%"},
        {"name with spaces", "  leading and trailing  "},
        {"espa\xC3\xB1ol",
         "ni\xC3\xB1o \xC3\x91"
         "and\xC3\xBA"},
        {"emoji", "\xF0\x9F\x8D\x93\xF0\x9F\xA5\xA4"},
        {"dup", "1"},
        {"dup", "2"},
        {"empty", ""},
        {"alpha", "/?#[]@!$'()*,;"},
    };
    // Answers with the number of fields the server parsed, here 9, so the client's text confirms
    // the count as well.
    server.onPost("/form", [](const RecordedRequest& r) { return Reply(std::to_string(r.form.size())); });

    const auto request = http.post(server.url("/form"), fields);
    ASSERT_TRUE(waitDone(http, *request));
    EXPECT_EQ(request->error(), std::nullopt);
    EXPECT_EQ(request->text(), std::to_string(fields.size()));

    const auto received = requestsTo("/form");
    ASSERT_EQ(received.size(), 1U);
    EXPECT_EQ(received[0].method, "POST");
    EXPECT_THAT(received[0].header("Content-Type").value_or(""), HasSubstr("application/x-www-form-urlencoded"));
    EXPECT_EQ(received[0].form, fields);
}

TEST_F(HttpTest, MultiMegabyteBodiesTravelWholeBothWays) {
    // Reserved and multi-byte characters throughout, so escaping is exercised on every piece.
    const std::string pattern = "session&score=3/4+ni\xC3\xB1o 100% ";
    // Adds its length so far to each piece: the pattern is 29 bytes, so the first piece ends in 0
    // and the second in 30. As the pieces differ, a lost or swapped one changes the whole.
    std::string report;
    while (report.size() < 4'000'000) report += pattern + std::to_string(report.size());
    // The short second field shows that the large one ends where it should and does not swallow
    // what follows.
    const host::FormFields fields = {{"report", report}, {"after", "end"}};
    const std::string answer(3'000'000, 'k');
    // A copy: the server thread may still answer after a failed assertion ended the test.
    server.onPost("/report", [answer](const RecordedRequest&) { return Reply(answer); });

    const auto request = http.post(server.url("/report"), fields);
    ASSERT_TRUE(waitDone(http, *request));
    EXPECT_EQ(request->error(), std::nullopt);
    EXPECT_EQ(request->status(), 200);
    // Compared inside EXPECT_TRUE because EXPECT_EQ would print megabytes on failure; the size is
    // enough to start from.
    EXPECT_TRUE(request->text() == answer) << "got " << request->text().size() << " bytes";

    const auto received = requestsTo("/report");
    ASSERT_EQ(received.size(), 1U);
    // By default libcurl announces large HTTP/1.1 posts with Expect: 100-continue and may then
    // wait for the server's go-ahead. No such header may be sent, even for this body.
    EXPECT_EQ(received[0].header("Expect"), std::nullopt);
    ASSERT_EQ(received[0].form.size(), 2U);
    EXPECT_TRUE(received[0].form[0] == fields[0]) << "report of " << received[0].form[0].second.size() << " bytes";
    EXPECT_EQ(received[0].form[1], fields[1]);
}

// Any body would do for a success, but an error page has to stay readable too: the 404 and 500
// cases expect the status line as the error and still the full text. 201 counts as success just as
// 200 does.
TEST_F(HttpTest, StatusDecidesFailureAndTheBodyIsKept) {
    struct Case {
        int status;
        std::string body;
        std::optional<std::string> error;
    };
    const std::vector<Case> cases = {
        {200, "fine", std::nullopt},
        {201, "made", std::nullopt},
        {404, "no such player", "HTTP/1.1 404 Not Found"},
        {500, "{\"error\":\"boom\"}", "HTTP/1.1 500 Internal Server Error"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.status);
        const std::string path = "/status/" + std::to_string(c.status);
        server.onGet(path, [c](const RecordedRequest&) { return Reply(c.status, c.body); });

        const auto request = http.get(server.url(path));
        ASSERT_TRUE(waitDone(http, *request));
        EXPECT_EQ(request->status(), c.status);
        EXPECT_EQ(request->error(), c.error);
        EXPECT_EQ(request->text(), c.body);
    }
}

TEST_F(HttpTest, RedirectsAreFollowedOnlyOverHttpAndAtMostFiveTimes) {
    server.onGet("/old", [](const RecordedRequest&) { return Reply(302, "").withHeader("Location", "/new"); });
    server.onGet("/new", [](const RecordedRequest&) { return Reply("arrived"); });
    // Points back at itself, so following it ends only when the redirect limit is reached.
    server.onGet("/loop", [](const RecordedRequest&) { return Reply(302, "").withHeader("Location", "/loop"); });
    server.onGet("/to-file",
                 [](const RecordedRequest&) { return Reply(302, "").withHeader("Location", "file:///etc/hostname"); });

    const auto moved = http.get(server.url("/old"));
    const auto looping = http.get(server.url("/loop"));
    const auto toFile = http.get(server.url("/to-file"));
    ASSERT_TRUE(waitDone(http, *moved));
    ASSERT_TRUE(waitDone(http, *looping));
    ASSERT_TRUE(waitDone(http, *toFile));

    EXPECT_EQ(moved->status(), 200);
    EXPECT_EQ(moved->error(), std::nullopt);
    EXPECT_EQ(moved->text(), "arrived");

    EXPECT_NE(looping->error(), std::nullopt);
    EXPECT_EQ(requestsTo("/loop").size(), 6U);  // the first ask and five redirects

    EXPECT_NE(toFile->error(), std::nullopt);
    // Had the redirect been followed, the contents of the local file would be here.
    EXPECT_EQ(toFile->text(), "");
}

// Covers a refused connection, a scheme that is not allowed and a malformed address. None of them
// gets an HTTP answer, so the status stays 0. Http is built without a log here, which must work
// too.
TEST(HttpFailureTest, RequestsThatCannotBeCarriedOutFailWithCurlsMessageAndNoBody) {
    const int port = testsupport::closedPort();
    ASSERT_GT(port, 0);
    struct Case {
        std::string url;
        std::string inError;
    };
    const std::vector<Case> cases = {
        // curl's error buffer names the port; its generic text would not.
        {"http://127.0.0.1:" + std::to_string(port) + "/refused", std::to_string(port)},
        {"file:///etc/hostname", "file"},
        {"http://[::1/", ""},
    };
    host::Http http;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.url);
        const auto request = http.get(c.url);
        ASSERT_TRUE(waitDone(http, *request));
        ASSERT_NE(request->error(), std::nullopt);
        EXPECT_THAT(*request->error(), HasSubstr(c.inError));
        // An empty substring matches any text, so for the malformed address this is the check that
        // demands a message.
        EXPECT_FALSE(request->error()->empty());
        EXPECT_EQ(request->status(), 0);
        EXPECT_EQ(request->text(), "");
        EXPECT_TRUE(request->bytes().empty());
    }
    // Failed requests must not stay behind as unfinished work.
    EXPECT_TRUE(http.idle());
}

TEST_F(HttpTest, AbortEndsASlowRequestAtOnceAndForGood) {
    server.onGet("/slow", [](const RecordedRequest&) { return Reply("too late"); });
    // Held before the request starts; otherwise the answer could arrive before the abort.
    server.hold("/slow");

    const auto request = http.get(server.url("/slow"));
    // The zero wait makes the check return at once, so that http can be polled between checks. A
    // blocking wait on this thread would hold up the very request it waits for.
    ASSERT_TRUE(pollUntil(http, [&] { return server.waitUntilHeld("/slow", 0ms); }));
    ASSERT_FALSE(request->isDone());

    // No poll comes between the abort and the checks below: the result must be final as soon as
    // abort returns.
    request->abort("gave up");
    EXPECT_TRUE(request->isDone());
    EXPECT_EQ(request->error(), "gave up");
    EXPECT_EQ(request->text(), "");
    EXPECT_EQ(request->status(), 0);
    EXPECT_TRUE(http.idle());

    // The answer that comes after all changes nothing.
    server.release("/slow");
    // Fifty rounds of 2 ms leave the released answer at least 100 ms to arrive and do harm.
    for (int i = 0; i < 50; ++i) {
        http.poll();
        std::this_thread::sleep_for(2ms);
    }
    EXPECT_EQ(request->error(), "gave up");
    EXPECT_EQ(request->text(), "");

    const auto unnamed = http.get(server.url("/slow"));
    unnamed->abort();
    EXPECT_EQ(unnamed->error(), "Request aborted");
}

TEST_F(HttpTest, AbortAfterCompletionKeepsTheResult) {
    server.onGet("/ok", [](const RecordedRequest&) { return Reply("kept"); });
    const auto request = http.get(server.url("/ok"));
    ASSERT_TRUE(waitDone(http, *request));

    // The first outcome stands: an abort that comes after the answer must not replace it with an
    // error.
    request->abort();
    EXPECT_EQ(request->error(), std::nullopt);
    EXPECT_EQ(request->text(), "kept");
    EXPECT_EQ(request->status(), 200);
}

TEST_F(HttpTest, SlowAnswerCompletesWhilePollKeepsReturning) {
    server.onGet("/slowish", [](const RecordedRequest&) { return Reply("worth the wait"); });
    server.hold("/slowish");

    const auto request = http.get(server.url("/slowish"));
    ASSERT_TRUE(pollUntil(http, [&] { return server.waitUntilHeld("/slowish", 0ms); }));
    // A poll that waited for the answer would never come back while it is held.
    for (int i = 0; i < 20; ++i) http.poll();
    EXPECT_FALSE(request->isDone());
    server.release("/slowish");
    ASSERT_TRUE(waitDone(http, *request));
    EXPECT_EQ(request->error(), std::nullopt);
    EXPECT_EQ(request->text(), "worth the wait");
}

TEST_F(HttpTest, PictureArrivesByteForByte) {
    // The length has to be given because the data contains zero bytes; without it the string would
    // end at the first one, after eight bytes.
    const std::string picture{"\x89PNG\r\n\x1a\n\0\0\0\rIHDR\xff\0\x7f", 18};
    server.onGet("/picture.png", [picture](const RecordedRequest&) { return Reply(200, picture, "image/png"); });

    const auto request = http.getPicture(server.url("/picture.png"));
    ASSERT_TRUE(waitDone(http, *request));
    EXPECT_EQ(request->error(), std::nullopt);
    EXPECT_EQ(request->bytes(), std::vector<unsigned char>(picture.begin(), picture.end()));
}

TEST_F(HttpTest, AnswersPastTheSizeCapFailWithALogLineAndNoBody) {
    constexpr std::size_t kCap = host::Http::kMaxBodyBytes;
    // The cap must be a whole multiple of this size, or the chunked case would fall short of it.
    // With 8388608 bytes and chunks of 65536, that case sends 128 chunks, and the oversized one
    // sends 1024.
    const std::string chunk(64 * 1024, 'c');
    const struct Case {
        const char* name;
        Reply reply;
        bool refused;
    } cases[] = {
        {"at the cap, with its length", Reply(std::string(kCap, 'b')), false},
        {"a byte past the cap, with its length", Reply(std::string(kCap + 1, 'b')), true},
        {"an error page past the cap", Reply(500, std::string(kCap + 1, 'e')), true},
        {"at the cap, in chunks", Reply(chunk).repeated(kCap / chunk.size()), false},
        {"far past the cap, in chunks", Reply(chunk).repeated(8 * kCap / chunk.size()), true},
    };
    // Each round registers /big again, so the newest handler has to be the one that answers.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        server.onGet("/big", [&c](const RecordedRequest&) { return c.reply; });
        // The log is shared by the whole loop, so each case counts from here: one more line when
        // refused, none otherwise.
        const std::size_t linesBefore = log.lines().size();
        const auto request = http.get(server.url("/big"));
        ASSERT_TRUE(waitDone(http, *request));
        if (c.refused) {
            // Holds for the 500 page as well: there the size message takes the place of the status
            // line.
            EXPECT_EQ(request->error(), "the answer is larger than 8388608 bytes");
            EXPECT_TRUE(request->text().empty());
            ASSERT_EQ(log.lines().size(), linesBefore + 1);
            EXPECT_EQ(log.lines().back().text,
                      "HTTP request to " + server.url("/big") + " failed: the answer is larger than 8388608 bytes");
        } else {
            EXPECT_EQ(request->error(), std::nullopt);
            EXPECT_EQ(request->text().size(), kCap);
            EXPECT_EQ(log.lines().size(), linesBefore);
        }
    }
}

TEST_F(HttpTest, RequestDroppedByTheCallerIsStillSentAndCleanedUp) {
    // The delay keeps the request unfinished while the caller lets go of it below.
    server.onPost("/fire-and-forget", [](const RecordedRequest&) { return Reply("ok").after(300ms); });

    auto request = http.post(server.url("/fire-and-forget"), {{"event", "level-won"}});
    http.poll();
    request.reset();
    // With the request object gone there is no isDone to ask, so the end is seen through Http
    // becoming idle. Http must keep what the transfer needs without the caller's pointer.
    ASSERT_TRUE(pollUntil(http, [&] { return http.idle(); }));

    const auto received = requestsTo("/fire-and-forget");
    ASSERT_EQ(received.size(), 1U);
    EXPECT_EQ(received[0].form, (host::FormFields{{"event", "level-won"}}));
}

// Uses its own server and Http instead of the fixture, because Http has to be destroyed in the
// middle of the test while the request is still held.
TEST(HttpLifetimeTest, RequestOutlivingHttpIsAbortedAndStaysSafe) {
    TestHttpServer server;
    server.onGet("/slow", [](const RecordedRequest&) { return Reply("never seen"); });
    server.hold("/slow");  // for good: the server lets it go only when it stops
    std::shared_ptr<host::WebRequest> request;
    {
        host::Http http;
        request = http.get(server.url("/slow"));
        ASSERT_TRUE(pollUntil(http, [&] { return server.waitUntilHeld("/slow", 0ms); }));
    }
    EXPECT_TRUE(request->isDone());
    EXPECT_NE(request->error(), std::nullopt);
    EXPECT_EQ(request->text(), "");

    // The wording is left open; what counts is that a later abort does not change it.
    const auto error = request->error();
    request->abort("again");
    EXPECT_EQ(request->error(), error);
}

}  // namespace
