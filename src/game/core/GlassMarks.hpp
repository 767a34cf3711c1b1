#pragma once
// A glass's measure of its goal: a mark at every part of the order's own denominator (whole
// litres longer), a line at the goal, and once poured the part over the goal or the gap left
// under it, marked on the glass and told beside it as a fraction ("+4/8").

#include <span>

#include "host/Math.hpp"
#include "host/Sprite.hpp"

namespace host {
class Element;
class Text;
}  // namespace host

class GlassMarks {
public:
    // Marks closer than this many pixels are drawn in a coarser part of the same denominator.
    static constexpr float kClosestMarks = 7;

    // Scene data, all in the glass's space (canvas pixels from its centre, y down).
    host::Element* marks = nullptr;  // holds the marks only: they are made again for every order
    host::Sprite mark;
    host::Element* goalLine = nullptr;
    host::Element* over = nullptr;     // stretched over the part above the goal
    host::Element* gap = nullptr;      // stretched over the part left under the goal
    host::Element* badge = nullptr;    // beside the glass, at the middle of the part it tells
    float badgeX = 0;                  // where beside it
    host::Text* difference = nullptr;  // on the badge
    host::Rect liquid;                 // the liquid's box: empty at its bottom, full litres at its top
    int litres = 1;
    float room = 0;  // how far above the rim the part over the goal may still be drawn

    // The height (y) in the glass of an amount in litres.
    float LevelOf(float amount) const;
    // The denominator the marks are drawn in for `parts`: the same, or coarser where too close.
    int MarkedParts(int parts) const;
    void MarkParts(int parts) const;
    void ShowGoal(float goal) const;
    // The glass holds the `poured` amounts where it should hold `goal`; the part is told in a
    // multiple of the marks' denominator `parts`.
    void ShowPoured(std::span<const float> poured, float goal, int parts) const;
    void HidePoured() const;
};
