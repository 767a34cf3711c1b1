#pragma once
// Base of the widgets the player works (Button, Slider, Toggle, Dropdown, InputField,
// Scrollbar): whether it takes input, keyboard focus, and a colour transition on a graphic.
// The EventSystem calls the handle* hooks; a widget overrides the ones it needs.

#include <cstdint>
#include <string_view>

#include "host/Component.hpp"
#include "host/Input.hpp"
#include "host/Math.hpp"

namespace host {

class Element;

// Which way a slider or scroll bar grows (y is down on the canvas, so "bottom to top" grows
// upward on screen).
enum class Direction { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

class Widget : public Component {
public:
    enum class Transition { None, ColorTint };
    struct Colors {
        Color normal = Color::white();
        Color pressed{0.72f, 0.72f, 0.72f, 1};
        Color selected{0.86f, 0.86f, 0.86f, 1};
        Color disabled{0.78f, 0.78f, 0.78f, 0.5f};
    };

    Widget();

    bool interactable() const { return interactable_; }
    void setInteractable(bool on) { interactable_ = on; }
    // Own flag and every canvas group above it (up to one that ignores its parents).
    bool isInteractable() const;

    // Tab and the arrows stop only at focusable widgets; pressing a non-focusable one leaves
    // the keyboard focus where it was (the rows of an open dropdown).
    bool focusable() const { return focusable_; }
    void setFocusable(bool on) { focusable_ = on; }
    // Escape presses the top-most reachable widget that cancels: a level's pause button, a
    // panel's close or back button.
    bool cancels() const { return cancels_; }
    void setCancels(bool on) { cancels_ = on; }
    // A control that leads the player on (the tutorial's next button, the cloud's attend button)
    // takes the keyboard's focus each time it comes within the keyboard's reach.
    bool focusOnAppear() const { return focusOnAppear_; }
    void setFocusOnAppear(bool on) { focusOnAppear_ = on; }
    bool isSelected() const;
    bool isPressed() const;
    void select();

    // The element's rectangle, rotation and scale included.
    virtual bool hitTest(Vec2 canvasPoint) const;

    Transition transition() const { return transition_; }
    void setTransition(Transition transition) { transition_ = transition; }
    const Colors& colors() const { return colors_; }
    void setColors(const Colors& colors) { colors_ = colors; }
    // The element whose Graphic the transition tints; null (the default) is the widget's own.
    void setTransitionTarget(Element* element);
    Element* transitionTarget() const;

    // Tells widgets apart for the EventSystem's safe references, also after one is freed.
    std::uint64_t serial() const { return serial_; }

protected:
    friend class EventSystem;

    virtual void handlePointerDown(Vec2 /*canvasPoint*/) {}
    virtual void handleDrag(Vec2 /*canvasPoint*/) {}
    virtual void handlePointerUp(Vec2 /*canvasPoint*/) {}
    // Pressed and released on this widget.
    virtual void handleClick() {}
    // Enter or Space while focused (and not taken by handleKey).
    virtual void handleSubmit() {}
    // A key while focused; true when the widget used it, so it does not move the focus.
    virtual bool handleKey(Key /*key*/, bool /*shift*/) { return false; }
    virtual void handleText(std::string_view /*utf8*/) {}
    virtual void handleSelect() {}
    virtual void handleDeselect() {}
    // A field being edited keeps its focused look also when the pointer focused it.
    virtual bool alwaysShowsSelection() const { return false; }

    void refreshTransition();

    // Where a canvas point lies along this element's rectangle: 0 at the start of the
    // direction, 1 at its end (not clamped).
    float fractionAlong(Vec2 canvasPoint, Direction direction) const;
    // Lays `part` over the span [from, from + length] (fractions along the direction) of this
    // element's rectangle, resizing it along the axis. `part` must share this element's scale.
    void placeSpan(Element& part, Direction direction, float from, float length) const;
    // Puts the pivot of `part` at fraction `at` along the direction, keeping the other axis.
    void placePoint(Element& part, Direction direction, float at) const;
    static bool isHorizontal(Direction direction) {
        return direction == Direction::LeftToRight || direction == Direction::RightToLeft;
    }
    // +1 for the arrow that points the way the value grows, -1 for the opposite arrow, 0 for any
    // other key; an upright widget also grows with → and shrinks with ←.
    static int keyStepSign(Key key, Direction direction);
    // A stored element reference, null once that element is gone.
    Element* elementFromId(std::uint64_t id) const;

private:
    inline static std::uint64_t nextSerial_ = 0;
    std::uint64_t serial_;
    std::uint64_t transitionTarget_ = 0;
    Colors colors_;
    Transition transition_ = Transition::ColorTint;
    bool interactable_ = true;
    bool focusable_ = true;
    bool cancels_ = false;
    bool focusOnAppear_ = false;
};

}  // namespace host
