// A task that waits for a web request, driven by the host's frames against a real local server.
#include <gtest/gtest.h>

#include <chrono>
#include <string>

#include "host/Http.hpp"
#include "host/WebRequest.hpp"
#include "host/headless/HeadlessHost.hpp"
#include "support/TestHttpServer.hpp"

namespace {

// Fetches one address in a task and records the outcome, while onUpdate counts the frames that
// pass in the meantime. frameDone doubles as the finished flag, with 0 meaning still waiting, so
// it is written last.
struct Caller : host::Component {
    std::string answer = "<none>";
    std::uint64_t frameDone = 0;
    int framesWaited = 0;

    // The address is taken by value so that it belongs to the coroutine and not to the caller's
    // temporary string.
    host::Task fetch(std::string url) {
        auto request = host().http().get(std::move(url));
        co_await request;
        answer = request->error() ? "error: " + *request->error() : request->text();
        frameDone = host().time().frameCount();
    }
    void onUpdate() override {
        if (frameDone == 0) ++framesWaited;
    }
};

TEST(TaskWebRequest, ATaskResumesOnceItsRequestHasFinished) {
    testsupport::TestHttpServer server;
    server.onGet("/slow",
                 [](const auto&) { return testsupport::Reply("the answer").after(std::chrono::milliseconds(300)); });
    server.onGet("/missing", [](const auto&) { return testsupport::Reply(404, "not here"); });

    host::headless::HeadlessHost headless{host::HostOptions{.echoLog = false}};
    headless.tieNetwork(server.peer());
    auto& slow = headless.host().createElement("slow").add<Caller>();
    auto& missing = headless.host().createElement("missing").add<Caller>();
    slow.startTask(slow.fetch(server.url("/slow")));
    missing.startTask(missing.fetch(server.url("/missing")));

    // Ends as soon as both tasks have finished; the 10 seconds only bound a run in which one never
    // does.
    ASSERT_TRUE(headless.advanceUntil([&] { return slow.frameDone && missing.frameDone; }, 10.0f));
    EXPECT_EQ(slow.answer, "the answer");
    // 300 milliseconds are about 18 frames at 60 per second, so 5 leaves ample margin.
    EXPECT_GT(slow.framesWaited, 5);  // frames kept running while the server took its time
    // Status 404 has to surface as an error, even though the server also sent a body.
    EXPECT_NE(missing.answer.find("error: "), std::string::npos);
}

TEST(TaskWebRequest, ATaskDestroyedWhileItsRequestRunsIsNeverResumed) {
    testsupport::TestHttpServer server;
    server.onGet("/slow", [](const auto&) { return testsupport::Reply("late").after(std::chrono::milliseconds(200)); });

    host::headless::HeadlessHost headless{host::HostOptions{.echoLog = false}};
    headless.tieNetwork(server.peer());
    auto& element = headless.host().createElement("caller");
    auto& caller = element.add<Caller>();
    caller.startTask(caller.fetch(server.url("/slow")));
    // The task is suspended on its request at this point, and caller must not be used from here
    // on.
    element.destroy();
    // Runs well past the 200 milliseconds of the reply, so an answer that still tried to resume
    // the task would do so within this test.
    headless.advance(1.0f);
    EXPECT_EQ(headless.host().tasks().count(), 0u);
    EXPECT_TRUE(headless.host().http().idle());
}

// However slow the machine, a tied host's next frame sees a prompt answer, and an answer the
// server keeps back for two seconds only after two seconds of frames.
TEST(TaskWebRequest, ATiedHostWaitsForAnswersButNotForThoseKeptBackOnItsClock) {
    testsupport::TestHttpServer server;
    server.onGet("/now", [](const auto&) { return testsupport::Reply("now"); });
    server.onGet("/later", [](const auto&) { return testsupport::Reply("later").after(std::chrono::seconds(2)); });

    host::headless::HeadlessHost headless{host::HostOptions{.echoLog = false}};
    headless.tieNetwork(server.peer());
    const auto now = headless.host().http().get(server.url("/now"));
    const auto later = headless.host().http().get(server.url("/later"));
    headless.frame();
    EXPECT_TRUE(now->isDone());
    EXPECT_EQ(now->text(), "now");
    EXPECT_FALSE(later->isDone());
    // With the single frame before it, about 1.92 seconds have passed, just short of the two. The
    // next 0.2 carries the clock beyond them.
    headless.advance(1.9f);
    EXPECT_FALSE(later->isDone());
    headless.advance(0.2f);
    ASSERT_TRUE(later->isDone());
    EXPECT_EQ(later->text(), "later");
}

}  // namespace
