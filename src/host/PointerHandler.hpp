#pragma once
// Lets a component that is not a widget hear presses on its element (a button that grows
// while held, a click sound). Mix it into the component:
//
//   class ButtonScale : public host::Component, public host::PointerHandler { ... };
//
// The element that receives a press is the nearest one, from the element hit upward, that
// has a widget or a pointer handler. Every handler on it hears the press, and the release
// of that press wherever the pointer is let go — also when its widget is not interactable,
// so a handler checks that itself when it matters.

namespace host {

class PointerHandler {
public:
    virtual void onPointerDown() {}
    virtual void onPointerUp() {}

protected:
    PointerHandler() = default;
    PointerHandler(const PointerHandler&) = default;
    PointerHandler& operator=(const PointerHandler&) = default;
    virtual ~PointerHandler() = default;
};

}  // namespace host
