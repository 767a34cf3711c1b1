// A wrong order as a player makes it, in two languages: the boss frowns with a hint when the glass
// reaches the end, and the restart screen, coming when it always comes, tells flavour by flavour
// what was asked and what was poured. The sliders screen keeps the customer's clock in sight.

#include <gtest/gtest.h>

#include <cstddef>
#include <functional>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "game/core/GameManager.hpp"
#include "game/core/GlassController.hpp"
#include "game/core/LevelManager.hpp"
#include "game/flow/Timer.hpp"
#include "game/flow/UIcontroller.hpp"
#include "game/scenarios/LevelScenarioFixture.hpp"
#include "host/Image.hpp"
#include "host/Time.hpp"

namespace {

bool drawnBy(const host::headless::HeadlessHost& headless, const host::Element* element) {
    for (const host::Element* e : headless.visibleElements())
        if (e == element) return true;
    return false;
}

// A language's words for the restart screen, as its file writes them.
struct Words {
    const char* file;
    const char* restartTitle;
    const char* asked;
    const char* poured;
    const char* timeIsMoney;
    const char* justRight;
    std::function<std::string(const std::string&, const std::string&)> tooMuch;
    std::function<std::string(const std::string&, const std::string&)> tooLittle;
};

void PrintTo(const Words& words, std::ostream* out) { *out << words.file; }

Words english() {
    return {
        "English",
        "Restart level",
        "Asked",
        "Poured",
        "Oh no! Let's check the fractions.",
        "Just right!",
        [](const std::string& p, const std::string& a) { return "Too much strawberry: " + p + " is more than " + a; },
        [](const std::string& p, const std::string& a) {
            return "Not enough strawberry: " + p + " is less than " + a;
        }};
}

Words spanish() {
    return {"Spanish",
            "Reiniciar nivel",
            "Pidió",
            "Serviste",
            "¡Ay, no! Revisemos las fracciones.",
            "¡Justo lo que pidió!",
            [](const std::string& p, const std::string& a) { return "Sobra fresa: " + p + " es más que " + a; },
            [](const std::string& p, const std::string& a) { return "Falta fresa: " + p + " es menos que " + a; }};
}

class WrongOrderExplained : public gametest::LevelScenario, public testing::WithParamInterface<Words> {
protected:
    std::optional<double> verdictAt, fillingEndedAt, restartAt, timeUpAt;

    void SetUp() override {
        GlassController::showMessage.join(this, [this] { verdictAt = now(); });
        GlassController::finishSmoothies.join(this, [this] { fillingEndedAt = now(); });
        UIcontroller::activeBackgrounds.join(this, [this] { restartAt = now(); });
        Timer::timeOut.join(this, [this] { timeUpAt = now(); });
    }
    void TearDown() override {
        GlassController::showMessage.leaveAll(this);
        GlassController::finishSmoothies.leaveAll(this);
        UIcontroller::activeBackgrounds.leaveAll(this);
        Timer::timeOut.leaveAll(this);
    }

    double now() const { return host.time().time(); }

    // What the first flavour of the order asked, in its slider's parts, and what is poured instead.
    struct First {
        std::string asked;        // as the order wrote it
        std::string askedParts;   // in the slider's parts
        std::string pouredParts;  // all or nothing, whichever is wrong
        bool tooMuch = false;
    };

    // Opens a customer's order and the sliders, as a player does.
    void openSliders() {
        ASSERT_TRUE(waitForCustomer());
        ASSERT_TRUE(headless.clickTag("buttonC" + std::to_string(waitingCustomer())));
        headless.frame();  // the cloud draws the order
        ASSERT_TRUE(headless.click("AttendButton"));
        ASSERT_TRUE(host.findByTag("Sliders"));
    }

    // Sets every slider right but the first, which gets all or nothing, and sends the order.
    First serveTheFirstFlavourWrong() {
        First first;
        const auto& set = LevelManager::selectedFractionsList.at(static_cast<std::size_t>(GameManager::index));
        const std::vector<float> order = GameManager::order;
        const int grid = GameManager::quantities.at(0) == 1 ? 6 : 8;
        first.asked = std::to_string(set[0].num) + "/" + std::to_string(set[0].den);
        if (GameManager::unknown == 0) first.asked = "? = " + first.asked;
        first.askedParts = std::to_string(set[0].num * grid / set[0].den) + "/" + std::to_string(grid);
        first.tooMuch = order[0] < 0.5f;
        first.pouredParts = std::to_string(first.tooMuch ? grid : 0) + "/" + std::to_string(grid);
        for (std::size_t j = 0; j < order.size(); ++j) {
            const float amount = j == 0 ? (first.tooMuch ? 1.0f : 0.0f) : order[j];
            EXPECT_TRUE(headless.dragSlider("Slider" + std::to_string(j), amount * 100));
        }
        EXPECT_TRUE(headless.click("SendButton"));
        return first;
    }

