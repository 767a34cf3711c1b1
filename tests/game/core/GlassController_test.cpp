/*
 * Runs the dispensing scene in a host without a display and checks how the glass stops, fills,
 * spills and shows its amounts. The goal, the number of machines and the amounts are static values
 * that open() sets before it creates the scene. play() then steps the frames, listens to the
 * glass's signals and compares each layer with the frame before, collecting the results in a Pour.
 * Tests of the glass choice and of its marks build a new host for each case instead, so that no
 * earlier scene is left over.
 */
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <utility>
#include <vector>

#include "game/core/DispatcherController.hpp"
#include "game/core/GameManager.hpp"
#include "game/core/GlassController.hpp"
#include "game/core/LevelManager.hpp"
#include "game/core/Marquee.hpp"
#include "game/support/GameState.hpp"
#include "host/Element.hpp"
#include "host/Image.hpp"
#include "host/Text.hpp"
#include "host/headless/HeadlessHost.hpp"
#include "scenes/prefabs/DispatcherTemplates.hpp"

namespace {

// Plays a whole dispensing scene frame by frame and keeps what a player would have seen.
struct Pour {
    std::vector<int> filled, full;
    std::vector<std::string> order;  // fill/full/message/finish, as raised
    std::array<int, 4> steps{};      // frames on which each layer grew while its flavour poured
    std::array<float, 4> layerEnd{};
    // Kept apart because a spill has to show while its flavour pours and be hidden again once that
    // flavour is full.
    std::array<bool, 4> spilledWhilePouring{};
    std::array<bool, 4> spilledAfter{};
    bool finished = false;
};

class GlassScene : public testsupport::GameTest {
protected:
    host::headless::HeadlessHost headless;
    host::Host& host = headless.host();
    host::Element* root = nullptr;
    GlassController* glass = nullptr;
    int owner = 0;

    void open(float goal, std::array<float, 4> values, int flavours = 3) {
        DispatcherTemplates::Register(host);
        LevelManager::goalValue = goal;
        LevelManager::n_machines = flavours;
        // These statics have to be in place before the scene is created, since the glass is picked
        // by the goal during the first frames.
        GameManager::values = values;
        root = host.instantiate(flavours == 4 ? DispatcherTemplates::kFour : DispatcherTemplates::kThree);
        // A failed ASSERT leaves only this helper, not the test that called it, so glass can still
        // be null afterwards.
        ASSERT_NE(root, nullptr);
        headless.frame();
        headless.frame();
        // The scene holds all three glasses and activates the one that suits the goal, so the
        // search has to come after the two frames. With a goal that suits none, glass stays null.
        for (const char* name : {"Glass1L", "Glass2L", "Glass3L"})
            if (auto* e = root->find(name); e && e->activeSelf()) glass = e->get<GlassController>();
    }

