// What a child's sessions tell of their play: orders and seconds counted once however the
// game's records carry them, stars the best of each level, records of another shape skipped.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "service/ProgressFigures.hpp"

namespace {

using service::ProgressFigures;

struct Counters {
    int level;
    int totalSeconds;
    int rightInLevel;
    int rightInGame;
    int wrongInLevel;
    int wrongInGame;
    int stars;
    bool leftForMenu;
};

// One record as the game writes it, inside the text the client keeps ("[{}, {...}]").
std::string recordText(const Counters& c) {
    return "[{}, {\"NivelMaximoSesion\":" + std::to_string(c.level) +
           ",\"TiempoJuegoEfectivo\":" + std::to_string(c.totalSeconds) +
           ",\"OrdenesCorrectasNivel\":" + std::to_string(c.rightInLevel) +
           ",\"OrdenesCorrectasSesion\":" + std::to_string(c.rightInGame) +
           ",\"OrdenesIncorrectasNivel\":" + std::to_string(c.wrongInLevel) +
           ",\"OrdenesIncorrectasSesion\":" + std::to_string(c.wrongInGame) +
           ",\"EstrellasNivel\":" + std::to_string(c.stars) +
           ",\"Score\":0,\"TiempoInvertidoNivel\":0,\"HighScore\":0,\"BackToMenu\":" +
           (c.leftForMenu ? "true" : "false") + "}]";
}

// A session's game_info as the service stores it: the JSON array of the texts.
std::string stored(const std::vector<std::string>& texts) {
    std::string out = "[";
    for (const std::string& text : texts) {
        if (out.size() > 1) out += ",";
        out += "\"";
        for (const char c : text) {
            if (c == '"' || c == '\\') out += '\\';
            out += c;
        }
        out += "\"";
    }
    return out + "]";
}

constexpr std::int64_t kDay = 86400;

TEST(ProgressFigures, OrdersAndSecondsAreCountedOnceAcrossResumedLevelsAndRestartedGames) {
    const std::vector<ProgressFigures::Session> sessions = {
        // Level 1 won, level 2 left for the menu and won later in the same run of the game.
        {20000 * kDay + 100,
         stored({recordText({1, 100, 3, 3, 1, 1, 2, false}), recordText({2, 150, 1, 4, 0, 1, 3, true})})},
        {20000 * kDay + 900, stored({recordText({2, 200, 3, 6, 1, 2, 2, false})})},
        // The game started again: its counters begin anew, at level 1.
        {20003 * kDay, stored({recordText({1, 50, 3, 3, 0, 0, 3, false})})},
    };
    const ProgressFigures figures(sessions);
    ASSERT_EQ(figures.plays().size(), 4u);
    const struct {
        std::int64_t level, right, wrong, seconds;
        std::optional<std::int64_t> stars;
        std::int64_t day;
    } expected[] = {
        {1, 3, 1, 100, 2, 20000},
        {2, 1, 0, 50, std::nullopt, 20000},
        {2, 2, 1, 50, 2, 20000},
        {1, 3, 0, 50, 3, 20003},
    };
    for (std::size_t i = 0; i < 4; ++i) {
        const auto& play = figures.plays()[i];
        EXPECT_EQ(play.level, expected[i].level) << i;
        EXPECT_EQ(play.right, expected[i].right) << i;
        EXPECT_EQ(play.wrong, expected[i].wrong) << i;
        EXPECT_EQ(play.seconds, expected[i].seconds) << i;
        EXPECT_EQ(play.stars, expected[i].stars) << i;
        EXPECT_EQ(play.day, expected[i].day) << i;
    }
    EXPECT_EQ(figures.highestLevel(), 2);
    EXPECT_EQ(figures.stars(), 3 + 2);  // level 1's best and level 2's
    EXPECT_EQ(figures.right(), 9);
    EXPECT_EQ(figures.wrong(), 2);
    EXPECT_EQ(figures.secondsBetween(20000, 20000), 200);
    EXPECT_EQ(figures.secondsBetween(20001, 20006), 50);
}

TEST(ProgressFigures, TextsOfAnotherShapeTellOfNoPlay) {
    const std::string good = recordText({1, 60, 3, 3, 0, 0, 3, false});
    std::string noStars = good;
    noStars.replace(noStars.find("\"EstrellasNivel\":3"), 18, "\"EstrellasNivel\":\"3\"");
    std::string negative = good;
    negative.replace(negative.find("\"TiempoJuegoEfectivo\":60"), 24, "\"TiempoJuegoEfectivo\":-6");
    const std::vector<ProgressFigures::Session> sessions = {
        {0, "not json"},
        {0, "{\"an\":\"object\"}"},
        {0, stored({"not json", "[{}]", "{\"NivelMaximoSesion\":1}", noStars, negative, good})},
    };
    const ProgressFigures figures(sessions);
    ASSERT_EQ(figures.plays().size(), 1u);
    EXPECT_EQ(figures.right(), 3);
    EXPECT_EQ(ProgressFigures(std::vector<ProgressFigures::Session>{}).highestLevel(), 0);
}

TEST(ProgressFigures, WeeksBeginOnMonday) {
    // 1970-01-01 was a Thursday; 2027-01-01 (day 20819) is a Friday.
    EXPECT_EQ(ProgressFigures::mondayOf(0), -3);
    EXPECT_EQ(ProgressFigures::mondayOf(20819), 20815);
    EXPECT_EQ(ProgressFigures::mondayOf(20815), 20815);
    EXPECT_EQ(ProgressFigures::mondayOf(20814), 20808);
    EXPECT_EQ(ProgressFigures::dayOf(-1), -1);
    EXPECT_EQ(ProgressFigures::dayOf(kDay - 1), 0);
}

}  // namespace