    std::string hintOf(const First& first) const {
        return first.tooMuch ? GetParam().tooMuch(first.pouredParts, first.askedParts)
                             : GetParam().tooLittle(first.pouredParts, first.askedParts);
    }
};

TEST_P(WrongOrderExplained, TheRestartScreenTellsWhatWasAskedAndPouredWhenItAlwaysComes) {
    const Words& words = GetParam();
    open(GameScenes::kLevelScene, words.file);
    openSliders();
    const First first = serveTheFirstFlavourWrong();
    const std::string hint = hintOf(first);

    // The verdict: the angry boss with the hint beside his speech; the explanation waits.
    ASSERT_TRUE(headless.advanceUntil([this] { return verdictAt.has_value(); }, 30));
    headless.frame();
    EXPECT_TRUE(headless.isTextVisible(words.timeIsMoney));
    EXPECT_TRUE(headless.isTextVisible(hint)) << "beside the boss";
    EXPECT_FALSE(headless.isTextVisible(words.asked));
    EXPECT_TRUE(headless.isTextShown(first.tooMuch ? "+" : "\u2212")) << "the glass tells what went over or is left";

    // The restart screen comes as ever: 2 s after the glass reached the end, with the filling's end.
    ASSERT_TRUE(headless.advanceUntil([this] { return restartAt.has_value(); }, 5));
    ASSERT_TRUE(fillingEndedAt.has_value());
    EXPECT_NEAR(*fillingEndedAt - *verdictAt, 2.0, 1.5 * host::headless::HeadlessHost::kFrameTime);
    EXPECT_EQ(*restartAt, *fillingEndedAt);
    EXPECT_TRUE(headless.isTextVisible(words.restartTitle));
    EXPECT_TRUE(shown("RestartButton"));

    // Flavour by flavour, as fractions and in words.
    for (const char* header : {words.asked, words.poured}) EXPECT_TRUE(headless.isTextVisible(header)) << header;
    EXPECT_TRUE(headless.isTextVisible(first.asked));
    EXPECT_TRUE(headless.isTextVisible(first.pouredParts));
    EXPECT_TRUE(headless.isTextVisible(hint));
    EXPECT_TRUE(headless.isTextVisible(words.justRight)) << "the other flavours were right";
    // The first flavour's bar marks what went over or what is left.
    EXPECT_TRUE(headless.isVisible(first.tooMuch ? "Over" : "Gap"));
    EXPECT_TRUE(headless.isVisible(first.tooMuch ? "glass_over" : "glass_gap")) << "and so does the glass";

    // The restart clears it all, as before.
    ASSERT_TRUE(headless.click("RestartButton"));
    EXPECT_FALSE(headless.isTextVisible(hint));
    EXPECT_FALSE(headless.isTextVisible(words.asked));
}

TEST_P(WrongOrderExplained, AfterAClockRanOutTheRestartScreenShowsTheClockNotAnOldOrder) {
    open(GameScenes::kLevelScene, GetParam().file);
    openSliders();
    const First first = serveTheFirstFlavourWrong();
    ASSERT_TRUE(headless.advanceUntil([this] { return restartAt.has_value(); }, 40));
    ASSERT_TRUE(headless.click("RestartButton"));

    // Level 1 gives 180 s per order: the next attempt's first customer waits until it goes.
    ASSERT_TRUE(waitForCustomer());
    ASSERT_TRUE(headless.advanceUntil([this] { return timeUpAt.has_value(); }, 9 * 20 + 2));
    headless.frame();
    EXPECT_TRUE(headless.isTextVisible(GetParam().restartTitle));
    EXPECT_TRUE(drawnBy(headless, host.findByName("TimeUp")->find("Dial")));
    EXPECT_FALSE(headless.isTextVisible(GetParam().asked));
    EXPECT_FALSE(headless.isTextVisible(hintOf(first)));
}

INSTANTIATE_TEST_SUITE_P(Languages, WrongOrderExplained, testing::Values(english(), spanish()),
                         [](const testing::TestParamInfo<Words>& words) { return std::string(words.param.file); });

using SlidersScreen = gametest::LevelScenario;

TEST_F(SlidersScreen, TheServedCustomersClockStaysInSightWhileTheSlidersAreOpen) {
    open();
    ASSERT_TRUE(waitForCustomer());
    headless.advance(20);  // some of the first customer's patience has gone; a second has come
    const int served = waitingCustomer();
    ASSERT_TRUE(headless.clickTag("buttonC" + std::to_string(served)));
    headless.frame();
    ASSERT_TRUE(headless.click("AttendButton"));
    headless.frame();

    const Timer* clock = nullptr;
    for (const Timer* t : host.findComponents<Timer>())
        if (t->CustomerID == served && t->activeClock) clock = t;
    ASSERT_NE(clock, nullptr);
    ASSERT_GT(clock->clockFace->fillAmount(), 0.0f);
    const host::Element* mirror = host.findByName("ServedClock");
    ASSERT_NE(mirror, nullptr);
    EXPECT_EQ(mirror->find("Fill")->get<host::Image>()->fillAmount(), clock->clockFace->fillAmount());
    EXPECT_EQ(mirror->find("Face")->get<host::Image>()->sprite().name, clock->face->sprite().name);
    for (const char* part : {"Dial", "Fill", "Face"}) EXPECT_TRUE(drawnBy(headless, mirror->find(part))) << part;
}

}  // namespace