    Pour play(int flavours = 3) {
        Pour pour;
        // No flavour has started yet; -1 matches no layer, so changes before the first fill signal
        // aren't counted as steps.
        int pouring = -1;
        GlassController::fillGlass.join(&owner, [&](int f) {
            pour.filled.push_back(f);
            pour.order.push_back("fill" + std::to_string(f));
            pouring = f;
        });
        GlassController::fullGlass.join(&owner, [&](int f) {
            pour.full.push_back(f);
            pour.order.push_back("full" + std::to_string(f));
        });
        GlassController::showMessage.join(&owner, [&] { pour.order.push_back("message"); });
        GlassController::finishSmoothies.join(&owner, [&] {
            pour.order.push_back("finish");
            pour.finished = true;
        });
        std::array<float, 4> last{};
        // Gives up after 1800 frames, 30 seconds at 60 frames a second, so a glass that gets stuck
        // fails the test instead of hanging it.
        for (int frame = 0; frame < 60 * 30 && !pour.finished; ++frame) {
            // A frame can end one flavour or start the next. Remembering the flavour from before
            // the frame lets a step count for either one.
            const int before = pouring;
            headless.frame();
            for (int f = 0; f < flavours; ++f) {
                const float now = glass->glassesOfFlavors[static_cast<std::size_t>(f)]->fillAmount();
                if (now != last[static_cast<std::size_t>(f)] && (f == before || f == pouring))
                    ++pour.steps[static_cast<std::size_t>(f)];
                last[static_cast<std::size_t>(f)] = now;
                const bool shown = glass->spilledOfFlavor[static_cast<std::size_t>(f)]->activeSelf();
                // Flavours become full in order from 0, so flavour f is done once more than f full
                // signals have arrived.
                const bool poured = static_cast<int>(pour.full.size()) > f;
                if (shown && !poured) pour.spilledWhilePouring[static_cast<std::size_t>(f)] = true;
                if (shown && poured) pour.spilledAfter[static_cast<std::size_t>(f)] = true;
            }
        }
        for (int f = 0; f < flavours; ++f)
            pour.layerEnd[static_cast<std::size_t>(f)] =
                glass->glassesOfFlavors[static_cast<std::size_t>(f)]->fillAmount();
        // The lambdas refer to locals of this function, so they must leave the static signals
        // before it returns.
        GlassController::fillGlass.leaveAll(&owner);
        GlassController::fullGlass.leaveAll(&owner);
        GlassController::showMessage.leaveAll(&owner);
        GlassController::finishSmoothies.leaveAll(&owner);
        return pour;
    }
};

TEST_F(GlassScene, StopsAtEachMachineInOrderThenAtTheEnd) {
    // With steps of 0.01 the amounts take 50, 25 and 25 steps. The layers end at running totals:
    // 0.5, 0.75 and nearly 1.
    open(1.0f, {0.5f, 0.25f, 0.25f, 0});
    ASSERT_NE(glass, nullptr);
    const Pour pour = play();
    ASSERT_TRUE(pour.finished);
    EXPECT_EQ(pour.order,
              (std::vector<std::string>{"fill0", "full0", "fill1", "full1", "fill2", "full2", "message", "finish"}));
    // Each layer ends at the total poured so far; the last one just below a full glass.
    EXPECT_NEAR(pour.layerEnd[0], 0.5f, 1e-5f);
    EXPECT_NEAR(pour.layerEnd[1], 0.75f, 1e-5f);
    // Adding 0.01 a hundred times in floats stops just short of 1, so an exactly right order does
    // not show a spill.
    EXPECT_LT(pour.layerEnd[2], 1.0f);
    EXPECT_GT(pour.layerEnd[2], 0.999f);
    EXPECT_EQ(pour.steps[0], 50);
    EXPECT_EQ(pour.steps[1], 25);
    EXPECT_EQ(pour.steps[2], 25);
    for (int f = 0; f < 3; ++f) EXPECT_FALSE(pour.spilledWhilePouring[static_cast<std::size_t>(f)]) << f;
}

TEST_F(GlassScene, TheFlavourThatOverflowsShowsItsSpillWhileItPours) {
    // The total is 1.25 in a one-litre glass. The first two flavours reach the rim without passing
    // it, so only the third may spill, and its layer is held at exactly 1.
    open(1.0f, {0.5f, 0.5f, 0.25f, 0});
    const Pour pour = play();
    ASSERT_TRUE(pour.finished);
    EXPECT_LT(pour.layerEnd[1], 1.0f);
    EXPECT_FALSE(pour.spilledWhilePouring[0]);
    EXPECT_FALSE(pour.spilledWhilePouring[1]);
    EXPECT_TRUE(pour.spilledWhilePouring[2]);
    EXPECT_FALSE(pour.spilledAfter[2]);
    EXPECT_EQ(pour.layerEnd[2], 1.0f);
}

TEST_F(GlassScene, ThreeThirdsTakeThirtyFourStepsEach) {
    const float third = 1.0f / 3.0f;
    // 33 steps of 0.01 make 0.33, still under a third, so each flavour needs a 34th. Together that
    // is 1.02, which is why the last layer ends at exactly 1 and spills although the amounts add
    // up to one litre.
    open(1.0f, {third, third, third, 0});
    const Pour pour = play();
    ASSERT_TRUE(pour.finished);
    EXPECT_EQ(pour.steps[0], 34);
    EXPECT_EQ(pour.steps[1], 34);
    EXPECT_EQ(pour.steps[2], 34);
    EXPECT_EQ(pour.layerEnd[2], 1.0f);
    EXPECT_TRUE(pour.spilledWhilePouring[2]);
}

TEST_F(GlassScene, AnEmptyAmountStillStopsTheGlassForASecond) {
    open(1.0f, {0.0f, 0.5f, 0.5f, 0});
    host::Element& e = glass->element();
    // Both times start at -1 for "not seen yet", which also lets the loop and the assertions tell
    // a missing event from one at time 0.
    double stoppedAt = -1;
    double fullAt = -1;
    float stoppedX = 0;
    GlassController::fullGlass.join(&owner, [&](int f) {
        if (f == 0) {
            fullAt = host.time().time();
        }
    });
    for (int frame = 0; frame < 600 && fullAt < 0; ++frame) {
        headless.frame();
        if (glass->stopGlass && stoppedAt < 0) {
            stoppedAt = host.time().time();
            stoppedX = e.worldPosition().x;
        }
        // The position is compared only while the wait lasts; once the full signal has come, the
        // glass may move on.
        if (stoppedAt >= 0 && fullAt < 0) {
            EXPECT_EQ(e.worldPosition().x, stoppedX);
        }
    }
    GlassController::fullGlass.leaveAll(&owner);
    ASSERT_GE(stoppedAt, 0);
    ASSERT_GE(fullAt, 0);
    // Events are seen at whole frames, so the one-second wait is allowed to be two frames off.
    EXPECT_NEAR(fullAt - stoppedAt, 1.0, 2.0 / 60.0);
    EXPECT_EQ(glass->glassesOfFlavors[0]->fillAmount(), 0.0f);
    EXPECT_EQ(glass->flavor, 1);
}

struct GlassChoice {
    float goal;
    const char* glass;  // empty: none
    float quantity;
};

using GlassChoiceTest = testsupport::GameTest;

TEST_F(GlassChoiceTest, TheGoalPicksTheGlassAndItsStep) {
    // The glass is the smallest of one, two or three litres that holds the goal, so 1.5 picks two
    // litres. Its step is 0.01 divided by the litres, which keeps a litre at 100 steps in every
    // glass. Goals of 0.75 and 3.5 pick no glass and fall back to a step of 0.01.
    const GlassChoice cases[] = {
        {1.0f, "Glass1L", 0.01f},
        {1.5f, "Glass2L", 0.005f},
        {2.0f, "Glass2L", 0.005f},
        {2.5f, "Glass3L", 0.0033333334f},
        {3.0f, "Glass3L", 0.0033333334f},
        {0.75f, "", 0.01f},
        {3.5f, "", 0.01f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.goal);
        host::headless::HeadlessHost headless;
        DispatcherTemplates::Register(headless.host());
        LevelManager::goalValue = c.goal;
        host::Element* root = headless.host().instantiate(DispatcherTemplates::kThree);
        headless.frame();
        headless.frame();
        for (const char* name : {"Glass1L", "Glass2L", "Glass3L"}) {
            host::Element* e = root->find(name);
            EXPECT_EQ(e->activeSelf(), std::string(name) == c.glass) << name;
            if (e->activeSelf()) {
                EXPECT_EQ(e->get<GlassController>()->quantity, c.quantity);
            }
        }
        // For goals without a glass, this is the only check of the step.
        EXPECT_EQ(GlassController::QuantityFor(c.goal), c.quantity);
    }
}

TEST_F(GlassScene, MachinesShowThePouredAmountAndKeepItWhenItIsUnknown) {
    // 0.5 and 0.25 are shown as fractions, but 0.3 has none that the display knows, so the second
    // machine's text is left as it was.
    open(1.0f, {0.5f, 0.3f, 0.25f, 0});
    const Pour pour = play();
    ASSERT_TRUE(pour.finished);
    auto display = [&](int n) { return root->find("Machine" + std::to_string(n) + "/Marquee")->get<Marquee>(); };
    EXPECT_EQ(display(0)->amount, "1/2");
    EXPECT_EQ(display(1)->amount, "");
    EXPECT_EQ(display(2)->amount, "1/4");
    for (int n = 0; n < 3; ++n) EXPECT_FALSE(root->find("Machine" + std::to_string(n) + "/Malt")->activeSelf()) << n;
}

using GlassMarksTest = testsupport::GameTest;

TEST_F(GlassMarksTest, TheVariableGoalLevelsHaveGlassesWithoutMarks) {
    // Levels 5 and 6 sit on either side of the change: variable goals begin with the sixth level.
    const std::pair<int, bool> cases[] = {{1, true}, {5, true}, {6, false}, {9, false}};
    for (const auto& [level, marked] : cases) {
        SCOPED_TRACE(level);
        host::headless::HeadlessHost headless{host::HostOptions{.echoLog = false}};
        DispatcherTemplates::Register(headless.host());
        auto& game = headless.host().createElement("GameManager").add<GameManager>();
        headless.frame();  // the controller's first-frame defaults
        // Set after the first frame, whose defaults would otherwise overwrite it, and before the
        // scene is created, because the glass decides about its marks when it starts.
        game.level = level;
        // A goal of 1 activates the one-litre glass, the one whose marks are checked below.
        LevelManager::goalValue = 1.0f;
        host::Element* root = headless.host().instantiate(DispatcherTemplates::kThree);
        headless.frame();
        headless.frame();
        EXPECT_EQ(root->find("Glass1L/Measure")->activeSelf(), marked);
    }
}

}  // namespace
