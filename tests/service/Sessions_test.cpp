// Session reports, saves and trophies.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "service/support/ServiceFixture.hpp"

namespace {

using namespace servicetest;

// A level's statistics as the game hands them to the client's session.
std::string levelInfo(int level, int stars, bool backToMenu = false) {
    // The statistics are the second element of a two-element array, behind an empty object. A text
    // of another shape, such as "[1,2]", earns nothing in the trophy test below.
    return "[{}, {\"NivelMaximoSesion\":" + std::to_string(level) +
           ",\"TiempoJuegoEfectivo\":40,\"OrdenesCorrectasNivel\":3,\"OrdenesCorrectasSesion\":3,"
           "\"OrdenesIncorrectasNivel\":0,\"OrdenesIncorrectasSesion\":0,\"EstrellasNivel\":" +
           std::to_string(stars) + ",\"Score\":120,\"TiempoInvertidoNivel\":40,\"HighScore\":120,\"BackToMenu\":" +
           (backToMenu ? "true" : "false") + "}]";
}

// Sessions that differ in dateEnd count as different ones, while an identical record counts as the
// same session sent again. An empty info means no level was played, and an empty save means the
// player never saved.
Records::GameSessionData session(const std::string& player, const std::string& dateEnd,
                                 std::vector<std::string> info = {}, const std::string& save = "") {
    Records::GameSessionData s;
    s.player_id = player;
    s.game_id = static_cast<int>(kGameId);
    s.game_info = std::move(info);
    s.game_data = save;
    s.date_start = "2026-12-31 10:00:00";
    s.date_end = dateEnd;
    s.user_agent = "Android OS 13 / API-33";
    return s;
}

// The helpers post form fields to the service's endpoints and read each answer back as its record.
// The lookups name game 12 as a literal, which has to agree with the kGameId that session() writes
// into its records.
class SessionsTest : public ServiceFixture {
protected:
    Records::ReportSessionsResultData report(const std::vector<Records::GameSessionData>& sessions) {
        Records::ReportSessionsData data;
        data.game_sessions = sessions;
        return reportText(JsonRecords::ToJson(data));
    }
    // Takes the text as it is, so that tests can send reports ToJson would never write: broken
    // JSON, foreign elements, other spacing.
    Records::ReportSessionsResultData reportText(const std::string& text) {
        return postRead<Records::ReportSessionsResultData>("/game/reportsessions", {{"game_sessions", text}});
    }
    // Counts the rows of all players straight from the table, because the answer's processed also
    // includes sessions that were already stored.
    std::int64_t storedSessions() {
        return database->read([](service::SqlTransaction& tx) {
            return std::get<std::int64_t>(*tx.value("SELECT COUNT(*) FROM sessions"));
        });
    }
    Records::GameData load(const std::string& player) {
        return postRead<Records::GameData>("/game/loadgame", {{"player_id", player}, {"game_id", "12"}});
    }
    Records::TrophiesData trophies(const std::string& player) {
        return postRead<Records::TrophiesData>("/game/trophies", {{"game_id", "12"}, {"player_id", player}});
    }

