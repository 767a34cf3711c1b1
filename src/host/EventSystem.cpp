/*
 * Turns a frame's input into calls on widgets and pointer handlers, and keeps the keyboard focus.
 * Pointer events go to what is drawn topmost at the point, while keys go to the focused widget
 * first and move the focus if it declines them. The focus and the press are held as an element id
 * plus a widget serial and looked up again at each use, because almost any hook may disable or
 * destroy widgets. process() and the public hit tests set host_, which the private steps rely on.
 */
#include "host/EventSystem.hpp"

#include <algorithm>
#include <functional>

#include "host/CanvasGroup.hpp"
#include "host/Element.hpp"
#include "host/Graphic.hpp"
#include "host/Host.hpp"
#include "host/PointerHandler.hpp"
#include "host/Widget.hpp"

namespace host {

namespace {

// Every active element in draw order: the scene, then the survivors drawn over it.
void walkDrawOrder(Host& host, const std::function<void(Element&)>& visit) {
    // A std::function rather than auto, so that the lambda can call itself. A parent is visited
    // before its children, so whatever is visited last lies on top, and an inactive element cuts
    // off its whole subtree.
    const std::function<void(Element&)> walk = [&](Element& e) {
        if (!e.activeInHierarchy()) return;
        visit(e);
        for (std::size_t i = 0; i < e.childCount(); ++i) walk(e.child(i));
    };
    for (Element* root : {&host.sceneRoot(), &host.survivorRoot()})
        for (std::size_t i = 0; i < root->childCount(); ++i) walk(root->child(i));
}

// With several widgets on one element, only the first enabled one can receive the pointer.
Widget* firstWidget(const Element& e) {
    for (std::size_t i = 0; i < e.componentCount(); ++i)
        if (auto* w = dynamic_cast<Widget*>(&e.component(i)); w && w->isActiveAndEnabled()) return w;
    return nullptr;
}

std::vector<PointerHandler*> handlersOn(const Element& e) {
    std::vector<PointerHandler*> out;
    for (std::size_t i = 0; i < e.componentCount(); ++i) {
        Component& c = e.component(i);
        if (auto* h = dynamic_cast<PointerHandler*>(&c); h && c.isActiveAndEnabled()) out.push_back(h);
    }
    return out;
}

// A widget decides by its own hit test, whereas a graphic covers its rectangle and only if it is a
// raycast target. One hit is enough, but a CanvasGroup can still let the pointer through.
bool stopsPointer(const Element& e, Vec2 p) {
    bool hit = false;
    for (std::size_t i = 0; i < e.componentCount() && !hit; ++i) {
        Component& c = e.component(i);
        if (!c.isActiveAndEnabled()) continue;
        if (auto* w = dynamic_cast<Widget*>(&c))
            hit = w->hitTest(p);
        else if (auto* g = dynamic_cast<Graphic*>(&c); g && g->raycastTarget())
            hit = e.containsWorldPoint(p);
    }
    return hit && CanvasGroup::allowsRaycasts(e);
}

// The rectangle's centre, not the pivot: with pivot (0, 0) and size 100 by 40 it is the local
// point (50, 20), while the pivot would be a corner.
Vec2 centerOf(const Element& e) { return e.worldMatrix().apply(e.localRect().center()); }

}  // namespace

// ---- references ---------------------------------------------------------------------------

EventSystem::Ref EventSystem::refOf(const Widget* widget) {
    // The serial tells apart several widgets on one element.
    return widget ? Ref{widget->element().id(), widget->serial()} : Ref{};
}

Widget* EventSystem::resolve(const Ref& ref) const {
    // Element id 0 stands for no reference, and before a host is known nothing can be found.
    if (ref.element == 0 || !host_) return nullptr;
    Element* e = host_->elementById(ref.element);
    if (!e) return nullptr;
    for (std::size_t i = 0; i < e->componentCount(); ++i)
        if (auto* w = dynamic_cast<Widget*>(&e->component(i)); w && w->serial() == ref.serial)
            return w->isActiveAndEnabled() ? w : nullptr;
    return nullptr;
}

// A query that may also write: without the reset, a widget disabled and enabled again would get
// the focus back with no handleSelect() call.
Widget* EventSystem::selected() const {
    Widget* w = resolve(selected_);
    if (!w) selected_ = {};  // gone or inactive: the focus is lost for good
    return w;
}

Widget* EventSystem::showsFocus() const {
    Widget* w = selected();
    // Focus gained by a press is kept but not shown, unless the widget asks to show it in any
    // case.
    return w && (focusVisible_ || w->alwaysShowsSelection()) ? w : nullptr;
}

Widget* EventSystem::pressed() const { return resolve(pressed_); }

void EventSystem::select(Widget* widget) { setSelected(widget, widget != nullptr); }

void EventSystem::setSelected(Widget* widget, bool visible) {
    if (widget) {
        if (!widget->isActiveAndEnabled()) return;
        host_ = &widget->host();
    }
    // Set before the early return, so that choosing the already focused widget by keyboard or by
    // code makes its focus visible.
    focusVisible_ = visible;
    Widget* old = selected();
    if (old == widget) return;
    // Stored before the hooks run, so a deselect hook that asks for the selection already sees the
    // new one.
    selected_ = refOf(widget);
    // The old widget's deselect hook may move the focus again; then that choice stands.
    if (old) old->handleDeselect();
    if (widget && selected() == widget) widget->handleSelect();
}

// ---- hit testing --------------------------------------------------------------------------

Element* EventSystem::raycast(Host& host, Vec2 canvasPoint) {
    host_ = &host;
    // Each later hit replaces the earlier one, which leaves the element drawn last.
    Element* top = nullptr;
    walkDrawOrder(host, [&](Element& e) {
        if (stopsPointer(e, canvasPoint)) top = &e;
    });
    return top;
}

// Climbs from the topmost hit to the nearest ancestor that reacts, so a press on a label inside a
// button reaches the button. A graphic with no such ancestor still blocks what lies under it, and
// the result is null.
Element* EventSystem::receiverAt(Vec2 p) {
    for (Element* e = raycast(*host_, p); e; e = e->parent())
        if (firstWidget(*e) || !handlersOn(*e).empty()) return e;
    return nullptr;
}

// A widget that isn't interactable still absorbs the pointer: the result is null rather than a
// widget further up or below.
Widget* EventSystem::interactableWidgetAt(Vec2 p) {
    Element* receiver = receiverAt(p);
    Widget* w = receiver ? firstWidget(*receiver) : nullptr;
    return w && w->isInteractable() ? w : nullptr;
}

Widget* EventSystem::widgetAt(Host& host, Vec2 canvasPoint) {
    host_ = &host;
    return interactableWidgetAt(canvasPoint);
}

// ---- the frame ----------------------------------------------------------------------------

void EventSystem::process(Host& host, std::vector<InputEvent> events) {
    host_ = &host;
    for (const InputEvent& e : events) {
        switch (e.kind) {
            case InputEvent::Kind::PointerDown: pointerDown(e.position); break;
            case InputEvent::Kind::PointerMove: pointerMove(e.position); break;
            case InputEvent::Kind::PointerUp: pointerUp(e.position); break;
            case InputEvent::Kind::KeyDown: keyDown(e.key, e.shift); break;
            case InputEvent::Kind::Text: text(e.text); break;
            case InputEvent::Kind::KeyUp: break;
        }
    }
    selected();  // drops a focus whose widget went away
    // Runs only after a key was used, so a player with a pointer doesn't see the focus jump to
    // controls by itself.
    if (keyboardInUse_) keepKeyboardFocus();
    // Comes after all input and focus changes, so transitions start from the frame's final state.
    for (Widget* w : widgets_)
        if (w->isActiveAndEnabled()) w->refreshTransition();
}

void EventSystem::pointerDown(Vec2 p) {
    keyboardInUse_ = false;
    // Found before any hook runs. The focus changes next, then the press is recorded, and only
    // then are the widget and the handlers told.
    Element* receiver = receiverAt(p);
    Widget* widget = receiver ? firstWidget(*receiver) : nullptr;
    Widget* target = widget && widget->isInteractable() ? widget : nullptr;
    // Pressing a non-focusable widget (a row of an open list) leaves the focus where it was.
    if (!target)
        setSelected(nullptr, false);
    else if (target->focusable())
        setSelected(target, false);
    // Deselect hooks run callbacks that may have changed the scene since the hit test.
    if (target && (resolve(refOf(target)) != target || !target->isInteractable())) target = nullptr;
    pressed_ = refOf(target);
    // Kept apart from the widget because handlers may sit on an element with no widget, or with
    // one that isn't interactable.
    pressedElement_ = receiver ? receiver->id() : 0;
    if (target) target->handlePointerDown(p);
    // The calls before this may have deactivated or destroyed the element; a destroyed one can
    // still be read, as it stays until the end of the frame step.
    if (receiver && receiver->activeInHierarchy())
        for (PointerHandler* h : handlersOn(*receiver)) h->onPointerDown();
}

void EventSystem::pointerMove(Vec2 p) {
    // A drag follows the widget that was pressed, even when the pointer has left it.
    if (Widget* w = pressed(); w && w->isInteractable()) w->handleDrag(p);
}

void EventSystem::pointerUp(Vec2 p) {
    Widget* widget = pressed();
    Element* receiver = pressedElement_ ? host_->elementById(pressedElement_) : nullptr;
    const Ref released = pressed_;
    // Cleared before the hooks, so that pressed() no longer reports the widget while they run; the
    // copy above serves the click test.
    pressed_ = {};
    pressedElement_ = 0;
    // Looked up before handlePointerUp(), whose effects on the scene must not change what the
    // release was over.
    Widget* under = interactableWidgetAt(p);
    if (widget) widget->handlePointerUp(p);
    if (receiver && receiver->activeInHierarchy())
        for (PointerHandler* h : handlersOn(*receiver)) h->onPointerUp();
    // A click needs the press and the release on the same widget, still active and interactable
    // after the hooks. Pressing A and releasing over B gives A its pointer up and neither of them
    // a click.
    if (widget && under == widget && resolve(released) == widget && widget->isInteractable()) widget->handleClick();
}

void EventSystem::keyDown(Key key, bool shift) {
    keyboardInUse_ = true;
    Widget* focused = selected();
    // The focused widget can keep a key for itself by returning true, as an open dropdown does
    // with the arrows.
    if (focused && focused->isInteractable() && focused->handleKey(key, shift)) return;
    switch (key) {
        case Key::Escape: cancel(); break;
        case Key::Tab: moveFocusInOrder(shift); break;
        case Key::Up: moveFocusToward({0, -1}); break;
        case Key::Down: moveFocusToward({0, 1}); break;
        case Key::Left: moveFocusToward({-1, 0}); break;
        case Key::Right: moveFocusToward({1, 0}); break;
        case Key::Enter:
        case Key::Space:
            // handleKey() may have moved the focus or disabled the widget even though it returned
            // false, so both are checked again.
            if (focused && selected() == focused && focused->isInteractable()) focused->handleSubmit();
            break;
        default: break;
    }
}

void EventSystem::text(const std::string& utf8) {
    if (Widget* focused = selected(); focused && focused->isInteractable()) focused->handleText(utf8);
}

// ---- keyboard focus -----------------------------------------------------------------------

std::vector<Widget*> EventSystem::allWidgets() const {
    std::vector<Widget*> out;
    walkDrawOrder(*host_, [&](Element& e) {
        for (std::size_t i = 0; i < e.componentCount(); ++i)
            if (auto* w = dynamic_cast<Widget*>(&e.component(i)); w && w->isActiveAndEnabled()) out.push_back(w);
    });
    return out;
}

// The keyboard goes where the pointer could: not to a widget under a veil or an open list.
bool EventSystem::reachable(Widget& widget) {
    // Only the centre is probed, so a widget covered there is out of reach even if its edges show.
    // The probe walks the whole scene, which is why the cheap tests come first.
    return widget.focusable() && widget.isInteractable() && interactableWidgetAt(centerOf(widget.element())) == &widget;
}

void EventSystem::moveFocusInOrder(bool backward) {
    const std::vector<Widget*> widgets = allWidgets();
    if (widgets.empty()) return;
    const auto n = static_cast<std::ptrdiff_t>(widgets.size());
    // With no focus, these starts make the first step land on 0 going forward and on n - 1 going
    // backward.
    std::ptrdiff_t at = backward ? n : -1;
    if (Widget* current = selected())
        for (std::ptrdiff_t i = 0; i < n; ++i)
            if (widgets[static_cast<std::size_t>(i)] == current) at = i;
    for (std::ptrdiff_t step = 1; step <= n; ++step) {
        // The remainder of a negative number is negative in C++, hence the added n: with n = 4,
        // stepping back from 0 gives -1, then 3. The nth step comes back to the current widget, so
        // a lone reachable one keeps the focus.
        const std::ptrdiff_t i = ((at + (backward ? -step : step)) % n + n) % n;
        Widget* candidate = widgets[static_cast<std::size_t>(i)];
        if (reachable(*candidate)) {
            setSelected(candidate, true);
            return;
        }
    }
}

// A control that leads on takes the focus as it comes within reach; a screen change or a panel
// over the focused widget leaves the keyboard on the first control it can reach; while nothing
// is reachable yet (a panel fading in), the old focus waits.
void EventSystem::keepKeyboardFocus() {
    const std::vector<Widget*> widgets = allWidgets();
    std::vector<Ref> leading;
    Widget* appeared = nullptr;
    for (Widget* w : widgets) {
        if (!w->focusOnAppear() || !reachable(*w)) continue;
        const Ref ref = refOf(w);
        const bool before = std::any_of(leading_.begin(), leading_.end(), [&ref](const Ref& r) {
            return r.element == ref.element && r.serial == ref.serial;
        });
        // If several appear at once, the first in draw order wins; the others are remembered too,
        // so they don't take the focus on the next frame.
        if (!before && !appeared) appeared = w;
        leading.push_back(ref);
    }
    // Holds only what is reachable now, so a control that was covered and comes free again counts
    // as new. It isn't updated while the pointer is in use, so a control that appeared then takes
    // the focus once a key is pressed.
    leading_ = std::move(leading);
    if (appeared) {
        setSelected(appeared, true);
        return;
    }
    Widget* current = selected();
    if (current && reachable(*current)) return;
    for (Widget* candidate : widgets)
        if (reachable(*candidate)) {
            setSelected(candidate, true);
            return;
        }
}

void EventSystem::cancel() {
    const std::vector<Widget*> widgets = allWidgets();
    // Searches from the top of the draw order down, so Escape acts on the uppermost cancelling
    // widget within reach, as if it had been submitted.
    for (auto it = widgets.rbegin(); it != widgets.rend(); ++it)
        if ((*it)->cancels() && reachable(**it)) {
            (*it)->handleSubmit();
            return;
        }
}

void EventSystem::moveFocusToward(Vec2 direction) {
    Widget* current = selected();
    Widget* best = nullptr;
    float bestScore = 0;
    const Vec2 from = current ? centerOf(current->element()) : Vec2{};
    for (Widget* candidate : allWidgets()) {
        if (candidate == current || !reachable(*candidate)) continue;
        if (!current) {  // nothing focused yet: the first widget in order
            best = candidate;
            break;
        }
        const Vec2 v = centerOf(candidate->element()) - from;
        // The part of the offset that lies along the direction; zero or less means the candidate
        // is beside or behind, and it is passed over.
        const float along = v.x * direction.x + v.y * direction.y;
        const float distance2 = v.x * v.x + v.y * v.y;
        if (along <= 0 || distance2 == 0) continue;
        // Favours widgets straight ahead and near, as a player reading the screen expects.
        const float score = along / distance2;
        // Going right, a widget at offset (100, 0) scores 100 / 10000 = 0.01 and beats a nearer
        // one at (60, 60), with 60 / 7200, about 0.0083. On a tie the earlier one in draw order
        // stays.
        if (score > bestScore) {
            bestScore = score;
            best = candidate;
        }
    }
    // With nothing in that direction the focus stays put; unlike Tab, the arrows don't wrap
    // around.
    if (best) setSelected(best, true);
}

}  // namespace host
