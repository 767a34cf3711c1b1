/*
 * Checks how a slider position is snapped to a fraction, first through the two static functions
 * and then on real sliders. Each function returns both the amount and the position where the
 * handle should rest. In the scene, GameManager::quantities picks the grid for each slider when
 * the sliders are created, and a drag stores the amount in GameManager::values and moves the
 * handle. The quantities therefore have to be set before the sliders are instantiated.
 */
#include <gtest/gtest.h>

#include "game/core/Despachador.hpp"
#include "game/core/GameManager.hpp"
#include "game/core/LevelManager.hpp"
#include "game/support/GameState.hpp"
#include "host/Element.hpp"
#include "host/Image.hpp"
#include "host/Slider.hpp"
#include "host/headless/HeadlessHost.hpp"
#include "scenes/prefabs/OrderTemplates.hpp"

namespace {

// Positions run from 0 to 100 and amounts from 0 to 1. The resting position isn't simply the
// amount times 100: 5/6 rests at 84.5, to suit the row drawn in the picture.
struct SnapCase {
    float position;
    bool thirds;
    float amount;
    float snapped;
};

using DespachadorGrid = testsupport::GameTest;

TEST_F(DespachadorGrid, PositionsSnapToTheirRowAndStayThere) {
    // Many rows sit on either side of a boundary, which belongs to the upper step: on sixths 24.49
    // still gives 1/6 at 16, while 24.5 gives 1/3 at 33.
    const SnapCase cases[] = {
        {0.0f, true, 0.0f, 0.0f},           {7.99f, true, 0.0f, 0.0f},          {8.0f, true, 1.0f / 6.0f, 16.0f},
        {24.49f, true, 1.0f / 6.0f, 16.0f}, {24.5f, true, 1.0f / 3.0f, 33.0f},  {58.74f, true, 0.5f, 50.0f},
        {58.75f, true, 2.0f / 3.0f, 67.5f}, {92.24f, true, 5.0f / 6.0f, 84.5f}, {100.0f, true, 1.0f, 100.0f},
        {6.24f, false, 0.0f, 0.0f},         {6.25f, false, 0.125f, 11.86f},     {24.49f, false, 0.25f, 24.82f},
        {43.75f, false, 0.5f, 50.2f},       {81.24f, false, 0.75f, 75.7f},      {93.74f, false, 0.875f, 88.6f},
        {100.0f, false, 1.0f, 100.0f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "position " << c.position << (c.thirds ? " sixths" : " eighths"));
        const auto snap = c.thirds ? Despachador::SnapSixths(c.position) : Despachador::SnapEighths(c.position);
        EXPECT_EQ(snap.amount, c.amount);
        EXPECT_EQ(snap.position, c.snapped);
        // Snapping a resting position must give the same step again. If it didn't, a handle placed
        // there could move on to a neighbour when its value is handled once more.
        const auto again = c.thirds ? Despachador::SnapSixths(snap.position) : Despachador::SnapEighths(snap.position);
        EXPECT_EQ(again.amount, snap.amount);
        EXPECT_EQ(again.position, snap.position);
    }
}

TEST_F(DespachadorGrid, AmountsEqualTheOrderedFractionsExactly) {
    // Compared without tolerance, as an order's amount is the float division of its fraction. 2/6
    // and 1/3 round to the same float, so unreduced orders match too.
    EXPECT_EQ(Despachador::SnapSixths(33.0f).amount, 2.0f / 6.0f);
    EXPECT_EQ(Despachador::SnapSixths(67.5f).amount, 4.0f / 6.0f);
    EXPECT_EQ(Despachador::SnapEighths(50.2f).amount, 4.0f / 8.0f);
    EXPECT_EQ(Despachador::SnapEighths(75.7f).amount, 6.0f / 8.0f);
}

// Sliders scene: flavour 0 ordered in thirds, 1 in halves, 2 in quarters.
using DespachadorScene = testsupport::GameTest;

TEST_F(DespachadorScene, EachSliderTakesTheGridOfItsOrderedFraction) {
    host::headless::HeadlessHost headless;
    auto& host = headless.host();
    OrderTemplates::Register(host);
    LevelManager::n_machines = 3;
    LevelManager::goalValue = 1.0f;
    // Code 1 selects sixths. Codes 2 and 0 both snap to eighths and differ in the picture shown.
    GameManager::quantities = {1, 2, 0};
    ASSERT_NE(host.instantiate(OrderTemplates::kSliders3), nullptr);
    headless.frame();

    auto dispenser = [&](int n) { return host.findByName("Slider" + std::to_string(n))->get<Despachador>(); };
    EXPECT_TRUE(dispenser(0)->thirds);
    EXPECT_EQ(dispenser(0)->myImage->sprite().name, "slider_sixths");
    EXPECT_TRUE(dispenser(1)->halfs);
    EXPECT_FALSE(dispenser(1)->thirds);
    EXPECT_EQ(dispenser(1)->myImage->sprite().name, "slider_halves");
    EXPECT_EQ(dispenser(2)->myImage->sprite().name, "slider_eighths");

    // The same drag on all three sliders separates the grids: 24.49 becomes 1/6 resting at 16 on
    // the first, and 0.25 resting at 24.82 on the halves slider.
    for (int n = 0; n < 3; ++n) ASSERT_TRUE(headless.dragSlider("Slider" + std::to_string(n), 24.49f));
    EXPECT_EQ(GameManager::values[0], 1.0f / 6.0f);
    EXPECT_EQ(GameManager::values[1], 0.25f);
    EXPECT_EQ(GameManager::values[2], 0.25f);
    EXPECT_EQ(dispenser(0)->mySlider->value(), 16.0f);
    EXPECT_EQ(dispenser(1)->mySlider->value(), 24.82f);
}

}  // namespace
