/*
 * Exercises the web transport: how it picks a base URL from configuration and environment, what a
 * request carries, and how error statuses, time-outs and a missing token become failed requests.
 * The address cases need only a current ZemAppConfig, which is class-wide and so is reset after
 * use. The request cases build on ZemServiceFixture with a fake service: they start a request, run
 * the host until it is done, and then compare what the service received with what the caller was
 * told. Time-outs are measured in frame time, so those cases advance the host by exact amounts.
 */
#include "companion/managers/ZemComunications.hpp"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "companion/managers/ZemServiceFixture.hpp"
#include "host/Resources.hpp"
#include "host/WebRequest.hpp"

namespace {

using Orvex::Framework::Managers::EUrlType;
using Orvex::Framework::Managers::ZemComunications;
using namespace zemtest;

// ---- base URL by service type

TEST(ZemComunicationsUrl, EachServiceTypeGivesItsHostUnderTheServicePath) {
    ZemAppConfig config;
    config.developmentHost = "dev.zem.example.com";
    config.productionHost = "zem.example.com";
    ZemAppConfig::SetCurrent(config);
    // The plain and HTTPS types give the same URL because the scheme comes from the configuration,
    // whose default is https. Values outside the four named types give an empty string, not some
    // default host.
    const struct {
        EUrlType type;
        std::string url;
    } cases[] = {
        {EUrlType::Development, "https://dev.zem.example.com/wsmobile/v1"},
        {EUrlType::Production, "https://zem.example.com/wsmobile/v1"},
        {EUrlType::DevelopmentHTTPS, "https://dev.zem.example.com/wsmobile/v1"},
        {EUrlType::ProductionHTTPS, "https://zem.example.com/wsmobile/v1"},
        {static_cast<EUrlType>(4), ""},
        {static_cast<EUrlType>(-1), ""},
    };
    for (const auto& c : cases) EXPECT_EQ(ZemComunications::URLFor(c.type), c.url) << static_cast<int>(c.type);
    ZemAppConfig::ResetCurrent();
}

TEST(ZemComunicationsUrl, ShippedConfigurationNamesHttpsServicesAndAPlainHttpSite) {
    host::HostOptions options;
    options.echoLog = false;
    host::headless::HeadlessHost headless(options);
    const ZemAppConfig config = ZemAppConfig::Load(headless.host());
    // Matching just the start of the message catches any configuration complaint that opens this
    // way, such as the one for a missing file.
    EXPECT_FALSE(headless.host().log().contains("Companion configuration"));
    EXPECT_EQ(config.serviceScheme, "https");
    EXPECT_FALSE(config.developmentHost.empty());
    EXPECT_FALSE(config.productionHost.empty());
    // With equal hosts, switching URLType would have no effect.
    EXPECT_NE(config.developmentHost, config.productionHost);
    ZemAppConfig::SetCurrent(config);
    EXPECT_EQ(ZemComunications::URLFor(EUrlType::Production), "https://" + config.productionHost + "/wsmobile/v1");
    // The check's scheme is independent of serviceScheme: it is http here while the services use
    // https.
    EXPECT_EQ(ZemComunications::ConnectionCheckURL(), "http://" + config.connectionCheckHost + "/");
    ZemAppConfig::ResetCurrent();
}

// The variables that point one installed game at a service of one's own, each set for one case.
struct AddressCase {
    // GoogleTest makes this part of the test's name, so it has to be unique and hold only letters,
    // digits or underscores.
    const char* name;
    const char* service;  // FRACTION_SHAKE_SERVICE, or null for unset
    const char* site;     // FRACTION_SHAKE_SERVICE_SITE
    std::string url;      // of the production service; empty for the shipped host's
    std::string check;    // the connection check's; empty for the shipped site's
    bool refused;         // an address was dropped with a logged error
};

class ZemComunicationsAddress : public ::testing::TestWithParam<AddressCase> {
protected:
    // The environment belongs to the whole process, so a variable left set would leak into a later
    // case that expects it unset.
    void TearDown() override {
        ::unsetenv(ZemAppConfig::kServiceVariable);
        ::unsetenv(ZemAppConfig::kPublicSiteVariable);
        ZemAppConfig::ResetCurrent();
    }
};

TEST_P(ZemComunicationsAddress, TheVariablesWinOverTheShippedHosts) {
    const AddressCase& c = GetParam();
    // Set before Load(), which reads the variables and logs a refused address to the host it is
    // given. A null leaves the variable unset.
    if (c.service) ::setenv(ZemAppConfig::kServiceVariable, c.service, 1);
    if (c.site) ::setenv(ZemAppConfig::kPublicSiteVariable, c.site, 1);
    host::HostOptions options;
    options.echoLog = false;
    host::headless::HeadlessHost headless(options);
    const ZemAppConfig config = ZemAppConfig::Load(headless.host());
    ZemAppConfig::SetCurrent(config);
    // An accepted service address replaces the development and production hosts alike; a refused
    // or absent one leaves each type with its own shipped host.
    EXPECT_EQ(ZemComunications::URLFor(EUrlType::Production),
              c.url.empty() ? "https://" + config.productionHost + "/wsmobile/v1" : c.url);
    EXPECT_EQ(ZemComunications::URLFor(EUrlType::Development),
              c.url.empty() ? "https://" + config.developmentHost + "/wsmobile/v1" : c.url);
    EXPECT_EQ(ZemComunications::ConnectionCheckURL(),
              c.check.empty() ? "http://" + config.connectionCheckHost + "/" : c.check);
    EXPECT_EQ(headless.host().log().contains("Companion service address ignored"), c.refused);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ZemComunicationsAddress,
    ::testing::Values(AddressCase{"Unset", nullptr, nullptr, "", "", false},
                      AddressCase{"ServiceAndSite", "https://127.0.0.1:8443", "http://127.0.0.1:8080",
                                  "https://127.0.0.1:8443/wsmobile/v1", "http://127.0.0.1:8080/", false},
                      AddressCase{"TrailingSlash", "https://[::1]:8443/", nullptr, "https://[::1]:8443/wsmobile/v1", "",
                                  false},
                      AddressCase{"PlainHttpService", "http://localhost:8000", nullptr,
                                  "http://localhost:8000/wsmobile/v1", "", false},
                      AddressCase{"NoScheme", "127.0.0.1:8443", nullptr, "", "", true},
                      AddressCase{"WithAPath", "https://127.0.0.1:8443/wsmobile/v1", nullptr, "", "", true},
                      AddressCase{"WithCredentials", nullptr, "http://user@127.0.0.1:8080", "", "", true},
                      AddressCase{"OtherScheme", "ftp://127.0.0.1", nullptr, "", "", true}),
    [](const auto& test) { return std::string(test.param.name); });

TEST(ZemComunicationsUrl, TheFileNamesAServiceAddressAndTheCaFileVariableIsReadFromTheWorkingFolder) {
    // The two adjacent raw literals join into one JSON text. These two members do for the file
    // what the environment variables do for a single run.
    auto config = ZemAppConfig::FromJson(
        R"({"gameID":12,"developmentHost":"dev.example.com","serviceAddress":"https://127.0.0.1:9443",)"
        R"("publicSiteAddress":"http://127.0.0.1:9080"})");
    ASSERT_TRUE(config);
    ZemAppConfig::SetCurrent(*config);
    EXPECT_EQ(ZemComunications::URLFor(EUrlType::Development), "https://127.0.0.1:9443/wsmobile/v1");
    EXPECT_EQ(ZemComunications::ConnectionCheckURL(), "http://127.0.0.1:9080/");

    ::setenv(ZemAppConfig::kCaFileVariable, "dev-cert/cert.pem", 1);
    host::HostOptions options;
    options.echoLog = false;
    host::headless::HeadlessHost headless(options);
    const ZemAppConfig loaded = ZemAppConfig::Load(headless.host());
    ::unsetenv(ZemAppConfig::kCaFileVariable);
    // A relative path is resolved against the working folder when the configuration is loaded:
    // started in /work, the game would use /work/dev-cert/cert.pem.
    EXPECT_EQ(loaded.caFile, (std::filesystem::current_path() / "dev-cert/cert.pem").string());
    ZemAppConfig::ResetCurrent();
}

class ZemComunicationsTest : public ZemServiceFixture {};

TEST_F(ZemComunicationsTest, ComponentMadeOnDemandTalksToTheDevelopmentService) {
    ZemAppConfig config = service.config();
    config.productionHost = "127.0.0.1:1";  // a production request would fail
    ZemAppConfig::SetCurrent(config);
    EXPECT_EQ(ZemComunications::instance, nullptr);
    // The first request creates the component, and it starts out on the development service.
    const auto www = ZemComunications::GET("/catalog/terms");
    ASSERT_NE(ZemComunications::instance, nullptr);
    EXPECT_EQ(ZemComunications::instance->URLType, EUrlType::Development);
    EXPECT_EQ(ZemComunications::currentURL(), "http://" + service.hostAndPort() + "/wsmobile/v1");
    ASSERT_TRUE(runUntil([&] { return www->isDone(); }));
    EXPECT_FALSE(www->error());

    // currentURL() reads the type at each call, so a change on the live component applies to the
    // very next URL.
    ZemComunications::instance->URLType = EUrlType::Production;
    EXPECT_EQ(ZemComunications::currentURL(), "http://127.0.0.1:1/wsmobile/v1");
}

// ---- what goes out

TEST_F(ZemComunicationsTest, RequestsCarryOnlyTheTokenHeaderAndFieldsInInsertionOrder) {
    // The keys are out of alphabetical order, so a sorted container would send alpha first and be
    // noticed. The values need form encoding: sent raw, "a&b=c" would split into two fields.
    const host::FormFields fields{{"zeta", "1"}, {"alpha", "dos tres"}, {"mid", "a&b=c"}, {"alpha2", "ñandú"}};
    const auto posted = ZemComunications::POST("/user/register", fields);
    const auto got = ZemComunications::GET("/catalog/question");
    ASSERT_TRUE(runUntil([&] { return posted->isDone() && got->isDone(); }));

    const auto post = service.lastRequestTo("/user/register");
    ASSERT_TRUE(post);
    EXPECT_EQ(post->method, "POST");
    EXPECT_EQ(post->form, (testsupport::Fields(fields.begin(), fields.end())));
    // Compared by its start, since a charset parameter may follow the media type.
    EXPECT_TRUE(post->header("Content-Type")->starts_with("application/x-www-form-urlencoded"));
    const auto get = service.lastRequestTo("/catalog/question");
    ASSERT_TRUE(get);
    EXPECT_EQ(get->method, "GET");
    EXPECT_TRUE(get->body.empty());
    // Comparing whole sets catches an extra companion header as well as a missing token, for the
    // POST and the GET alike.
    for (const auto* request : {&*post, &*get})
        EXPECT_EQ(companionHeaders(*request),
                  (std::set<std::string>{std::string("X-zemzemzem-app-token: ") + kTestToken}))
            << request->path;
}

TEST_F(ZemComunicationsTest, AnErrorStatusIsAFailedRequestEvenWithABody) {
    for (const int status : {404, 500}) {
        // The body reads like a successful answer, so only the HTTP status can make this request
        // count as failed.
        service.answer("/user/reset", testsupport::Reply(status, R"({"s":900,"m":"RESET_OK"})", "application/json"));
        const auto www = ZemComunications::POST("/user/reset", {{"pi", "1"}});
        ASSERT_TRUE(runUntil([&] { return www->isDone(); }));
        EXPECT_TRUE(www->error()) << status;
    }
}

// ---- connection check

TEST_F(ZemComunicationsTest, ConnectionCheckIsAPlainGetOfTheSiteWithoutHeaders) {
    app->debug = true;
    bool ok = false, failed = false;
    // The check is a task, so it needs a component to run on and moves forward as the host's
    // frames pass.
    app->startTask(ZemComunications::CheckInternetConnection([&] { ok = true; }, [&] { failed = true; }));
    ASSERT_TRUE(runUntil([&] { return ok || failed; }));
    EXPECT_TRUE(ok);
    EXPECT_FALSE(failed);
    const auto check = service.lastRequestTo(testsupport::FakeZemService::kConnectionCheck);
    ASSERT_TRUE(check);
    EXPECT_EQ(check->method, "GET");
    // The application token is meant for the service and must not be sent to the public site.
    EXPECT_TRUE(companionHeaders(*check).empty());
    EXPECT_TRUE(logged("Checking Internet connection..."));
    EXPECT_TRUE(logged("Internet connection found!"));
}

TEST_F(ZemComunicationsTest, ConnectionCheckFailureOfAnyKindCallsTheNoConnectionCallback) {
    app->debug = true;
    const struct {
        const char* name;
        // Run just before its own check. The last entry replaces the current configuration for
        // good, so it must follow the two that still need the fake service to be reachable.
        std::function<void()> arrange;
    } cases[] = {
        {"error status", [&] { service.answer("/", testsupport::Reply(503, "down")); }},
        {"dropped", [&] { service.answer("/", testsupport::Reply(200, "<html></html>").dropped()); }},
        {"nobody listening", [&] { ZemAppConfig::SetCurrent(unreachableConfig()); }},
    };
    for (const auto& c : cases) {
        c.arrange();
        bool ok = false, failed = false;
        app->startTask(ZemComunications::CheckInternetConnection([&] { ok = true; }, [&] { failed = true; }));
        ASSERT_TRUE(runUntil([&] { return ok || failed; })) << c.name;
        EXPECT_TRUE(failed) << c.name;
        // Checked beside the failure flag because one check must report a single outcome, not
        // both.
        EXPECT_FALSE(ok) << c.name;
    }
    EXPECT_TRUE(logged("Internet connection error: "));
}

TEST_F(ZemComunicationsTest, ConnectionCheckWithoutCallbacksJustEnds) {
    // Calling an empty std::function throws, so the check has to test each callback before using
    // it.
    app->startTask(ZemComunications::CheckInternetConnection(nullptr, nullptr));
    // Seeing one task first makes the later zero mean that it ended, not that it never started.
    ASSERT_EQ(app->runningTasks(), 1u);
    ASSERT_TRUE(runUntil([&] { return app->runningTasks() == 0; }));
    EXPECT_FALSE(logged("Checking Internet connection..."));  // only with debug set
}

// ---- without a token

class ZemComunicationsWithoutToken : public ZemServiceFixture {
protected:
    void SetUp() override {
        // Copied into a string because a later setenv can invalidate the pointer that getenv
        // returned.
        if (const char* config = std::getenv("XDG_CONFIG_HOME")) savedConfigHome = config;
        ::setenv("XDG_CONFIG_HOME", (folder.path() / "no-config").c_str(), 1);
        // The config folder is redirected before the base set-up and the token variable removed
        // after it, so a token placed in the environment by that set-up does not survive. Both
        // sources are then empty when the first request looks for one.
        ZemServiceFixture::SetUp();
        // Read when the transport component is made, on the first request.
        ::unsetenv(ZemAppConfig::kTokenVariable);
    }
    void TearDown() override {
        ZemServiceFixture::TearDown();
        // An empty optional means the variable was not set before, which is restored by unsetting
        // it and not by giving it an empty value.
        if (savedConfigHome)
            ::setenv("XDG_CONFIG_HOME", savedConfigHome->c_str(), 1);
        else
            ::unsetenv("XDG_CONFIG_HOME");
    }

    std::optional<std::string> savedConfigHome;
};

TEST_F(ZemComunicationsWithoutToken, NothingGoesOutEveryRequestFailsAtOnceAndTheLogSaysSoOnce) {
    const auto post = ZemComunications::POST("/user/session", {{"us", "luna"}, {"ps", "pw"}});
    const auto get = ZemComunications::GET("/catalog/terms");
    for (const auto& request : {post, get}) {
        // No frame has run since the calls, so the requests must have been finished already when
        // they were returned.
        EXPECT_TRUE(request->isDone());
        EXPECT_EQ(request->error(), std::optional<std::string>(ZemComunications::kNoTokenError));
    }
    bool ok = false, failed = false;
    // The connection check sends no token itself, yet it is refused in the same way and reports
    // through the no-connection callback.
    app->startTask(ZemComunications::CheckInternetConnection([&] { ok = true; }, [&] { failed = true; }));
    ASSERT_TRUE(runUntil([&] { return ok || failed; }));
    EXPECT_TRUE(failed);
    EXPECT_FALSE(ok);
    EXPECT_EQ(ZemComunications::ConnectionCheck()->error(),
              std::optional<std::string>(ZemComunications::kNoTokenError));

    // Refused before the transport: nothing is on its way that could still arrive.
    EXPECT_TRUE(host().http().idle());
    EXPECT_TRUE(service.requests().empty());
    int said = 0;
    for (const auto& line : host().log().lines())
        said += line.text.find("No application token set") != std::string::npos;
    EXPECT_EQ(said, 1);
}

// ---- time-out in frame time

class ZemComunicationsTimeOut : public ZemServiceFixture {
protected:
    // Frames of 1/60 s since the request; the answer is held back by the service meanwhile.
    void loginHeldFor(float seconds, bool releaseThen) {
        // Held before the login is sent, so the answer cannot slip through before the clock is
        // advanced.
        service.hold("/user/session");
        // Two members record the outcome because a failed login also calls back, with an empty
        // optional; result alone could not tell that from no call at all.
        app->UserLogin("luna", "pw", [this](std::optional<ZemApp::UserLoginData> answer) {
            called = true;
            result = std::move(answer);
        });
        // Frame time is advanced only once the service has the request, so the seconds count
        // against a request that is really in flight.
        EXPECT_TRUE(pollUntil([&] { return service.waitUntilHeld("/user/session", std::chrono::milliseconds(1)); }));
        headless->advance(seconds);
        if (releaseThen) {
            service.release("/user/session");
            // The transport has to finish receiving before frames are advanced again. The three
            // extra frames then let the caller take the answer: 3/60 = 0.05 s, so a login held for
            // 4.9 s completes near 4.95 s, still under the limit of five.
            EXPECT_TRUE(pollUntil([&] { return host().http().idle(); }));
            headless->advance(3 * host::headless::HeadlessHost::kFrameTime);
        }
    }

    bool called = false;
    std::optional<ZemApp::UserLoginData> result;
};

TEST_F(ZemComunicationsTimeOut, AnAnswerAfter4Point9SecondsOfFrameTimeCompletes) {
    loginHeldFor(4.9f, true);
    EXPECT_TRUE(called);
    ASSERT_TRUE(result);
    EXPECT_EQ(result->s, 200);
}

TEST_F(ZemComunicationsTimeOut, ARequestStillRunningPastFiveSecondsIsAbortedAsAFailure) {
    loginHeldFor(4.95f, false);
    EXPECT_FALSE(called);
    // A busy transport shows that the request is still waiting just under the limit, not that it
    // ended without a callback.
    EXPECT_FALSE(host().http().idle());

    // The total is now 4.95 + 0.1 = 5.05 s of frame time.
    headless->advance(0.1f);  // past 5.0 s: aborted, and the caller has taken its failure path
    EXPECT_TRUE(called);
    EXPECT_FALSE(result);
    // The abort must also release the transport, or the late answer could still arrive for a
    // caller that has already been told of the failure.
    EXPECT_TRUE(host().http().idle());
    // A failed login leaves no player set, so the default one is still returned.
    EXPECT_EQ(ZemApp::playerData().id, "0");
}

TEST_F(ZemComunicationsTimeOut, AbortedRequestReportsTheTimeOut) {
    service.hold("/game/reportsessions");
    // Sent directly, without a manager call around it, so the request's own error can be read
    // after the abort.
    const auto www = ZemComunications::POST("/game/reportsessions", {{"game_sessions", "{}"}});
    ASSERT_TRUE(pollUntil([&] { return service.waitUntilHeld("/game/reportsessions", std::chrono::milliseconds(1)); }));
    headless->advance(5.1f);
    ASSERT_TRUE(www->isDone());
    ASSERT_TRUE(www->error()) << www->status() << " " << www->text();
    EXPECT_EQ(*www->error(), ZemComunications::kTimeOutError);
    // An aborted request exposes no text, so a caller cannot mistake a partial answer for a
    // complete one.
    EXPECT_TRUE(www->text().empty());
}

}  // namespace
