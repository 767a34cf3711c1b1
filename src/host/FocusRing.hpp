#pragma once
// The ring drawn around the widget that has the keyboard focus, over everything else: a dark band
// outside a bright one, so it shows on the dimmed flags, on the customers and on any colour the
// game paints (the focused look's slight darkening alone does not).

#include "host/Math.hpp"

namespace host {

class DrawList;
class Element;

class FocusRing {
public:
    // Canvas pixels, whatever the element's scale.
    static constexpr float kGap = 3;
    static constexpr float kInnerWidth = 5;
    static constexpr float kOuterWidth = 3;
    static constexpr Color kInner{1.0f, 0.85f, 0.0f, 1};    // #FFD900
    static constexpr Color kOuter{0.08f, 0.05f, 0.12f, 1};  // near black

    // Adds the ring's bands (four rectangles each, marked focusRing) around the element's rectangle.
    static void draw(DrawList& list, const Element& element);
};

}  // namespace host
