/*
 * Collects input events between frames and derives the key and pointer states from them. push()
 * only queues, so the queries show nothing new until beginFrame() takes the queue, applies it in
 * order and returns the same events to its caller. What was pressed or released stays readable
 * until the next beginFrame(), so that call belongs once in a frame, before the states are read.
 */
#pragma once
// Input as the backends deliver it: a queue of events for the frame and the keys' states.

#include <string>
#include <unordered_set>
#include <vector>

#include "host/Math.hpp"

namespace host {

enum class Key { Unknown, Up, Down, Left, Right, Tab, Enter, Space, Escape, Backspace, Delete, Home, End, F1, F11 };

struct InputEvent {
    enum class Kind { PointerDown, PointerUp, PointerMove, Text, KeyDown, KeyUp };
    Kind kind = Kind::PointerMove;
    Vec2 position;  // canvas pixels, for pointer events
    Key key = Key::Unknown;
    bool shift = false;
    std::string text;  // UTF-8, for text events
};

class Input {
public:
    void push(InputEvent event) { queued_.push_back(std::move(event)); }

    bool keyHeld(Key key) const { return held_.contains(key); }
    bool keyPressedThisFrame(Key key) const { return pressed_.contains(key); }
    bool keyReleasedThisFrame(Key key) const { return released_.contains(key); }
    Vec2 pointerPosition() const { return pointer_; }
    bool pointerHeld() const { return pointerHeld_; }

    // Takes this frame's events and updates the key states from them.
    std::vector<InputEvent> beginFrame() {
        pressed_.clear();
        released_.clear();
        std::vector<InputEvent> events;
        // The swap leaves the queue empty, so an event is handed out in one frame only.
        events.swap(queued_);
        for (const auto& e : events) {
            switch (e.kind) {
                case InputEvent::Kind::KeyDown:
                    // insert() reports true only for a key not held yet, so a repeated KeyDown is
                    // no new press, though its event is still returned.
                    if (held_.insert(e.key).second) pressed_.insert(e.key);
                    break;
                case InputEvent::Kind::KeyUp:
                    held_.erase(e.key);
                    // A key that goes down and up within one frame counts as both pressed and
                    // released, but not as held.
                    released_.insert(e.key);
                    break;
                case InputEvent::Kind::PointerDown:
                    pointerHeld_ = true;
                    pointer_ = e.position;
                    break;
                case InputEvent::Kind::PointerUp:
                    pointerHeld_ = false;
                    pointer_ = e.position;
                    break;
                case InputEvent::Kind::PointerMove: pointer_ = e.position; break;
                case InputEvent::Kind::Text: break;
            }
        }
        return events;
    }

private:
    std::vector<InputEvent> queued_;
    std::unordered_set<Key> held_, pressed_, released_;
    Vec2 pointer_;
    bool pointerHeld_ = false;
};

}  // namespace host
