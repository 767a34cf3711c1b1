/*
 * Plays the summary at a level's end frame by frame and checks what it shows and when. The fixture
 * starts level 1, waits for the countdown, then hands the panel its numbers and raises
 * activeFinalPanel, which starts everything timed. From that moment the order counts are due after
 * 0.5 seconds, the score count after 2.5 and the pause button after about 4.45. The changeLevel
 * event marks the end of the count, and the helpers use it to know when to stop. The last tests
 * pause in the middle of the count and close the panel through desactiveFinalPanel.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/flow/FinalPanel.hpp"
#include "game/flow/LevelScreensFixture.hpp"
#include "game/flow/Star.hpp"
#include "game/flow/UIcontroller.hpp"
#include "host/Animator.hpp"

namespace {

using host::Element;

constexpr double kFrame = host::headless::HeadlessHost::kFrameTime;
// Things change only on a frame, so a moment is accepted up to two and a half frames away from its
// nominal time.
constexpr double kSlack = 2.5 * kFrame;

class FinalPanelTest : public LevelScreensFixture {
protected:
    // Only the address is used: it is the key under which the listeners join and later leave.
    int owner = 0;
    int levelChanges = 0;
    int starSounds = 0;
    double opened = 0;
    double firstScoreAt = 0;

    void SetUp() override {
        LevelScreensFixture::SetUp();
        FinalPanel::changeLevel.join(&owner, [this] { ++levelChanges; });
        Star::FxSound.join(&owner, [this](FxManager::soundsAvailable sound) {
            if (sound == FxManager::soundsAvailable::star) ++starSounds;
        });
        startLevel(1);
        ASSERT_TRUE(countdownEnds(1));
        headless.frame();
    }
    // The events are static and the listeners hold this, so they must leave before the fixture is
    // destroyed, or a later raise would call into a dead object.
    void TearDown() override {
        FinalPanel::changeLevel.leaveAll(&owner);
        Star::FxSound.leaveAll(&owner);
    }

    // The level's end as the game controller and the screen give it.
    void open(int previousScore, int score, int stars, int right = 3, int wrong = 0) {
        panel->AuxPreviousScore(previousScore);
        panel->AuxScore(score);
        panel->AuxStarsByLevel(stars);
        panel->AuxCorrectOrder(right);
        panel->AuxWrongOrder(wrong);
        summary.view->setActive(true);
        summary.nextLevelButton->setActive(true);
        opened = host.time().time();
        UIcontroller::activeFinalPanel.raise();
    }

    // Counts by the name of the picture each star shows now; places without a star are skipped.
    int litStars() const {
        int lit = 0;
        for (Element* star : panel->starsPrefab)
            if (star && star->get<host::SpriteRenderer>()->sprite().name == "star_full") ++lit;
        return lit;
    }

    // Each score text as it changes, until the count has finished.
    std::vector<std::string> countedScores(float maxSeconds = 10) {
        std::vector<std::string> seen;
        for (float t = 0; t < maxSeconds && levelChanges == 0; t += static_cast<float>(kFrame)) {
            headless.frame();
            const std::string now = text("score");
            if (!now.empty() && seen.empty()) firstScoreAt = host.time().time();
            if (!now.empty() && (seen.empty() || seen.back() != now)) seen.push_back(now);
        }
        return seen;
    }
};

// Both ends are included: 20 to 50 gives 31 texts, and equal ends give one.
std::vector<std::string> scoreTexts(int from, int to) {
    std::vector<std::string> out;
    for (int i = from; i <= to; ++i) out.push_back("Score: " + std::to_string(i));
    return out;
}

TEST_F(FinalPanelTest, TheSummaryListsTheOrdersCountsTheScoreUpPointByPointAndThenLetsTheLevelChange) {
    open(20, 50, 2, 3, 1);
    headless.frame();
    EXPECT_TRUE(shown("SummaryPanel"));
    EXPECT_EQ(text("summary"), "Summary");
    EXPECT_FALSE(shown("pauseButton"));
    EXPECT_EQ(text("correctOrder"), "");

    ASSERT_TRUE(headless.advanceUntil([&] { return !text("correctOrder").empty(); }, 2));
    EXPECT_NEAR(host.time().time() - opened, 0.5, kSlack);
    EXPECT_EQ(text("correctOrder"), "Right orders: 3");
    EXPECT_EQ(text("wrongOrder"), "Wrong orders: 1");
    for (std::size_t i = 0; i < 3; ++i) {
        ASSERT_NE(panel->starsPrefab[i], nullptr);
        // The stars must hang under the panel's canvas at the panel's own positions, unturned at
        // this moment.
        EXPECT_EQ(panel->starsPrefab[i]->parent(), &named("FinalPanelCanvas"));
        EXPECT_EQ(panel->starsPrefab[i]->localPosition(), panel->position[i]);
        EXPECT_EQ(panel->starsPrefab[i]->localRotation(), 0.0f);
    }

    const std::vector<std::string> seen = countedScores();
    EXPECT_NEAR(firstScoreAt - opened, 2.5, kSlack);
    // The whole list is compared, so a skipped, repeated or backward score fails, as does a count
    // that starts at 0 instead of the previous score.
    EXPECT_EQ(seen, scoreTexts(20, 50));
    EXPECT_EQ(levelChanges, 1);
    // The 31 texts take at least 0.01 seconds each, so the level change may come no earlier than
    // 2.5 + 0.31 = 2.81 seconds.
    EXPECT_GE(host.time().time() - opened, 2.5 + 31 * 0.01);
    headless.advance(5);
    // Five more seconds must not raise the change a second time.
    EXPECT_EQ(levelChanges, 1);
}

TEST_F(FinalPanelTest, ALevelWithNoPointsGainedStillShowsItsScoreOnceBeforeTheLevelChanges) {
    open(40, 40, 0);
    ASSERT_TRUE(headless.advanceUntil([&] { return !text("score").empty(); }, 3));
    EXPECT_EQ(text("score"), "Score: 40");
    // With 40 before and after there is nothing to count, yet the score has to be on screen before
    // the change is raised, not together with it.
    EXPECT_EQ(levelChanges, 0);
    headless.advance(0.1f);
    EXPECT_EQ(levelChanges, 1);
    EXPECT_EQ(text("score"), "Score: 40");
}

class EarnedStars : public FinalPanelTest, public testing::WithParamInterface<int> {};

TEST_P(EarnedStars, AllThreeStarsTurnAndSoundAndOnlyTheEarnedOnesLightUp) {
    const int earned = GetParam();
    open(0, 30 + earned * 5, earned);
    ASSERT_TRUE(headless.advanceUntil([&] { return shown("pauseButton"); }, 6)) << "the stars give the pause back";
    // The pause button is due 3.95 seconds after the order counts, so 4.45 after opening. The
    // wider margin of 7.5 frames allows for several steps that each wait for a frame.
    EXPECT_NEAR(host.time().time() - opened, 0.5 + 3.95, 3 * kSlack);
    EXPECT_EQ(starSounds, 3);
    EXPECT_EQ(litStars(), earned);
    for (int i = 0; i < 3; ++i) {
        const auto& picture = panel->starsPrefab[static_cast<std::size_t>(i)]->get<host::SpriteRenderer>()->sprite();
        // Stars light from index 0 upwards: with 2 earned, stars 0 and 1 are full and star 2 is
        // empty.
        EXPECT_EQ(picture.name, i < earned ? "star_full" : "star_empty") << "star " << i;
    }
}

INSTANTIATE_TEST_SUITE_P(Stars, EarnedStars, testing::Values(0, 1, 2, 3));

TEST_F(FinalPanelTest, APauseOnTheSummaryFreezesTheCountAndHidesItUntilTheGameResumes) {
    // 400 points at 0.01 seconds or more each need at least 4 seconds from 2.5 on, so the count is
    // still running when the pause button comes back at about 4.45.
    open(0, 400, 3);
    ASSERT_TRUE(headless.advanceUntil([&] { return shown("pauseButton"); }, 6));
    headless.frame();
    ASSERT_EQ(panel->starsPrefab[0]->get<host::Animator>()->currentState(), "Idle");
    const std::string before = text("score");
    ASSERT_NE(before, "Score: 400") << "still counting";

    ASSERT_TRUE(headless.click("pauseButton"));
    EXPECT_FALSE(shown("SummaryPanel"));
    EXPECT_FALSE(summary.nextLevelButton->activeSelf());
    for (Element* star : panel->starsPrefab) EXPECT_FALSE(star->get<host::SpriteRenderer>()->enabled());
    // The text keeps its value while the panel is hidden, so the frozen score can be read although
    // nothing of it is on screen.
    const std::string frozen = text("score");
    headless.advance(3);
    EXPECT_EQ(text("score"), frozen);
    EXPECT_FALSE(headless.isTextShown("Score:"));

    ASSERT_TRUE(headless.click("ResumeButton"));
    EXPECT_TRUE(shown("SummaryPanel"));
    EXPECT_TRUE(summary.view->activeSelf());
    EXPECT_TRUE(summary.nextLevelButton->activeSelf());
    for (Element* star : panel->starsPrefab) {
        EXPECT_TRUE(star->get<host::SpriteRenderer>()->enabled());
        EXPECT_EQ(star->get<host::Animator>()->currentState(), "Idle") << "no second turn";
    }
    EXPECT_EQ(litStars(), 3);
    std::vector<std::string> seen = countedScores();
    // The first frame after resuming may still show the frozen score. It is dropped, so that the
    // list begins with the next point whether or not that frame was seen.
    if (!seen.empty() && seen.front() == frozen) seen.erase(seen.begin());
    const int from = std::stoi(frozen.substr(std::string("Score: ").size()));
    EXPECT_EQ(seen, scoreTexts(from + 1, 400)) << "the count goes on where it stopped";
    EXPECT_EQ(levelChanges, 1);
    EXPECT_EQ(starSounds, 3);
}

TEST_F(FinalPanelTest, GoingOnToTheNextLevelClearsTheSummaryAndItsStars) {
    open(0, 30, 3);
    headless.advance(5);
    ASSERT_EQ(levelChanges, 1);
    std::vector<std::uint64_t> stars;
    // The ids are kept because the elements are about to be destroyed, and the pointers in
    // starsPrefab could not be used to ask about them afterwards.
    for (Element* star : panel->starsPrefab) stars.push_back(star->id());

    UIcontroller::desactiveFinalPanel.raise();
    headless.frame();
    EXPECT_FALSE(shown("SummaryPanel"));
    for (std::uint64_t id : stars) EXPECT_FALSE(host.isAlive(id));
    EXPECT_EQ(text("correctOrder"), "");
    EXPECT_EQ(text("wrongOrder"), "");
    EXPECT_EQ(text("score"), "");
    // The title stays while the counts and the score are emptied, so the panel is ready for the
    // next level.
    EXPECT_EQ(text("summary"), "Summary");
}

}  // namespace
