// The sliders screen draws the steps each slider really takes: its ticks stand where its knob
// stops, and the knob tells the amount it stands at while it moves.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/core/Despachador.hpp"
#include "game/core/GameManager.hpp"
#include "game/core/LevelManager.hpp"
#include "game/core/SliderSteps.hpp"
#include "game/support/GameState.hpp"
#include "host/Element.hpp"
#include "host/Input.hpp"
#include "host/Slider.hpp"
#include "host/Text.hpp"
#include "host/headless/HeadlessHost.hpp"
#include "scenes/prefabs/OrderTemplates.hpp"

namespace {

class SliderStepsTest : public testsupport::GameTest {
protected:
    host::headless::HeadlessHost headless;
    host::Host& host = headless.host();

    // The sliders screen of an order whose flavours have these grids (1 sixths, 2 halves).
    void open(std::vector<int> quantities) {
        // The template must be registered before it can be instantiated, and the order's state is
        // set first so that the screen finds its grids when it is built.
        OrderTemplates::Register(host);
        LevelManager::n_machines = 3;
        LevelManager::goalValue = 1.0f;
        GameManager::quantities = std::move(quantities);
        ASSERT_NE(host.instantiate(OrderTemplates::kSliders3), nullptr);
        headless.frame();
        headless.frame();
    }

    // The result of the search is dereferenced at once, so n must be a slider of the open screen,
    // 0 to 2.
    host::Element& slider(int n) { return *host.findByName("Slider" + std::to_string(n)); }
    // Gives the active ticks in child order and skips inactive ones. Callers take entry part - 1
    // as the tick of that part, so the children must run from left to right. A slider without a
    // "Ticks" child gives an empty list.
    std::vector<host::Element*> ticksOf(int n) {
        std::vector<host::Element*> ticks;
        host::Element* holder = slider(n).find("Ticks");
        for (std::size_t i = 0; holder && i < holder->childCount(); ++i)
            if (holder->child(i).activeInHierarchy()) ticks.push_back(&holder->child(i));
        return ticks;
    }
    std::string knobText(int n) { return slider(n).find("Handle/KnobValue")->get<host::Text>()->text(); }

