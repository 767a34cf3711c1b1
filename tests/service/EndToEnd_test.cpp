// The real client against the real service over HTTPS: accounts, catalog texts and the report.

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "companion/managers/ZemApp.hpp"
#include "companion/managers/ZemAppPluginBridge.hpp"
#include "companion/managers/ZemSaveCache.hpp"
#include "companion/utils/OrvexSerialization.hpp"
#include "host/Files.hpp"
#include "service/support/EndToEndFixture.hpp"

namespace {

using Orvex::Framework::Managers::ZemApp;
using Orvex::Framework::Managers::ZemAppPluginBridge;
using Orvex::Framework::Managers::ZemSaveCache;
using Orvex::Framework::Utils::OrvexSerialization;
using servicetest::EndToEndTest;

// Takes one account through its whole life, each step resting on the one before: the recovery
// needs the registered answer, and the reset needs the id that the recovery hands back.
TEST_F(EndToEndTest, AChildRegistersLogsInRecoversAndResetsThePassword) {
    const std::string name = "Ñandú O'Hara 🦕";
    // The outer optional is empty until the callback has run, which is what await() waits for. The
    // inner one is what the callback was given, and it is empty when there was no usable answer.
    std::optional<std::optional<ZemApp::UserRegistrationData>> made;
    app->UserRegistration(name, "sesamo42", "sesamo42", 3, "luna", "9", true, into(made));
    const auto registration = await(made);
    ASSERT_TRUE(registration);
    ASSERT_EQ(registration->s, static_cast<int>(ZemApp::EUserRegistrationResult::Ok)) << registration->m;

    // A leading space and lower case letters, Ñ and Ú among them, must still find the account. The
    // checks below expect the name as it was registered, not as it was typed here.
    const auto login = logIn(" ñandú o'hara 🦕", "sesamo42");
    ASSERT_TRUE(login && login->s == 200);
    EXPECT_EQ(ZemApp::playerData().id, registration->player_data->id);
    EXPECT_EQ(ZemApp::playerData().username, name);
    EXPECT_EQ(ZemApp::userAge(), "9");
    // Reads back what the client keeps about the logged-in user, where the password must be left
    // blank.
    const auto stored =
        OrvexSerialization::TryFromJson<ZemApp::LoggedUserData>(ZemAppPluginBridge::GetLoggedUserInfo());
    ASSERT_TRUE(stored && stored->playerData);
    EXPECT_EQ(stored->playerData->password, "");

    std::optional<std::optional<ZemApp::RecoverProcessBeginData>> begun;
    app->PasswordResetStart(name, into(begun));
    const auto start = await(begun);
    ASSERT_TRUE(start);
    ASSERT_EQ(start->s, 800);
    // A tq of 1 is followed by PasswordResetEndMethod1, as a tq of 2 is by PasswordResetEndMethod2
    // in the next test.
    ASSERT_EQ(start->tq, 1);
    std::optional<std::optional<ZemApp::RecoverProcessEndData>> ended;
    // The answer was registered as "luna", so this also shows that its case does not matter.
    app->PasswordResetEndMethod1(name, 3, "Luna", into(ended));
    const auto end = await(ended);
    ASSERT_TRUE(end && end->s == 800 && end->player_data);

    std::optional<std::optional<ZemApp::PasswordResetData>> reset;
    app->PasswordReset(end->player_data->id, "nueva-clave", "nueva-clave", into(reset));
    EXPECT_EQ(await(reset)->s, 900);
    // Both passwords are tried, since a reset that merely added the new one would pass the second
    // check alone.
    EXPECT_EQ(logIn(name, "sesamo42")->s, 203);
    EXPECT_EQ(logIn(name, "nueva-clave")->s, 200);
}

// Registers with question 2 instead of 3, which makes the start of the recovery answer with a tq
// of 2.
TEST_F(EndToEndTest, TheSecondRecoveryMethodEndsInAResetToo) {
    std::optional<std::optional<ZemApp::UserRegistrationData>> made;
    app->UserRegistration("leo", "sesamo42", "sesamo42", 2, "Zorro Plateado", "8", true, into(made));
    ASSERT_EQ(await(made)->s, 300);
    std::optional<std::optional<ZemApp::RecoverProcessBeginData>> begun;
    app->PasswordResetStart("leo", into(begun));
    const auto start = await(begun);
    ASSERT_TRUE(start && start->tq == 2);
    std::optional<std::optional<ZemApp::RecoverProcessEndData>> ended;
    // The registered answer is not sent here; "8" is the age given at registration.
    app->PasswordResetEndMethod2("leo", "8", "2", "2027", into(ended));
    const auto end = await(ended);
    ASSERT_TRUE(end && end->s == 800);
    std::optional<std::optional<ZemApp::PasswordResetData>> reset;
    app->PasswordReset(end->player_data->id, "otra-clave", "otra-clave", into(reset));
    EXPECT_EQ(await(reset)->s, 900);
    EXPECT_EQ(logIn("leo", "otra-clave")->s, 200);
}

TEST_F(EndToEndTest, CatalogTextsComeFromTheServiceAndFromTheClientsCacheOnceItIsGone) {
    // One optional is enough here, as this callback gets the data itself and not an optional of
    // it.
    std::optional<ZemApp::TermsData> terms;
    app->GetTerms([&](ZemApp::TermsData t) { terms = std::move(t); });
    // With 0 as its start, rfind can match only at the very beginning, so this asks whether the
    // text starts with these words.
    EXPECT_EQ(await(terms).terms_en.rfind("Terms of use", 0), 0u);
    std::optional<ZemApp::SecurityCuestionData> questions;
    app->GetSecurityQuestions([&](ZemApp::SecurityCuestionData q) { questions = std::move(q); });
    EXPECT_EQ(await(questions).cat_question.size(), 4u);

    // With the service stopped, the second request can be met only by what the client kept from
    // the first.
    server->stop();
    std::optional<ZemApp::TermsData> cached;
    app->GetTerms([&](ZemApp::TermsData t) { cached = std::move(t); });
    EXPECT_EQ(await(cached).terms_fr, terms->terms_fr);
}

// Reports the same two sessions twice and expects two rows both times, then loads the game to see
// which of the two saves comes back.
TEST_F(EndToEndTest, CachedSessionsAreFlushedOnceAndTheNewestSaveLoads) {
    std::optional<std::optional<ZemApp::UserRegistrationData>> made;
    app->UserRegistration("mia", "sesamo42", "sesamo42", 3, "Luna", "9", true, into(made));
    ASSERT_EQ(await(made)->s, 300);
    ASSERT_EQ(logIn("mia", "sesamo42")->s, 200);
    const std::string id = ZemApp::playerData().id;

    std::vector<ZemApp::GameSessionData> played;
    for (const char* end : {"2027-01-01 10:00:00", "2027-01-01 11:00:00"}) {
        // The reference is good only until the next emplace_back, which may move the elements, so
        // it is not used beyond its own turn of the loop.
        ZemApp::GameSessionData& session = played.emplace_back();
        session.player_id = id;
        session.game_id = app->gameID;
        session.game_info = {"[{}, {\"NivelMaximoSesion\":1,\"EstrellasNivel\":3,\"BackToMenu\":false}]"};
        // Character 12 is the second digit of the hour: '0' in "10:00:00" gives a score of 60, and
        // '1' in "11:00:00" gives 120.
        session.game_data = std::string("{\"BestScore\":") + (end[12] == '0' ? "60" : "120") + "}";
        session.date_start = "2027-01-01 09:00:00";
        session.date_end = end;
    }
    const std::string cacheFile = ZemSaveCache::cacheFileName();
    // Counts in the service's own database, so the result does not depend on what the client
    // believes it has sent.
    const auto count = [&] {
        return database->read([](::service::SqlTransaction& tx) {
            return std::get<std::int64_t>(*tx.value("SELECT COUNT(*) FROM sessions"));
        });
    };
    // The second time round the same cache comes again, as after an answer lost on its way.
    for (int round = 0; round < 2; ++round) {
        for (const auto& session : played) ZemSaveCache::SaveGameSession(session);
        // Without this check a cache that was never written would satisfy the wait below at once.
        ASSERT_TRUE(headless->host().files().exists(cacheFile));
        ZemSaveCache::FlushCache();
        ASSERT_TRUE(headless->advanceUntil([&] { return !headless->host().files().exists(cacheFile); }, 10.0f));
        // Still 2 in the second round, although four sessions have been sent by then.
        EXPECT_EQ(count(), 2) << round;
    }

    std::optional<std::optional<ZemApp::GameData>> loaded;
    app->SendLoadGameRequest(id, app->gameID, into(loaded));
    const auto save = await(loaded);
    ASSERT_TRUE(save);
    // Both sessions start at the same time, so it is the later end that makes the save with 120
    // the newest.
    EXPECT_EQ(save->game_data, "{\"BestScore\":120}");
    EXPECT_EQ(save->date_end, "2027-01-01 11:00:00");
}

}  // namespace
