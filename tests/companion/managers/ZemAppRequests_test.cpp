/*
 * Runs ZemApp's web requests against a fake service and checks the form that was sent, the record
 * handed to the callback, and what is left in the player data, cache, log and UI. A test sets the
 * service's answer for a path, calls the request on app and then runs frames until the callback or
 * some visible state shows the end, because answers arrive in later frames. ZemAppRequestsWithUi
 * adds the busy icon and trophies panel for the requests that change them. The player, the
 * initialised flag and the cache are static, so tests that depend on their starting value set it
 * first.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "companion/managers/ZemCache.hpp"
#include "companion/managers/ZemServiceFixture.hpp"
#include "companion/ui/TrophiesPanel.hpp"
#include "companion/ui/ZemAppUI.hpp"
#include "companion/utils/OrvexSerialization.hpp"
#include "host/Platform.hpp"
#include "host/Text.hpp"

namespace {

using Orvex::Framework::Managers::ZemCache;
namespace UI = Orvex::Framework::UI;
using Orvex::Framework::Utils::OrvexSerialization;
using Orvex::Framework::Utils::TextDictionary;
using testsupport::FakeZemService;
using testsupport::Fields;
using testsupport::Reply;
using namespace zemtest;

class ZemAppRequestsTest : public ZemServiceFixture {
protected:
    void SetUp() override {
        ZemServiceFixture::SetUp();
        // The forms and log lines below expect this number as the game id.
        app->gameID = 12;
    }

    // Runs frames until the callback has been called; the value it received.
    template <class T>
    std::optional<T> awaitValue(std::optional<T>& slot, bool& called, float seconds = 5.0f) {
        // A timeout fails the test but doesn't stop it, so the slot may still be empty on return.
        // The slot is taken by reference because the callback fills it while the frames run.
        EXPECT_TRUE(runUntil([&] { return called; }, seconds));
        return slot;
    }

    // Sends a login, waits for its callback and returns what it was given, which is empty when no
    // record could be read. The callback writes to locals of this function, so it has to have run
    // before the function returns.
    std::optional<ZemApp::UserLoginData> login(const std::string& user, const std::string& password) {
        bool called = false;
        int calls = 0;
        std::optional<ZemApp::UserLoginData> result;
        app->UserLogin(user, password, [&](std::optional<ZemApp::UserLoginData> answer) {
            ++calls;
            called = true;
            result = std::move(answer);
        });
        awaitValue(result, called);
        // These extra frames give a second, unwanted callback time to show up; the count below
        // must still be 1.
        headless->advance(0.1f);
        EXPECT_EQ(calls, 1);
        return result;
    }
};

// ---- login

TEST_F(ZemAppRequestsTest, LoginStoresThePlayerAndTheLoggedUserWithoutAnyPassword) {
    // An unusual text, so finding it in the stored record or the log can only mean that the typed
    // password got there.
    const std::string typed = "typed-secret-81";
    const auto answer = login("luna", typed);
    ASSERT_TRUE(answer);
    EXPECT_EQ(answer->s, static_cast<int>(ZemApp::EUserSessionResult::Ok));
    EXPECT_EQ(ZemApp::playerData().id, FakeZemService::kPlayerId);
    EXPECT_EQ(ZemApp::userName(), FakeZemService::kPlayerName);
    EXPECT_EQ(ZemApp::userAvatar(), "7");
    EXPECT_EQ(ZemApp::userAge(), "9");

    const auto request = service.lastRequestTo("/user/session");
    ASSERT_TRUE(request);
    // The password does go out in the request's form; the checks after this are about what stays
    // behind.
    EXPECT_EQ(request->form, (Fields{{"us", "luna"}, {"ps", typed}}));

    const std::string stored = ZemAppPluginBridge::GetLoggedUserInfo();
    EXPECT_EQ(stored.find(typed), std::string::npos);
    // Two passwords must stay out of the stored text: the one typed and the one the fake service
    // has for the player.
    EXPECT_EQ(stored.find(FakeZemService::kPlayerServicePassword), std::string::npos);
    const auto logged = OrvexSerialization::FromJson<ZemApp::LoggedUserData>(stored);
    ASSERT_TRUE(logged && logged->playerData);
    EXPECT_EQ(logged->playerData->id, FakeZemService::kPlayerId);
    EXPECT_EQ(logged->playerData->username, FakeZemService::kPlayerName);
    EXPECT_EQ(logged->playerData->edad, "9");
    EXPECT_TRUE(logged->playerData->password.empty());
    // The login date is taken from the clock during the login, so it is compared with a margin of
    // a minute and not exactly.
    const auto loginDate = ZemApp::PHPStringToDateTime(logged->date_lastLogin);
    EXPECT_LE(std::chrono::abs(loginDate - ZemApp::Now()), std::chrono::seconds(60));

    for (const auto& line : host().log().lines()) EXPECT_EQ(line.text.find(typed), std::string::npos) << line.text;
}

TEST_F(ZemAppRequestsTest, RefusedLoginWithoutPlayerFallsBackToTheDefaultPlayer) {
    // Starts from another player, so ending at id "0" and "Default" shows that the refused login
    // replaced it.
    ZemApp::SetPlayerData(ZemApp::PlayerData("77", "someone"));
    service.answerJson("/user/session", R"({"s":201,"m":"USER_BLOCKED"})");
    const auto answer = login("luna", "pw");
    ASSERT_TRUE(answer);
    EXPECT_EQ(answer->s, static_cast<int>(ZemApp::EUserSessionResult::BlockedUser));
    EXPECT_EQ(answer->m, "USER_BLOCKED");
    // The answer itself was readable, so the caller still gets its status and message. Only the
    // player inside it is absent.
    EXPECT_FALSE(answer->player_data);
    EXPECT_EQ(ZemApp::playerData().id, "0");
    EXPECT_EQ(ZemApp::userName(), "Default");
    EXPECT_EQ(ZemAppPluginBridge::GetLoggedUserInfo(), "");
}

TEST_F(ZemAppRequestsTest, LoginWithoutAReadableAnswerGivesNoRecordAndChangesNothing) {
    // None of these cases may produce a record, and only text that isn't JSON is reported as a
    // wrong string. An empty answer, a dropped connection and an error status are not, even when
    // the error carries a body that could be parsed.
    const struct {
        const char* name;
        std::function<void()> arrange;
        bool wrongString;
    } cases[] = {
        {"nobody listening", [&] { ZemAppConfig::SetCurrent(unreachableConfig()); }, false},
        {"not JSON", [&] { service.answerNotJson("/user/session"); }, true},
        {"connection dropped", [&] { service.dropConnection("/user/session"); }, false},
        {"error status with a body",
         [&] { service.answer("/user/session", Reply(500, FakeZemService::cannedJson("/user/session"))); }, false},
        {"empty answer", [&] { service.answerJson("/user/session", ""); }, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The log grows over the whole test. Only lines from this index on belong to the current
        // case, otherwise the "not JSON" line would also count for the cases after it.
        const std::size_t linesBefore = host().log().lines().size();
        ZemApp::SetPlayerData(std::nullopt);
        c.arrange();
        EXPECT_FALSE(login("luna", "pw"));
        EXPECT_EQ(ZemApp::playerData().id, "0");
        EXPECT_EQ(ZemAppPluginBridge::GetLoggedUserInfo(), "");
        bool wrongString = false;
        const auto& lines = host().log().lines();
        for (std::size_t i = linesBefore; i < lines.size(); ++i)
            wrongString = wrongString || lines[i].text == "Wrong string coming from the server";
        EXPECT_EQ(wrongString, c.wrongString);
        // Puts back what arrange changed, the answer for the path or the current config, so that
        // the next case starts from a working service.
        service.restoreCanned("/user/session");
        service.useAsService();
    }
}

// ---- what every request family sends

TEST_F(ZemAppRequestsTest, EveryRequestSendsItsPathAndFieldsInOrderWithTheTokenHeader) {
    // Asked from the host, so the expected form follows whatever version the platform reports.
    const std::string version = host().platform().versionText();
    const std::string report = R"({"game_sessions":[]})";
    // The callbacks are null wherever a request takes one, so each request must also work with
    // nobody waiting for its answer. Fields are compared in order. Booleans are sent as "True" and
    // "False", and the two ways to end a recovery share a path and differ by tq, "1" or "2".
    const struct {
        const char* path;
        const char* method;
        std::function<void()> send;
        Fields fields;
    } cases[] = {
        {"/user/session", "POST", [&] { app->UserLogin("ana", "pw1", nullptr); }, {{"us", "ana"}, {"ps", "pw1"}}},
        {"/user/register",
         "POST",
         [&] { app->UserRegistration("ana", "pa", "pb", 2, "Firulais", "9", true, nullptr); },
         {{"us", "ana"}, {"psa", "pa"}, {"psb", "pb"}, {"qs", "2"}, {"aw", "Firulais"}, {"ed", "9"}, {"pp", "True"}}},
        {"/user/register",
         "POST",
         [&] { app->UserRegistration("ana", "pa", "pb", 14, "x", "10", false, nullptr); },
         {{"us", "ana"}, {"psa", "pa"}, {"psb", "pb"}, {"qs", "14"}, {"aw", "x"}, {"ed", "10"}, {"pp", "False"}}},
        {"/user/recover/begin", "POST", [&] { app->PasswordResetStart("ana", nullptr); }, {{"us", "ana"}}},
        {"/user/recover/end",
         "POST",
         [&] { app->PasswordResetEndMethod1("ana", 3, "Rojo", nullptr); },
         {{"us", "ana"}, {"tq", "1"}, {"qs", "3"}, {"aw", "Rojo"}}},
        {"/user/recover/end",
         "POST",
         [&] { app->PasswordResetEndMethod2("ana", "r1", "r2", "r3", nullptr); },
         {{"us", "ana"}, {"tq", "2"}, {"a1", "r1"}, {"a2", "r2"}, {"a3", "r3"}}},
        {"/user/reset",
         "POST",
         [&] { app->PasswordReset("55", "n1", "n2", nullptr); },
         {{"pi", "55"}, {"psa", "n1"}, {"psb", "n2"}}},
        {"/catalog/question", "GET", [&] { app->GetSecurityQuestions(nullptr); }, {}},
        {"/catalog/terms", "GET", [&] { app->GetTerms(nullptr); }, {}},
        {"/catalog/privacy", "GET", [&] { app->GetPrivacyPolicy(nullptr); }, {}},
        {"/appinfo/7/summary", "GET", [&] { app->GetAppInfo(7, nullptr); }, {}},
        {"/game/validate_version",
         "POST",
         [&] { app->GameVersionUpdate(nullptr); },
         {{"so", "android"}, {"game_id", "12"}, {"version", version}}},
        {"/game/recomendations",
         "POST",
         [&] { app->GetGameRecommendationsOnline(); },
         {{"so", "android"}, {"game_id", "12"}}},
        {"/game/trophies",
         "POST",
         [&] {
             // getTrophies takes no player argument; the id 55 in its form comes from the static
             // player data set here.
             ZemApp::SetPlayerData(ZemApp::PlayerData("55", "ana"));
             app->getTrophies();
         },
         {{"game_id", "12"}, {"player_id", "55"}}},
        {"/game/loadgame",
         "POST",
         [&] { app->SendLoadGameRequest("55", 12, nullptr); },
         {{"player_id", "55"}, {"game_id", "12"}}},
        {"/game/reportsessions",
         "POST",
         [&] { app->ReportSessions(report, nullptr, 40); },
         {{"game_sessions", report}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        // Some paths occur twice in the table. For the second registration this is already 1, so
        // the wait lasts until there are 2 requests and doesn't stop at the earlier one.
        const std::size_t before = service.requestsTo(c.path).size();
        c.send();
        // Must stop the test on failure, because the request found next is dereferenced without a
        // check.
        ASSERT_TRUE(runUntil([&] { return service.requestsTo(c.path).size() > before; }));
        const auto request = service.lastRequestTo(c.path);
        EXPECT_EQ(request->method, c.method);
        EXPECT_EQ(request->form, c.fields);
        // The set has to match exactly, so a missing token and an extra companion header both
        // fail.
        EXPECT_EQ(companionHeaders(*request),
                  (std::set<std::string>{std::string("X-zemzemzem-app-token: ") + kTestToken}));
    }
}

// ---- version check

TEST_F(ZemAppRequestsTest, VersionCheckDeliversWhatTheServiceAnswered) {
    app->debug = true;
    service.answerJson(
        "/game/validate_version",
        R"({"s":200,"m":"Hay version nueva","version":[{"googleplay":"https://play.example.com/fs","android_version":"2.0"}]})");
    bool called = false;
    std::optional<ZemApp::GameVersionUpdateData> result;
    app->GameVersionUpdate([&](std::optional<ZemApp::GameVersionUpdateData> answer) {
        called = true;
        result = std::move(answer);
    });
    ASSERT_TRUE(awaitValue(result, called));
    // Stops the test if the list is empty, since the next line reads its first entry.
    ASSERT_EQ(result->version.size(), 1u);
    EXPECT_EQ(result->version[0].googleplay, "https://play.example.com/fs");
    EXPECT_TRUE(logged("Sending: ----> OS: android, GameID: 12, version: " + host().platform().versionText()));
    EXPECT_TRUE(logged("Request version received: {\"s\":200"));
}

TEST_F(ZemAppRequestsTest, VersionCheckFailuresDeliverAnEmptyRecord) {
    // A dropped connection and unreadable text both deliver a record with nothing in it, while an
    // empty text delivers no record at all. A caller therefore has to handle both forms of
    // failure.
    const struct {
        const char* name;
        std::function<void()> arrange;
        const char* line;
        bool expectRecord;
    } cases[] = {
        {"dropped", [&] { service.dropConnection("/game/validate_version"); }, "Error request version update", true},
        {"not JSON", [&] { service.answerNotJson("/game/validate_version"); }, "Error deserializing data", true},
        {"empty text", [&] { service.answerJson("/game/validate_version", ""); }, "Request version received: ", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        c.arrange();
        bool called = false;
        // Filled with values no failure should give, so the checks below pass only if the callback
        // really replaced them.
        std::optional<ZemApp::GameVersionUpdateData> result{ZemApp::GameVersionUpdateData{7, "x", {}}};
        app->GameVersionUpdate([&](std::optional<ZemApp::GameVersionUpdateData> answer) {
            called = true;
            result = std::move(answer);
        });
        EXPECT_TRUE(runUntil([&] { return called; }));
        EXPECT_TRUE(logged(c.line));
        ASSERT_EQ(result.has_value(), c.expectRecord);
        if (result) {
            EXPECT_EQ(result->s, 0);
            EXPECT_TRUE(result->m.empty());
            EXPECT_TRUE(result->version.empty());
        }
    }
}

// ---- trophies and the busy icon

// The two parts of the companion UI these requests touch: the busy icon and the trophies panel.
class ZemAppRequestsWithUi : public ZemAppRequestsTest {
protected:
    // Builds just enough of the UI by hand: a canvas with the ZemAppUI component, the icon and
    // panel below it, and the links between them that the requests go through.
    void SetUp() override {
        ZemAppRequestsTest::SetUp();
        host::Element& canvas = host().createElement("Canvas");
        ui = &canvas.add<UI::ZemAppUI>();
        ui->accessIcon = &host().createElement("Access Icon", &canvas);
        // Hidden at the start, so an active icon later is the work of a request.
        ui->accessIcon->setActive(false);
        host::Element& panelElement = host().createElement("Trophies Panel", &canvas);
        panel = &panelElement.add<UI::TrophiesPanel>();
        panel->trophiesAmount = &host().createElement("Trophies Amount", &panelElement).add<host::Text>();
        ui->trophiesPanel = panel;
        headless->frame();  // the panel's first frame hides it
    }

    // Both point to components added to the host's elements; the fixture uses them but doesn't
    // delete them.
    UI::ZemAppUI* ui = nullptr;
    UI::TrophiesPanel* panel = nullptr;
};

TEST_F(ZemAppRequestsWithUi, TrophiesShowThePanelWhileNoneEndTheStartUp) {
    // Holding the answer keeps the request open, so the icon can be seen while the request is
    // still under way.
    service.hold("/game/trophies");
    service.answerJson("/game/trophies", R"({"s":200,"m":"OK","trophies":3})");
    app->getTrophies();
    EXPECT_TRUE(ui->accessIcon->activeSelf());
    // The request has to reach the service before it is released. Each try waits only a
    // millisecond, so the polling stays in control of the overall time limit.
    ASSERT_TRUE(pollUntil([&] { return service.waitUntilHeld("/game/trophies", std::chrono::milliseconds(1)); }));
    service.release("/game/trophies");
    ASSERT_TRUE(runUntil([&] { return panel->element().activeSelf(); }));
    EXPECT_EQ(panel->trophiesToShow, 3);
    EXPECT_EQ(panel->trophiesAmount->text(), "3");
    EXPECT_FALSE(ui->accessIcon->activeSelf());
    // With trophies to show, the start-up isn't finished when the panel opens. With none, as in
    // the second half, it finishes at once.
    EXPECT_FALSE(ZemApp::isInitialized());

    // Hidden by hand, so that the last checks can tell whether an answer of 0 opened it again.
    panel->element().setActive(false);
    service.answerJson("/game/trophies", R"({"s":200,"m":"OK","trophies":0})");
    app->getTrophies();
    EXPECT_TRUE(runUntil([] { return ZemApp::isInitialized(); }));
    EXPECT_FALSE(panel->element().activeSelf());
    EXPECT_FALSE(ui->accessIcon->activeSelf());
}

TEST_F(ZemAppRequestsWithUi, UnreadableOrFailedTrophiesCountAsNone) {
    const struct {
        const char* name;
        std::function<void()> arrange;
        bool wrongString;
    } cases[] = {
        // In this order: the log keeps the lines of the earlier cases.
        {"dropped", [&] { service.dropConnection("/game/trophies"); }, false},
        {"not JSON", [&] { service.answerNotJson("/game/trophies"); }, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The previous case left this static flag true, and without the reset the wait below would
        // end before the new request had done anything.
        ZemApp::_isInitialized = false;
        c.arrange();
        app->getTrophies();
        EXPECT_TRUE(runUntil([] { return ZemApp::isInitialized(); }));
        EXPECT_EQ(logged("Wrong string coming from the server"), c.wrongString);
        // A failure is handled like an answer of 0: the start-up goes on, no panel appears and the
        // icon goes away.
        EXPECT_FALSE(panel->element().activeSelf());
        EXPECT_FALSE(ui->accessIcon->activeSelf());
    }
}

TEST_F(ZemAppRequestsWithUi, VersionCheckShowsTheBusyIconUntilTheAnswerIsRead) {
    service.hold("/game/validate_version");
    bool called = false;
    // Starts as true, so the final check fails unless the callback ran and saw the icon hidden.
    bool busyAtCallback = true;
    app->GameVersionUpdate([&](std::optional<ZemApp::GameVersionUpdateData>) {
        called = true;
        busyAtCallback = ui->accessIcon->activeSelf();
    });
    EXPECT_TRUE(ui->accessIcon->activeSelf());
    ASSERT_TRUE(
        pollUntil([&] { return service.waitUntilHeld("/game/validate_version", std::chrono::milliseconds(1)); }));
    // Lets frames pass while the answer is held, to show that the icon stays on for the whole wait
    // and not just for the frame of the call.
    headless->advance(0.2f);
    EXPECT_TRUE(ui->accessIcon->activeSelf());
    service.release("/game/validate_version");
    ASSERT_TRUE(runUntil([&] { return called; }));
    // The icon is already off when the callback runs, so a callback that starts another request
    // can't have its own icon hidden by this one.
    EXPECT_FALSE(busyAtCallback);
}

// ---- catalogs

TEST_F(ZemAppRequestsTest, CatalogsFallBackToTheirCachedTextThenToAnEmptyRecord) {
    app->debug = true;
    // Empties the static cache, so the first failure below finds no earlier text to fall back on.
    ZemCache::_cacheDiactionary = TextDictionary{};

    bool called = false;
    std::optional<ZemApp::TermsData> terms;
    // Clears the flag before each request, otherwise the wait would end on the previous answer.
    // The callback takes a plain record and not an optional, so a failure too has to deliver one.
    auto ask = [&] {
        called = false;
        app->GetTerms([&](ZemApp::TermsData answer) {
            called = true;
            terms = std::move(answer);
        });
        EXPECT_TRUE(runUntil([&] { return called; }));
    };

    service.dropConnection("/catalog/terms");
    ask();
    EXPECT_EQ(terms->s, 0);
    EXPECT_TRUE(terms->terms.empty());
    EXPECT_TRUE(logged("Entra en error != null"));
    EXPECT_TRUE(logged("Using a clear version for Terms."));

    service.restoreCanned("/catalog/terms");
    ask();
    EXPECT_EQ(terms->terms_en, "Terms of use");
    // The cache holds the service's text exactly as received, not a version written again from the
    // record.
    EXPECT_EQ(ZemCache::GetString("Terms", ""), FakeZemService::cannedJson("/catalog/terms"));
    EXPECT_TRUE(logged("Terms updated from server."));

    // A broken answer must not replace the good text kept for when the service is away.
    service.answerNotJson("/catalog/terms");
    ask();
    // The caller gets the cached terms even though this answer was unreadable, and the cached text
    // is still the good one.
    EXPECT_EQ(terms->terms_en, "Terms of use");
    EXPECT_EQ(ZemCache::GetString("Terms", ""), FakeZemService::cannedJson("/catalog/terms"));

    service.dropConnection("/catalog/terms");
    ask();
    // Served from the cache this time. Checking another language shows that the whole record is
    // kept and not just the English text.
    EXPECT_EQ(terms->terms_fr, "Conditions d'utilisation");
    EXPECT_TRUE(logged("Using cached version for Terms."));
}

TEST_F(ZemAppRequestsTest, EachCatalogKeepsItsAnswerUnderItsOwnKey) {
    app->debug = true;
    ZemCache::_cacheDiactionary = TextDictionary{};
    // Counts over both rounds, so the waits are for 2 and then for 4. The two requests of a round
    // run together, and their answers may come in either order.
    int calls = 0;
    app->GetSecurityQuestions([&](ZemApp::SecurityCuestionData d) {
        ++calls;
        EXPECT_EQ(d.cat_question.size(), 2u);
    });
    app->GetPrivacyPolicy([&](ZemApp::PrivacyData d) {
        ++calls;
        EXPECT_EQ(d.privacy_en, "Privacy notice");
    });
    ASSERT_TRUE(runUntil([&] { return calls == 2; }));
    EXPECT_EQ(ZemCache::GetString("SecurityQuestion", ""), FakeZemService::cannedJson("/catalog/question"));
    EXPECT_EQ(ZemCache::GetString("PrivacyPolicy", ""), FakeZemService::cannedJson("/catalog/privacy"));
    EXPECT_TRUE(logged("Security questions updated from server."));
    EXPECT_TRUE(logged("Privacy Policy updated from server."));

    // From here on only the cache can supply the answers. If both catalogs shared a key, one of
    // them would now read the other's text.
    service.dropConnection("/catalog/question");
    service.dropConnection("/catalog/privacy");
    app->GetSecurityQuestions([&](ZemApp::SecurityCuestionData d) {
        ++calls;
        EXPECT_EQ(d.cat_question.size(), 2u);
    });
    app->GetPrivacyPolicy([&](ZemApp::PrivacyData d) {
        ++calls;
        EXPECT_EQ(d.privacy, "Aviso de privacidad");
    });
    ASSERT_TRUE(runUntil([&] { return calls == 4; }));
    EXPECT_TRUE(logged("Using cached version for Security questions."));
    EXPECT_TRUE(logged("Using cached version for Privacy Policy."));
}

// ---- session report and the rest

TEST_F(ZemAppRequestsTest, ReportSendsTheWholeReportAndHandsBackTheDataSize) {
    // Two sessions, one with game info and one without, to show that a session with nothing in it
    // isn't left out.
    ZemApp::ReportSessionsData report;
    report.game_sessions.resize(2);
    report.game_sessions[0].player_id = "55";
    report.game_sessions[0].game_info = {R"({"level":1})"};
    report.game_sessions[1].player_id = "55";
    const std::string text = OrvexSerialization::ToJson(report);

    // Keeps each answer together with the size given back for it, in order of arrival.
    std::vector<std::pair<std::optional<ZemApp::ReportSessionsResultData>, int>> answers;
    auto collect = [&](std::optional<ZemApp::ReportSessionsResultData> r, int size) { answers.emplace_back(r, size); };
    app->ReportSessions(text, collect, 4242);
    // The first report must be finished before the connection is set to drop, so that only the
    // second one fails and the order of the answers is certain.
    ASSERT_TRUE(runUntil([&] { return answers.size() == 1; }));
    service.dropConnection("/game/reportsessions");
    app->ReportSessions(text, collect, 17);
    ASSERT_TRUE(runUntil([&] { return answers.size() == 2; }));

    const auto sent = service.requestsTo("/game/reportsessions");
    // The dropped report counts too: the service had received it before it cut the connection.
    ASSERT_EQ(sent.size(), 2u);
    ASSERT_EQ(sent[0].form.size(), 1u);
    // The whole report travels as JSON inside a single form field, so it is parsed again to count
    // its sessions.
    const auto parsed = OrvexSerialization::parse(sent[0].form[0].second);
    ASSERT_EQ(parsed.members.size(), 1u);
    EXPECT_EQ(parsed.members[0].key, "game_sessions");
    EXPECT_EQ(parsed.members[0].value.items.size(), 2u);

    ASSERT_TRUE(answers[0].first);
    EXPECT_EQ(answers[0].first->s, static_cast<int>(ZemApp::EReportSessionsResult::Ok));
    // The size comes back just as the caller passed it, 4242 after a success and 17 after a
    // failure, so the caller can tell which data the answer is about even when there is no record.
    EXPECT_EQ(answers[0].second, 4242);
    EXPECT_FALSE(answers[1].first);
    EXPECT_EQ(answers[1].second, 17);
}

TEST_F(ZemAppRequestsTest, PlainRecordsAreReadIntoTheirCallbacks) {
    std::optional<ZemApp::AppData> appInfo;
    std::optional<ZemApp::RecoverProcessBeginData> begin;
    std::optional<ZemApp::GameData> load;
    // Three requests are open at once and may finish in any order, so the test waits for the count
    // and not for a particular one.
    int calls = 0;
    app->GetAppInfo(FakeZemService::kAppId, [&](std::optional<ZemApp::AppData> d) {
        ++calls;
        appInfo = d;
    });
    app->PasswordResetStart("luna", [&](std::optional<ZemApp::RecoverProcessBeginData> d) {
        ++calls;
        begin = d;
    });
    app->SendLoadGameRequest("55", 12, [&](std::optional<ZemApp::GameData> d) {
        ++calls;
        load = d;
    });
    ASSERT_TRUE(runUntil([&] { return calls == 3; }));
    ASSERT_TRUE(appInfo && begin && load);
    EXPECT_EQ(appInfo->title, "Fraction Shake");
    EXPECT_EQ(begin->tq, 1);
    ASSERT_EQ(begin->qs.size(), 1u);
    EXPECT_EQ(begin->n1.size(), 2u);
    EXPECT_EQ(load->date_end, "2020-01-01 00:00:05");
    // The saved game is a string that happens to contain JSON. It is handed over as text and isn't
    // read into the record.
    EXPECT_EQ(load->game_data, R"({"BestScore":120,"SelectedLanguage":"English"})");
}

}  // namespace
