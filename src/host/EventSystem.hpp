#pragma once
// Hands the frame's input to the widgets. The pointer goes to the top-most widget under it
// (later in the draw order is on top); keys and text go to the focused ("selected") widget,
// and Tab / Shift+Tab / the arrows move the focus among the widgets the pointer could reach.
//
// Hit testing: an element stops the pointer when it has an enabled widget or a Graphic that
// is a raycast target under the point, unless a canvas group above it does not block
// raycasts. From the element hit, the press goes to the nearest element upward with a widget
// or a PointerHandler. A widget there that is not interactable takes the press and does
// nothing: the pointer never falls through to what lies beneath.

#include <cstdint>
#include <string>
#include <unordered_set>
#include <vector>

#include "host/Input.hpp"
#include "host/Math.hpp"

namespace host {

class Element;
class Host;
class Widget;

class EventSystem {
public:
    // Called by the host at the start of each frame with that frame's events.
    void process(Host& host, std::vector<InputEvent> events);
    // The host tells it of every widget made and destroyed, so the per-frame look refresh
    // needs no walk of the whole tree.
    void track(Widget& widget) { widgets_.insert(&widget); }
    void untrack(Widget& widget) { widgets_.erase(&widget); }

    // Null when nothing has the focus, or when the focused widget has gone inactive or away.
    Widget* selected() const;
    // Moves the focus (null clears it); the old widget hears handleDeselect, the new one
    // handleSelect. Focus set from code or the keyboard shows the focused look.
    void select(Widget* widget);
    // The widget being held down by the pointer, if it is still there.
    Widget* pressed() const;
    // Whether the focus came from the keyboard or code (so the focused widget shows it)
    // rather than a press of the pointer.
    bool focusVisible() const { return focusVisible_; }
    // The focused widget when it shows its focus (the ring is drawn around it), else null.
    Widget* showsFocus() const;
    // Whether the player last used the keyboard rather than the pointer: then a focus lost to a
    // screen change or a panel moves on to the first control the keyboard can reach.
    bool keyboardInUse() const { return keyboardInUse_; }

    // The top-most element that stops the pointer at a canvas point, if any.
    Element* raycast(Host& host, Vec2 canvasPoint);
    // The interactable widget a press at the point would reach, if any.
    Widget* widgetAt(Host& host, Vec2 canvasPoint);

private:
    std::unordered_set<Widget*> widgets_;

    struct Ref {
        std::uint64_t element = 0;
        std::uint64_t serial = 0;
    };

    Widget* resolve(const Ref& ref) const;
    static Ref refOf(const Widget* widget);
    void setSelected(Widget* widget, bool visible);
    Element* receiverAt(Vec2 canvasPoint);
    Widget* interactableWidgetAt(Vec2 canvasPoint);
    void pointerDown(Vec2 p);
    void pointerMove(Vec2 p);
    void pointerUp(Vec2 p);
    void keyDown(Key key, bool shift);
    void text(const std::string& utf8);
    std::vector<Widget*> allWidgets() const;
    bool reachable(Widget& widget);
    void moveFocusInOrder(bool backward);
    void moveFocusToward(Vec2 direction);
    void keepKeyboardFocus();
    void cancel();

    Host* host_ = nullptr;
    mutable Ref selected_;
    Ref pressed_;
    std::uint64_t pressedElement_ = 0;  // the receiver of the press, for its pointer handlers
    bool focusVisible_ = false;
    bool keyboardInUse_ = false;
    std::vector<Ref> leading_;  // the focus-on-appear widgets the keyboard reached last frame
};

}  // namespace host