    // One event, then one frame, so the slider has dealt with it before the test looks. A drag is
    // a PointerDown, some PointerMoves and a PointerUp sent through here one by one.
    void pointer(host::InputEvent::Kind kind, host::Vec2 at) {
        host::InputEvent e;
        e.kind = kind;
        e.position = at;
        host.input().push(e);
        headless.frame();
    }
};

struct GridCase {
    const char* what;
    int slider;
    int parts;
    int tallest;  // the part whose tick is the tallest: the half
};

// Ticks, knob and knob text are checked against the same table of steps, the one from Despachador.
// Slider 0 has the halves picture yet must show all eighths, 7 ticks and not 1.
TEST_F(SliderStepsTest, EveryTickStandsWhereTheKnobStopsForOneOfTheGridsAmounts) {
    open({2, 1, 0});
    const GridCase cases[] = {
        {"halves picture on the eighths grid", 0, 8, 4},
        {"sixths", 1, 6, 3},
        {"eighths", 2, 8, 4},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const auto ticks = ticksOf(c.slider);
        // The two ends have no tick, so 8 parts give 7 ticks and 6 parts give 5. The indexing
        // below relies on this count.
        ASSERT_EQ(ticks.size(), static_cast<std::size_t>(c.parts - 1)) << "a tick for every step inside";
        // Entry 0 is the empty slider, so a step's index is its number of parts.
        const auto steps = Despachador::Steps(c.parts == 6);
        auto* s = slider(c.slider).get<host::Slider>();
        const host::Element& knob = *slider(c.slider).find("Handle");
        float tallest = 0;
        int tallestPart = 0;
        for (int part = 1; part < c.parts; ++part) {
            // The knob set to the amount part/parts stands on the tick of that part.
            const auto& step = steps[static_cast<std::size_t>(part)];
            // The floats are compared exactly: the amount has to equal the plain division, not
            // merely come near it.
            ASSERT_EQ(step.amount, static_cast<float>(part) / static_cast<float>(c.parts));
            // The slider is set by the step's position on its own scale, which is not the amount;
            // the position for a full slider is 100, as the drag in the last test uses.
            s->setValue(step.position);
            headless.frame();
            const host::Element& tick = *ticks[static_cast<std::size_t>(part - 1)];
            EXPECT_NEAR(tick.worldRect().center().x, knob.worldRect().center().x, 0.01f) << "part " << part;
            EXPECT_EQ(knobText(c.slider), std::to_string(part) + "/" + std::to_string(c.parts));
            // The strict comparison keeps the first of equally tall ticks, so the half must be
            // taller than each tick before it and no lower than those after.
            if (tick.size().y > tallest) {
                tallest = tick.size().y;
                tallestPart = part;
            }
        }
        EXPECT_EQ(tallestPart, c.tallest);
    }
}

TEST_F(SliderStepsTest, TheKnobTellsItsAmountAllAlongADrag) {
    open({0, 1, 0});
    EXPECT_EQ(knobText(0), "0/8");
    EXPECT_EQ(knobText(1), "0/6");

    // One press held while the finger moves right, then back a little, then let go.
    const host::Rect track = slider(1).worldRect();
    // Turns a share of the bar's width into a point at half its height: 0 is the left end and 1
    // the right.
    auto at = [&](float share) { return host::Vec2{track.x + track.w * share, track.y + track.h / 2}; };
    pointer(host::InputEvent::Kind::PointerDown, at(0.0f));
    // The knob goes to the nearest sixth. A share of 0.45 is 2.7 parts and gives 3/6, 0.2 is 1.2
    // parts and gives 1/6, 0.99 is 5.94 parts and gives 6/6. The last step goes backwards, to 1.8
    // parts and 2/6.
    const std::vector<std::pair<float, std::string>> path{
        {0.2f, "1/6"}, {0.45f, "3/6"}, {0.7f, "4/6"}, {0.99f, "6/6"}, {0.3f, "2/6"}};
    for (const auto& [share, text] : path) {
        pointer(host::InputEvent::Kind::PointerMove, at(share));
        EXPECT_EQ(knobText(1), text) << "at " << share;
        EXPECT_TRUE(headless.isTextVisible(text));
    }
    pointer(host::InputEvent::Kind::PointerUp, at(0.3f));
    EXPECT_EQ(knobText(1), "2/6");
    // After the release the game's own value must be exactly a third, not the 0.3 where the finger
    // stopped.
    EXPECT_EQ(GameManager::values[1], 1.0f / 3.0f);
    EXPECT_EQ(knobText(0), "0/8") << "the other sliders stay where they were";
}

TEST_F(SliderStepsTest, APressAnywhereOnTheKnobGrabsItEvenWhereItHangsOffTheBar) {
    open({0, 1, 0});
    const host::Rect track = slider(0).worldRect();
    const float y = track.y + track.h / 2;
    struct End {
        const char* what;
        float value;
        std::string text;
        bool leftEdge;
    };
    const End ends[] = {{"empty, its left edge", 0, "0/8", true}, {"full, its right edge", 100, "8/8", false}};
    // Both ends use the same slider. The first round leaves it at 4/8, so the second has to drag
    // it to full before it can press the other edge.
    for (const End& end : ends) {
        SCOPED_TRACE(end.what);
        if (end.value > 0) {
            ASSERT_TRUE(headless.dragSlider("Slider0", end.value));
        }
        const host::Rect knob = slider(0).find("Handle")->worldRect();
        // The knob's middle is the bar's end: half of it lies beside the bar.
        ASSERT_TRUE(end.leftEdge ? knob.x < track.x : knob.x + knob.w > track.x + track.w);
        // The press lands two units inside the knob's outer edge, far from its middle. If that
        // moved the knob to the finger or missed it, the text or the following move would show it.
        pointer(host::InputEvent::Kind::PointerDown, {end.leftEdge ? knob.x + 2 : knob.x + knob.w - 2, y});
        EXPECT_EQ(knobText(0), end.text) << "a press alone leaves the amount";
        pointer(host::InputEvent::Kind::PointerMove, {track.x + track.w * 0.5f, y});
        EXPECT_EQ(knobText(0), "4/8");
        pointer(host::InputEvent::Kind::PointerUp, {track.x + track.w * 0.5f, y});
        // Half the bar is 4 of 8 parts, and that amount reaches the game as exactly 0.5 from
        // either end.
        EXPECT_EQ(GameManager::values[0], 0.5f);
    }
}

}  // namespace
