// Keyboard focus: Tab order, arrows, activation, the focused look, and focus that outlives
// its widget.

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "UiFixture.hpp"
#include "host/CanvasGroup.hpp"
#include "host/DrawList.hpp"
#include "host/Dropdown.hpp"
#include "host/FocusRing.hpp"
#include "host/InputField.hpp"
#include "host/Slider.hpp"
#include "host/Text.hpp"
#include "host/Toggle.hpp"

namespace {

using host::Element;
using host::Key;
using host::Vec2;

// Adds two helpers that read the focus by element name, so the tests below can state the expected
// focus as plain strings.
class FocusTest : public uitest::UiFixture {
protected:
    // No focus reads as an empty string, so a lost focus shows up as a failed comparison instead
    // of a null access.
    std::string focusedName() {
        host::Widget* w = events().selected();
        return w ? w->element().name() : std::string{};
    }
    // Each name is recorded after its key press, so the starting focus is not in the result. The
    // focus carries over between calls: after tabs(4) ends on A, tabs(3, true) goes on backwards
    // from A.
    std::vector<std::string> tabs(int count, bool shift = false) {
        std::vector<std::string> out;
        for (int i = 0; i < count; ++i) {
            key(Key::Tab, shift);
            out.push_back(focusedName());
        }
        return out;
    }
};

// Each widget left out of the order is barred in its own way: B by its own flag, C by being
// inactive, D by the group above it, F by a cover and H by opting out. That leaves A, E and G, and
// the fourth Tab wraps from G back to A.
TEST_F(FocusTest, TabVisitsTheWidgetsThePointerCouldReachInTreeOrder) {
    auto& a = button("A", {100, 100}, nullptr);
    auto& b = button("B", {250, 100}, nullptr);
    b.setInteractable(false);
    button("C", {400, 100}, nullptr).element().setActive(false);
    Element& locked = box("Locked", {0, 0}, {0, 0});
    locked.add<host::CanvasGroup>().setInteractable(false);
    button("D", {550, 100}, nullptr, &locked);
    box("E", {700, 100}, {100, 20}).add<host::Slider>();
    button("F", {850, 100}, nullptr);
    box("G", {1000, 100}, {100, 40}).add<host::InputField>();
    button("H", {1150, 100}, nullptr).setFocusable(false);
    box("Veil", {850, 100}, {120, 80}).add<host::Image>();  // over F only
    frame();

    EXPECT_EQ(tabs(4), (std::vector<std::string>{"A", "E", "G", "A"}));
    EXPECT_EQ(tabs(3, true), (std::vector<std::string>{"G", "E", "A"}));
    // The last shift-Tab left the focus on A, so B, now interactable, is the next stop.
    b.setInteractable(true);
    EXPECT_EQ(tabs(1), std::vector<std::string>{"B"});
    h().findByName("Veil")->setActive(false);
    // Starts again from A, so that the four names run through both B and the uncovered F.
    a.select();
    EXPECT_EQ(tabs(4), (std::vector<std::string>{"B", "E", "F", "G"}));
}

TEST_F(FocusTest, ArrowsMoveTheFocusUnlessTheFocusedWidgetUsesThem) {
    auto& left = button("Left", {400, 200}, nullptr);
    button("Right", {700, 200}, nullptr);
    Element& sliderElement = box("Slider", {550, 400}, {300, 30});
    auto& slider = sliderElement.add<host::Slider>();
    // A tenth of this range is 10, and the listener rounds 10 / 25 = 0.4 down to 0. A plain step
    // would thus never leave the start. A value already on a quarter rounds to itself, so the
    // listener's own setValue settles at once.
    slider.setMaxValue(100);
    // The game's kind of listener: every value snaps to the nearest quarter.
    slider.onValueChanged.join(this, [&](float v) { slider.setValue(std::round(v / 25) * 25); });
    auto& level = box("Level", {900, 400}, {30, 200}).add<host::Slider>();
    level.setDirection(host::Direction::BottomToTop);
    level.setMaxValue(4);
    level.setWholeNumbers(true);
    box("Field", {550, 550}, {300, 40}).add<host::InputField>();
    frame();

    left.select();
    key(Key::Right);
    EXPECT_EQ(focusedName(), "Right");
    key(Key::Down);
    EXPECT_EQ(focusedName(), "Slider");
    key(Key::Right);
    EXPECT_EQ(slider.value(), 25) << "a tenth of the range snaps back, so the step reaches the next quarter";
    key(Key::Right);
    EXPECT_EQ(slider.value(), 50);
    // The same holds downwards: 50 less a tenth is 40, which rounds back to 50, yet the key has to
    // arrive at 25.
    key(Key::Left);
    EXPECT_EQ(slider.value(), 25);
    EXPECT_EQ(focusedName(), "Slider");

    // A horizontal slider uses only left and right, so Down is free to move the focus.
    key(Key::Down);
    EXPECT_EQ(focusedName(), "Field");
    key(Key::Left);
    key(Key::Right);
    EXPECT_EQ(focusedName(), "Field") << "left and right belong to the text";
    key(Key::Up);
    EXPECT_EQ(focusedName(), "Slider");

    // From 0 the keys give 1, 2, 1. A tenth of this range is only 0.4, so with whole numbers each
    // press has to move by a full unit.
    level.select();
    key(Key::Up);
    key(Key::Up);
    key(Key::Down);
    EXPECT_EQ(level.value(), 1);
    // The Up Arrow toggles the console, so an upright slider is worked without it as well.
    key(Key::Right);
    // Continues from 1: the two Rights lead to 3 and the Left back to 2. With all four arrows used
    // by the slider, the focus stays on it.
    key(Key::Right);
    key(Key::Left);
    EXPECT_EQ(level.value(), 2);
    EXPECT_EQ(focusedName(), "Level");
}

TEST_F(FocusTest, EnterAndSpaceActivateTheFocusedWidget) {
    std::vector<std::string> clicks;
    auto& ok = button("Ok", {200, 100}, &clicks);
    Element& toggleElement = box("Toggle", {400, 100}, {40, 40});
    auto& toggle = toggleElement.add<host::Toggle>();
    Element& mark = box("Mark", {400, 100}, {30, 30}, &toggleElement);
    mark.add<host::Image>();
    // The toggle shows and hides this element with its state. It starts off, so the mark is
    // inactive after the first frame.
    toggle.setGraphic(&mark);
    std::vector<bool> flips;
    toggle.onValueChanged.join(this, [&](bool on) { flips.push_back(on); });
    Element& dropdownElement = box("Dropdown", {640, 100}, {200, 40});
    auto& dropdown = dropdownElement.add<host::Dropdown>();
    dropdown.setOptions({"Spanish", "English", "Nahuatl"});
    frame();
    EXPECT_FALSE(mark.activeSelf());

    ok.select();
    key(Key::Enter);
    key(Key::Space);
    EXPECT_EQ(clicks, (std::vector<std::string>{"Ok", "Ok"}));
    // Losing interactability does not take the focus away here, so the next Enter still goes to
    // this button and must be ignored.
    ok.setInteractable(false);
    key(Key::Enter);
    EXPECT_EQ(clicks.size(), 2u) << "a focused widget that is not interactable does nothing";

    toggle.select();
    key(Key::Space);
    EXPECT_TRUE(toggle.isOn());
    EXPECT_TRUE(mark.activeSelf());
    key(Key::Enter);
    // One entry per flip: Space turned it on and Enter turned it off, with no extra notification.
    EXPECT_EQ(flips, (std::vector<bool>{true, false}));

    dropdown.select();
    key(Key::Enter);
    // Stops the test if the list is closed, since the arrows below would then move the focus
    // instead of the highlighted row.
    ASSERT_TRUE(dropdown.isExpanded());
    // From row 0 the three Downs give 1, 2, 2 and the Up gives 1, which Enter picks. If the list
    // wrapped at its end, the result would not be 1.
    key(Key::Down);
    key(Key::Down);
    key(Key::Down);  // stays on the last row
    key(Key::Up);
    key(Key::Enter);
    EXPECT_FALSE(dropdown.isExpanded());
    EXPECT_EQ(dropdown.value(), 1);
    EXPECT_EQ(focusedName(), "Dropdown");

    key(Key::Space);
    ASSERT_TRUE(dropdown.isExpanded());
    key(Key::Tab, true);  // closes the list, and the focus moves on
    EXPECT_FALSE(dropdown.isExpanded());
    // Going backwards from the dropdown, the toggle comes first; its mark is only an image and
    // takes no focus.
    EXPECT_EQ(focusedName(), "Toggle");
}

TEST_F(FocusTest, FocusedLookComesFromTheKeyboardNotThePointer) {
    auto& ok = button("Ok", {200, 100}, nullptr);
    button("Other", {500, 100}, nullptr);
    frame();
    // Looks the item up again on each call, so every check reads the latest drawn frame.
    const auto colorOf = [&] { return drawnItemOf(ok.element())->color; };
    const host::Widget::Colors colors;

    press({200, 100});
    EXPECT_EQ(colorOf(), colors.pressed);
    release({200, 100});
    EXPECT_EQ(focusedName(), "Ok");
    EXPECT_EQ(colorOf(), colors.normal) << "a tap leaves no focus mark behind";
    // Tab goes to Other and shift-Tab comes back. The same widget has the focus as after the tap,
    // but now the keyboard put it there, and only that changes the colour.
    key(Key::Tab);
    key(Key::Tab, true);
    EXPECT_EQ(focusedName(), "Ok");
    EXPECT_EQ(colorOf(), colors.selected);
    // Ok is still focused by the keyboard at this point, so this shows that the disabled colour
    // wins over the selected one.
    ok.setInteractable(false);
    frame();
    EXPECT_EQ(colorOf(), colors.disabled);
}

TEST_F(FocusTest, FocusOnAWidgetThatGoesAwayMovesOnForTheKeyboardAndIsDroppedForThePointer) {
    auto& first = button("First", {200, 100}, nullptr);
    Element& fieldElement = box("Field", {500, 100}, {200, 40});
    auto& field = fieldElement.add<host::InputField>();
    std::vector<std::string> clicks;
    button("Last", {800, 100}, &clicks);
    frame();

    field.select();
    type("abc");
    // Destroyed between frames (freed at once), with input for it already queued.
    host::InputEvent text{.kind = host::InputEvent::Kind::Text, .text = "more"};
    h().input().push(text);
    fieldElement.destroy();
    // The queued text is handled ahead of this key, and both were meant for the field that is
    // gone. Neither may reach it, and the focus has to find a new place.
    key(Key::Backspace);
    EXPECT_EQ(focusedName(), "First") << "the keyboard goes on from the first control it can reach";

    // Hidden while focused: the focus moves on and stays there when it comes back.
    first.element().setActive(false);
    frame();
    // With the field destroyed and First hidden, Last is the only button left to reach.
    EXPECT_EQ(focusedName(), "Last");
    first.element().setActive(true);
    frame();
    EXPECT_EQ(focusedName(), "Last");
    // Covered by a panel: the focus waits while the panel has nothing to reach, then goes into it.
    Element& panel = box("Panel", {640, 360}, {1280, 720});
    // The image makes the panel cover both buttons. Without it they would stay reachable and the
    // focus would have no reason to move.
    panel.add<host::Image>();
    frame();
    EXPECT_EQ(focusedName(), "Last");
    button("Close", {640, 300}, nullptr, &panel);
    frame();
    EXPECT_EQ(focusedName(), "Close");
    panel.destroy();
    frame();
    // The focus does not return to Last, where it was before the panel, but starts over from the
    // first reachable control.
    EXPECT_EQ(focusedName(), "First");

    // Destroyed while held down: the release finds nothing to click, and a pointer's focus is
    // dropped, not moved.
    auto& doomed = button("Doomed", {200, 400}, &clicks);
    frame();
    press({200, 400});
    doomed.element().destroy();
    release({200, 400});
    EXPECT_TRUE(clicks.empty());
    EXPECT_EQ(events().selected(), nullptr);
    // With no focus to start from, shift-Tab enters the order at its end.
    key(Key::Tab, true);
    EXPECT_EQ(focusedName(), "Last");
    key(Key::Enter);
    // Both buttons write to the same list, so a single entry also shows that Doomed never clicked.
    EXPECT_EQ(clicks, std::vector<std::string>{"Last"});
}

// The ring's bands in the last frame's draw list, and whether they came after everything else.
struct Ring {
    // These point into the host's own draw list, so take a new Ring after each frame instead of
    // keeping an old one.
    std::vector<const host::DrawItem*> bands;
    bool drawnLast = false;
};

Ring ringOf(const host::Host& host) {
    Ring ring;
    const auto& items = host.drawList().items();
    for (const host::DrawItem& item : items)
        if (item.focusRing) ring.bands.push_back(&item);
    // Bands are collected in list order, so the first one sitting exactly bands.size() places from
    // the end means the rest fill the tail. With 12 items and 8 bands it must be item 4; any later
    // item would push it further forward. The empty check has to come first, because front() needs
    // an element.
    ring.drawnLast = !ring.bands.empty() && ring.bands.front() == &items[items.size() - ring.bands.size()];
    return ring;
}

TEST_F(FocusTest, TheKeyboardsFocusWearsAThickRingOverEverythingAndThePointersDoesNot) {
    button("A", {200, 200}, nullptr);
    Element& small = button("Small", {600, 200}, nullptr).element();
    // At half scale a ring that simply shrank with its widget would be half as thick, which the
    // checks on Small would catch.
    small.setLocalScale({0.5f, 0.5f});
    box("Cover", {260, 200}, {60, 200}).add<host::Image>();  // over A's right edge, drawn after it
    frame();
    EXPECT_TRUE(ringOf(h()).bands.empty());

    key(Key::Tab);
    ASSERT_EQ(focusedName(), "A");
    Ring ring = ringOf(h());
    ASSERT_EQ(ring.bands.size(), 8u) << "two bands of four sides";
    EXPECT_TRUE(ring.drawnLast) << "nothing drawn later may hide it";
    for (const host::DrawItem* band : ring.bands) EXPECT_EQ(band->element->name(), "A");
    // The bright band inside, the dark one outside: one of them stands out on any colour.
    EXPECT_EQ(ring.bands.front()->color, host::FocusRing::kInner);
    EXPECT_EQ(ring.bands.back()->color, host::FocusRing::kOuter);

    key(Key::Tab);
    ASSERT_EQ(focusedName(), "Small");
    ring = ringOf(h());
    ASSERT_EQ(ring.bands.size(), 8u);
    // The top side of the inner band is as thick on the canvas as at full scale.
    const host::DrawItem& top = *ring.bands.front();
    // Scale times local height gives the thickness on the canvas. At a scale of 0.5 the local
    // height has to be twice kInnerWidth.
    EXPECT_FLOAT_EQ(top.transform.scale().y * top.rect.h, host::FocusRing::kInnerWidth);
    const host::Vec2 corner = top.transform.apply({top.rect.x, top.rect.y});
    // Y grows downwards, so the band's upper edge is found by going up from the widget: first the
    // gap, then the band's own width.
    EXPECT_FLOAT_EQ(corner.y, small.worldRect().y - host::FocusRing::kGap - host::FocusRing::kInnerWidth);

    // This point lies left of Cover, so the click reaches A. It moves the focus off Small and
    // takes the ring away with it.
    click({200, 200});
    ASSERT_EQ(focusedName(), "A");
    EXPECT_TRUE(ringOf(h()).bands.empty()) << "a press of the pointer shows no ring";
}

TEST_F(FocusTest, EscapePressesTheTopmostCancellingWidgetTheKeyboardCanReach) {
    std::vector<std::string> clicks;
    button("Play", {300, 300}, &clicks);
    button("Pause", {1200, 60}, &clicks).setCancels(true);
    Element& menu = box("PauseMenu", {640, 360}, {1280, 720});
    menu.add<host::Image>();
    button("Resume", {540, 360}, &clicks, &menu).setCancels(true);
    // Home does not cancel, so Escape has to choose by that flag and not just take any button in
    // the menu.
    button("Home", {740, 360}, &clicks, &menu);
    menu.setActive(false);
    frame();

    key(Key::Escape);
    EXPECT_EQ(clicks, std::vector<std::string>{"Pause"});
    menu.setActive(true);
    frame();
    EXPECT_EQ(focusedName(), "Resume") << "Escape is the keyboard's, so the focus goes into the menu";
    key(Key::Escape);
    EXPECT_EQ(clicks, (std::vector<std::string>{"Pause", "Resume"})) << "the pause button lies under the menu";
    menu.setActive(false);
    frame();
    // With the menu hidden, Resume can't keep the focus, and it goes to the first reachable
    // button.
    EXPECT_EQ(focusedName(), "Play");
    // Resume is inactive along with its menu, so hiding Pause leaves no cancelling widget at all.
    h().findByName("Pause")->setActive(false);
    key(Key::Escape);
    EXPECT_EQ(clicks.size(), 2u) << "nothing cancels";
}

}  // namespace