    // GoogleTest builds a new fixture for each test, so this player is registered anew each time.
    // The initializer runs before SetUp, once the base fixture is constructed.
    std::string luna = registerPlayer("luna");
};

TEST_F(SessionsTest, ASessionSentAgainIsStoredOnceAndCountedAsTaken) {
    const std::vector<Records::GameSessionData> cache{session(luna, "2026-12-31 10:05:00"),
                                                      session(luna, "2026-12-31 11:05:00")};
    auto answer = report(cache);
    EXPECT_EQ(answer.s, 1000);
    EXPECT_EQ(answer.m, "REPORT_SESSIONS_OK");
    EXPECT_EQ(answer.processed, 2);
    EXPECT_EQ(answer.noprocessed, 0);
    // The answer was lost: the same cache comes again, with one more session, written with
    // other spacing and an extra member.
    std::string again = JsonRecords::ToJson(Records::ReportSessionsData{cache});
    // Position 1 is just past the opening brace, so the text stays valid JSON although its bytes
    // differ from the first report.
    again.insert(1, " \"sent\": 2, ");
    answer = reportText(again);
    EXPECT_EQ(answer.processed, 2);
    EXPECT_EQ(storedSessions(), 2);
    // Two of the three are stored already: processed counts all three, while the table grows only
    // from 2 to 3.
    answer = report({cache[0], cache[1], session(luna, "2026-12-31 12:05:00")});
    EXPECT_EQ(answer.processed, 3);
    EXPECT_EQ(storedSessions(), 3);
}

TEST_F(SessionsTest, SessionsOfNoPlayerOfAnotherGameOrNoRecordAreRefusedEachWithItsReason) {
    auto other = session(luna, "2026-12-31 10:05:00");
    other.game_id = 31;
    // Joined by hand because ToJson cannot produce the elements 42 and 1e100. Only the first
    // session is acceptable; the five after it fail for different reasons, the fifth element
    // because 1e100 fits no int game_id.
    const std::string text = "{\"game_sessions\":[" + JsonRecords::ToJson(session(luna, "2026-12-31 10:05:00")) + "," +
                             JsonRecords::ToJson(session("4242424242", "2026-12-31 10:06:00")) + "," +
                             JsonRecords::ToJson(other) + ",42,{\"player_id\":\"" + luna + "\",\"game_id\":1e100}," +
                             JsonRecords::ToJson(session("", "2026-12-31 10:07:00")) + "]}";
    const auto answer = reportText(text);
    // Refused sessions do not fail the report: the status stays 1000 and the good session is
    // stored.
    EXPECT_EQ(answer.s, 1000);
    EXPECT_EQ(answer.processed, 1);
    EXPECT_EQ(answer.noprocessed, 5);
    EXPECT_EQ(storedSessions(), 1);
    // The number in each message is the element's position in the list counted from zero, so the
    // accepted session 0 has no line here.
    for (const char* reason :
         {"session 1 refused: unknown player", "session 2 refused: game 31 is not the token's game 12",
          "session 3 refused: not a record", "session 4 refused: unreadable", "session 5 refused: no player id"})
        EXPECT_TRUE(logged(reason)) << reason;
}

// A cache flushed after long offline play is read on several threads: each session keeps its
// place, its refusal and its levels.
TEST_F(SessionsTest, AReportOfManySessionsIsReadWholeAndInItsOrder) {
    std::vector<Records::GameSessionData> cache;
    for (int i = 0; i < 600; ++i) {
        // The running number in the save keeps the records distinct. Levels repeat every 20
        // sessions and stars every 7, so without it sessions 0 and 140 would be identical and be
        // stored once.
        cache.push_back(session(luna, "2026-12-31 10:05:00", {levelInfo(1 + i % 20, i % 7 == 3 ? 3 : 2)},
                                "{\"n\":" + std::to_string(i) + "}"));
        // Hits 7, 57, ... 557, which is 12 sessions of the 600 and leaves 588.
        if (i % 50 == 7) cache.back().game_id = 31;
    }
    const auto answer = report(cache);
    EXPECT_EQ(answer.processed, 588);
    EXPECT_EQ(answer.noprocessed, 12);
    // As 7 and 20 share no factor, each of the 20 levels meets three stars once in every 140
    // sessions. Level 18 loses session 157 to the wrong game but has already earned its trophy in
    // session 17.
    EXPECT_EQ(answer.trophies, 20);
    EXPECT_EQ(storedSessions(), 588);
    EXPECT_TRUE(logged("session 557 refused: game 31"));
    EXPECT_FALSE(logged("session 558 refused"));
}

TEST_F(SessionsTest, AReportWithoutItsListIsMissingParameters) {
    // In turn: JSON cut short, a list at the top, an object without the member, a member that is
    // no list, and no text at all. The request after the loop leaves out the form field itself.
    for (const std::string& text : {std::string("{\"game_sessions\":[{}"), std::string("[]"), std::string("{}"),
                                    std::string("{\"game_sessions\":{}}"), std::string("")}) {
        const auto answer = reportText(text);
        EXPECT_EQ(answer.s, 1001) << text;
        EXPECT_EQ(answer.m, "REPORT_SESSIONS_MISSING_PARAMETERS");
    }
    EXPECT_EQ(postRead<Records::ReportSessionsResultData>("/game/reportsessions", {}).s, 1001);
    const auto empty = report({});  // the client reports even an empty cache
    EXPECT_EQ(empty.s, 1000);
    EXPECT_EQ(empty.processed, 0);
}

TEST_F(SessionsTest, TheSessionsTextsAreStoredVerbatim) {
    // The NUL is appended as a separate string because a literal converted from const char* would
    // end at it. It shows that the texts are kept by length, and the quotes that they never become
    // part of the SQL.
    const std::string odd = "{\"note\":\"it's \\\"quoted\\\"'); DROP TABLE sessions;-- 🦕\"}" + std::string(1, '\0');
    ASSERT_EQ(report({session(luna, "2026-12-31 10:05:00", {odd}, odd)}).processed, 1);
    const auto rows = database->read(
        [](service::SqlTransaction& tx) { return tx.run("SELECT game_info, game_data, user_agent FROM sessions"); });
    ASSERT_EQ(rows.size(), 1u);
    // The list is stored as one JSON text, so it is parsed before comparing; the save is compared
    // byte for byte.
    EXPECT_EQ(JsonRecords::FromValue<std::vector<std::string>>(JsonRecords::parse(rows[0].text(0))),
              std::vector<std::string>{odd});
    EXPECT_EQ(rows[0].text(1), odd);
    EXPECT_EQ(load(luna).game_data, odd);
}

TEST_F(SessionsTest, LoadGameAnswersTheNewestSaveWithItsDate) {
    EXPECT_EQ(load(luna).s, 600);
    EXPECT_EQ(load(luna).game_data, "");  // nothing saved yet
    // Sent out of order on purpose: the save of 2026-12-30 arrives last and must not win, and the
    // later session without a save must not hide the one of 2027-01-02.
    report({session(luna, "2026-12-31 10:05:00", {}, "{\"BestScore\":60}"),
            session(luna, "2027-01-02 08:00:00", {}, "{\"BestScore\":180}"),
            session(luna, "2027-01-03 09:00:00"),  // played without saving
            session(luna, "2026-12-30 10:05:00", {}, "{\"BestScore\":10}")});
    const auto save = load(luna);
    EXPECT_EQ(save.s, 600);
    EXPECT_EQ(save.m, "GAME_OK");
    EXPECT_EQ(save.game_data, "{\"BestScore\":180}");
    EXPECT_EQ(save.date_end, "2027-01-02 08:00:00");
    // An unknown player gets an empty save, whereas a missing player id or another game is
    // answered with 601.
    EXPECT_EQ(load("4242424242").game_data, "");
    EXPECT_EQ(postRead<Records::GameData>("/game/loadgame", {{"game_id", "12"}}).s, 601);
    EXPECT_EQ(postRead<Records::GameData>("/game/loadgame", {{"player_id", luna}, {"game_id", "31"}}).s, 601);
}

TEST_F(SessionsTest, ATrophyForEveryLevelFinishedWithThreeStarsCountedOnce) {
    EXPECT_EQ(trophies(luna).trophies, 0);
    // Level 1 earns the only trophy: level 2 has two stars in the first session, and its three
    // stars in the second do not count because BackToMenu is true.
    auto answer = report({session(luna, "2026-12-31 10:05:00", {levelInfo(1, 3), levelInfo(2, 2)}),
                          session(luna, "2026-12-31 10:15:00", {levelInfo(2, 3, true)})});  // left for the menu
    EXPECT_EQ(answer.trophies, 1);
    // Level 2 is now finished with three stars, which makes two trophies. The two unreadable texts
    // beside it do not cost the session its good levels.
    answer = report({session(luna, "2026-12-31 11:05:00", {levelInfo(1, 3), levelInfo(2, 3), "not json", "[1,2]"})});
    EXPECT_EQ(answer.trophies, 2);
    // A level played worse keeps its best, and a trophy level played again is no new trophy.
    answer = report({session(luna, "2026-12-31 12:05:00", {levelInfo(2, 1), levelInfo(1, 3)})});
    EXPECT_EQ(answer.trophies, 2);
    const auto t = trophies(luna);
    EXPECT_EQ(t.s, 600);
    EXPECT_EQ(t.trophies, 2);
    // Trophies belong to a player: a new one starts at zero whatever luna has earned.
    const std::string sol = registerPlayer("sol");
    EXPECT_EQ(trophies(sol).trophies, 0);
    EXPECT_EQ(postRead<Records::TrophiesData>("/game/trophies", {{"game_id", "12"}}).s, 601);
}

}  // namespace
