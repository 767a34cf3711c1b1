// Orders played on a device whose frames come late (a loaded machine, a slow browser): the glass
// moves further in one frame than the width of a machine's pour or of the end of the track, and
// pours fewer frames than at 60 a second.

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstddef>
#include <ostream>
#include <string>
#include <vector>

#include "game/core/GameManager.hpp"
#include "game/core/GlassController.hpp"
#include "game/core/LevelManager.hpp"
#include "game/flow/UIcontroller.hpp"
#include "game/scenarios/LevelScenarioFixture.hpp"
#include "host/Image.hpp"

namespace {

struct Frames {
    std::string name;
    std::vector<float> seconds;  // frame lengths, in turn
};

void PrintTo(const Frames& frames, std::ostream* out) { *out << frames.name; }

class SlowFrames : public gametest::LevelScenario, public testing::WithParamInterface<Frames> {
protected:
    int wrongOrders = 0;

    void SetUp() override {
        GameManager::WrongOrder.join(this, [this] { ++wrongOrders; });
    }
    void TearDown() override { GameManager::WrongOrder.leaveAll(this); }

    bool faceShown(std::size_t face) const { return screen().faces[face]->activeInHierarchy(); }

    const GlassController* activeGlass() const {
        for (const GlassController* glass : host.findComponents<GlassController>())
            if (glass->element().activeInHierarchy()) return glass;
        return nullptr;
    }
};

TEST_P(SlowFrames, EveryMachinePoursAndTheBossJudgesTheOrder) {
    open();
    headless.setFrameTimes(GetParam().seconds);
    for (const bool right : {true, false}) {
        SCOPED_TRACE(right ? "served right" : "served wrong");
        ASSERT_NO_FATAL_FAILURE(send(right));
        const std::array<float, 4> poured = GameManager::values;
        const double sentAt = host.time().time();
        ASSERT_TRUE(headless.advanceUntil(
            [this] { return faceShown(UIcontroller::kHappyBoss) || faceShown(UIcontroller::kAngryBoss); }, 120));
        // At 60 frames a second the verdict of this level's glass comes 7 to 9 s after the send.
        EXPECT_LT(host.time().time() - sentAt, 11.0) << "the glass takes about as long on any device";
        EXPECT_EQ(faceShown(UIcontroller::kHappyBoss), right);
        EXPECT_EQ(faceShown(UIcontroller::kAngryBoss), !right);

        // The glass stopped under each machine on its way: every layer holds what was poured so far.
        const GlassController* glass = activeGlass();
        ASSERT_NE(glass, nullptr);
        float sum = 0;
        for (int f = 0; f < LevelManager::n_machines; ++f) {
            sum += poured[static_cast<std::size_t>(f)];
            const float layer = glass->glassesOfFlavors[static_cast<std::size_t>(f)]->fillAmount();
            EXPECT_NEAR(layer, std::min(sum / LevelManager::goalValue, 1.0f), 1e-3f) << "layer " << f;
        }
        ASSERT_TRUE(waitForBar());
    }
    EXPECT_EQ(wrongOrders, 1);
    EXPECT_EQ(game->correctOrderByLevel, 1);
    EXPECT_TRUE(headless.isTextVisible("Restart level"));
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(LateFrames, SlowFrames, testing::Values(
    Frames{"SixtyASecond",   {1.0f / 60}},
    Frames{"TenASecond",     {0.1f}},
    Frames{"FourASecond",    {0.25f}},
    Frames{"OneASecond",     {1.0f}},
    Frames{"Uneven",         {0.1f, 0.5f, 1.0f / 60.0f, 0.3f, 1.0f, 0.05f, 0.2f, 0.008f}}),
    [](const testing::TestParamInfo<Frames>& frames) { return frames.param.name; });
// clang-format on

}  // namespace
