// Keyboard focus: Tab order, arrows, activation, the focused look, and focus that outlives
// its widget.

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "UiFixture.hpp"
#include "host/CanvasGroup.hpp"
#include "host/Dropdown.hpp"
#include "host/InputField.hpp"
#include "host/Slider.hpp"
#include "host/Text.hpp"
#include "host/Toggle.hpp"

namespace {

using host::Element;
using host::Key;
using host::Vec2;

class FocusTest : public uitest::UiFixture {
protected:
    std::string focusedName() {
        host::Widget* w = events().selected();
        return w ? w->element().name() : std::string{};
    }
    std::vector<std::string> tabs(int count, bool shift = false) {
        std::vector<std::string> out;
        for (int i = 0; i < count; ++i) {
            key(Key::Tab, shift);
            out.push_back(focusedName());
        }
        return out;
    }
};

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
    b.setInteractable(true);
    EXPECT_EQ(tabs(1), std::vector<std::string>{"B"});
    h().findByName("Veil")->setActive(false);
    a.select();
    EXPECT_EQ(tabs(4), (std::vector<std::string>{"B", "E", "F", "G"}));
}

TEST_F(FocusTest, ArrowsMoveTheFocusUnlessTheFocusedWidgetUsesThem) {
    auto& left = button("Left", {400, 200}, nullptr);
    button("Right", {700, 200}, nullptr);
    Element& sliderElement = box("Slider", {550, 400}, {300, 30});
    auto& slider = sliderElement.add<host::Slider>();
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
    key(Key::Left);
    EXPECT_EQ(slider.value(), 25);
    EXPECT_EQ(focusedName(), "Slider");

    key(Key::Down);
    EXPECT_EQ(focusedName(), "Field");
    key(Key::Left);
    key(Key::Right);
    EXPECT_EQ(focusedName(), "Field") << "left and right belong to the text";
    key(Key::Up);
    EXPECT_EQ(focusedName(), "Slider");

    level.select();
    key(Key::Up);
    key(Key::Up);
    key(Key::Down);
    EXPECT_EQ(level.value(), 1);
    EXPECT_EQ(focusedName(), "Level");
    key(Key::Left);
    EXPECT_EQ(focusedName(), "Slider") << "a vertical slider leaves left and right to the focus";
}

TEST_F(FocusTest, EnterAndSpaceActivateTheFocusedWidget) {
    std::vector<std::string> clicks;
    auto& ok = button("Ok", {200, 100}, &clicks);
    Element& toggleElement = box("Toggle", {400, 100}, {40, 40});
    auto& toggle = toggleElement.add<host::Toggle>();
    Element& mark = box("Mark", {400, 100}, {30, 30}, &toggleElement);
    mark.add<host::Image>();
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
    ok.setInteractable(false);
    key(Key::Enter);
    EXPECT_EQ(clicks.size(), 2u) << "a focused widget that is not interactable does nothing";

    toggle.select();
    key(Key::Space);
    EXPECT_TRUE(toggle.isOn());
    EXPECT_TRUE(mark.activeSelf());
    key(Key::Enter);
    EXPECT_EQ(flips, (std::vector<bool>{true, false}));

    dropdown.select();
    key(Key::Enter);
    ASSERT_TRUE(dropdown.isExpanded());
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
    EXPECT_EQ(focusedName(), "Toggle");
}

TEST_F(FocusTest, FocusedLookComesFromTheKeyboardNotThePointer) {
    auto& ok = button("Ok", {200, 100}, nullptr);
    button("Other", {500, 100}, nullptr);
    frame();
    const auto colorOf = [&] { return drawnItemOf(ok.element())->color; };
    const host::Widget::Colors colors;

    press({200, 100});
    EXPECT_EQ(colorOf(), colors.pressed);
    release({200, 100});
    EXPECT_EQ(focusedName(), "Ok");
    EXPECT_EQ(colorOf(), colors.normal) << "a tap leaves no focus mark behind";
    key(Key::Tab);
    key(Key::Tab, true);
    EXPECT_EQ(focusedName(), "Ok");
    EXPECT_EQ(colorOf(), colors.selected);
    ok.setInteractable(false);
    frame();
    EXPECT_EQ(colorOf(), colors.disabled);
}

TEST_F(FocusTest, FocusOnAWidgetThatGoesAwayIsDroppedSafely) {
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
    key(Key::Backspace);
    EXPECT_EQ(events().selected(), nullptr);
    EXPECT_EQ(tabs(1), std::vector<std::string>{"First"});

    // Hidden while focused: the focus does not come back with it.
    first.element().setActive(false);
    frame();
    EXPECT_EQ(events().selected(), nullptr);
    first.element().setActive(true);
    frame();
    EXPECT_EQ(events().selected(), nullptr);

    // Destroyed while held down: the release finds nothing to click.
    auto& doomed = button("Doomed", {200, 400}, &clicks);
    frame();
    press({200, 400});
    doomed.element().destroy();
    release({200, 400});
    EXPECT_TRUE(clicks.empty());
    key(Key::Tab, true);
    EXPECT_EQ(focusedName(), "Last");
    key(Key::Enter);
    EXPECT_EQ(clicks, std::vector<std::string>{"Last"});
}

}  // namespace
