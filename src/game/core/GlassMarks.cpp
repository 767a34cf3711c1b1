/*
 * Turns amounts in litres into heights inside the liquid's box and moves, sizes or hides the
 * glass's elements to match. Marks, goal line and poured difference all go through LevelOf, so
 * they line up with each other. ShowPoured compares whole parts instead of floats and hides the
 * previous result first. Elements left null are skipped.
 */
#include "game/core/GlassMarks.hpp"

#include <algorithm>
#include <string>
#include <vector>

#include "game/core/Fractions.hpp"
#include "host/Element.hpp"
#include "host/Layout.hpp"
#include "host/Text.hpp"

namespace {

// Stretches `e` over the glass's width between two heights.
void spanBetween(host::Element* e, const host::Rect& liquid, float top, float bottom) {
    if (!e) return;
    e->setLocalPosition({liquid.x + liquid.w / 2, (top + bottom) / 2});
    e->setSize({liquid.w, bottom - top});
    e->setActive(true);
}

void hide(host::Element* e) {
    if (e) e->setActive(false);
}

}  // namespace

// y grows downward, so 0 litres gives the box's bottom and `litres` its top: with y 0, height 200
// and 2 litres, 1 litre lands at 100. Larger amounts go above the rim unclamped.
float GlassMarks::LevelOf(float amount) const {
    return liquid.y + liquid.h - amount / static_cast<float>(std::max(litres, 1)) * liquid.h;
}

// Divides by the smallest prime factor until the marks are far enough apart, so every mark kept is
// also a mark of the finer scale. With height 140 and 1 litre, 24 parts lie 5.8 pixels apart, so
// 12 are drawn, 11.7 apart.
int GlassMarks::MarkedParts(int parts) const {
    parts = std::max(parts, 1);
    while (parts > 1 && liquid.h / static_cast<float>(parts * std::max(litres, 1)) < kClosestMarks) {
        int prime = 2;
        while (parts % prime != 0) ++prime;
        parts /= prime;
    }
    return parts;
}

void GlassMarks::MarkParts(int parts) const {
    if (!marks) return;
    for (std::size_t i = 0; i < marks->childCount(); ++i) marks->child(i).destroy();
    parts = MarkedParts(parts);
    const int count = parts * std::max(litres, 1);
    // The rim needs no mark of its own.
    for (int k = 1; k < count; ++k) {
        // With 4 parts and 2 litres, k runs from 1 to 7 and only k = 4 is a whole litre.
        const bool whole = k % parts == 0;
        const float width = liquid.w * (whole ? 0.6f : 0.3f);
        const float y = LevelOf(static_cast<float>(k) / static_cast<float>(parts));
        host::Element& line = host::layout::place(*marks, "Mark" + std::to_string(k), {liquid.x + width / 2, y},
                                                  {width, whole ? 6.0f : 4.0f});
        host::layout::picture(line, "", host::layout::Fit::Stretch).setSprite(mark);
    }
}

void GlassMarks::ShowGoal(float goal) const {
    if (!goalLine) return;
    const bool fits = goal > 0 && goal <= static_cast<float>(litres);
    goalLine->setActive(fits);
    if (fits) goalLine->setLocalPosition({liquid.x + liquid.w / 2, LevelOf(goal)});
}

void GlassMarks::ShowPoured(std::span<const float> poured, float goal, int markParts) const {
    HidePoured();
    // Counted in parts that write every amount whole, so the difference is exact.
    std::vector<float> amounts(poured.begin(), poured.end());
    amounts.push_back(goal);
    const int parts = Fractions::CommonDenominator(amounts, markParts);
    int pouredParts = 0;
    for (const float amount : poured) pouredParts += Fractions::PartsIn(amount, parts);
    const int goalParts = Fractions::PartsIn(goal, parts);
    // Positive is over the goal: 2 and 3 quarters poured for a goal of 4 quarters leave 1.
    const int left = pouredParts - goalParts;
    if (left == 0) return;
    const float goalAt = LevelOf(static_cast<float>(goalParts) / static_cast<float>(parts));
    const float pouredAt = LevelOf(static_cast<float>(pouredParts) / static_cast<float>(parts));
    // What is over the goal may reach past the rim, as far as there is room to draw it.
    const float highest = liquid.y - room;
    // The smaller y is the higher one, so max stops the drawing at the limit; the text still tells
    // the full difference.
    const float top = left > 0 ? std::max(pouredAt, highest) : goalAt;
    const float bottom = left > 0 ? goalAt : pouredAt;
    spanBetween(left > 0 ? over : gap, liquid, top, bottom);
    if (badge) {
        const float middle = (top + bottom) / 2;
        badge->setLocalPosition({badgeX, middle});
        badge->setActive(true);
    }
    if (difference) difference->setText(Fractions::SignedText(left, parts));
}

void GlassMarks::HidePoured() const {
    hide(over);
    hide(gap);
    hide(badge);
}
