/*
 * Builds a glass as a small tree of elements and returns bare pointers into it, so the result is
 * usable only while those elements exist. The back goes in first, then the flavour layers, the
 * measure, and last the bands and badge, so that later pieces draw over earlier ones. Layers start
 * empty, bands and badge inactive; whoever holds the result fills and shows them.
 */
#include "scenes/parts/GlassPicture.hpp"

#include <string>
#include <utility>

#include "host/Element.hpp"
#include "host/Host.hpp"
#include "host/Image.hpp"
#include "host/Resources.hpp"
#include "host/Text.hpp"
#include "scenes/parts/ScreenParts.hpp"

using namespace ScreenParts;

GlassPicture GlassPicture::Build(host::Element& parent, std::string name, host::Vec2 at, int litres, int flavours,
                                 Over over) {
    GlassPicture parts;
    const float height = HeightOf(litres);
    host::Element& glass = place(parent, std::move(name), at, {kWidth, height});
    parts.glass = &glass;
    picture(place(glass, "Back", {0, 0}, {kWidth, height}), "glass_" + std::to_string(litres) + "l", Fit::Stretch);

    // Inset 10 at each side, 16 under the rim and 4 above the base, as y grows downwards: one
    // litre gives a height of 200 and liquid from -84 to 96.
    const host::Rect liquid{-50, 6 - (height - 20) / 2, 100, height - 20};
    parts.layers.resize(static_cast<std::size_t>(flavours));
    // Backwards, so flavour 0 is added last and lies in front; the vector is still indexed by
    // flavour. `flavours` must not exceed the entries of kFlavourNames.
    for (int f = flavours - 1; f >= 0; --f) {
        const std::string flavour = kFlavourNames[static_cast<std::size_t>(f)];
        auto& layer = picture(place(glass, "Layer" + std::to_string(f), liquid.center(), {liquid.w, liquid.h}),
                              "layer_" + flavour, Fit::Stretch);
        layer.setFillMethod(host::FillMethod::Vertical);
        layer.setFillOrigin(0);
        layer.setFillAmount(0);
        parts.layers[static_cast<std::size_t>(f)] = &layer;
    }

    GlassMarks& marks = parts.marks;
    marks.liquid = liquid;
    marks.litres = litres;
    marks.room = over.room;
    marks.mark = parent.host().resources().sprite("glass_mark");
    // Spans the glass, so the marks and the goal line are placed in the glass's own space.
    host::Element& measure = place(glass, "Measure", {0, 0}, {kWidth, height});
    parts.measure = &measure;
    marks.marks = &place(measure, "Marks", {0, 0}, {kWidth, height});
    marks.goalLine = &place(measure, "GoalLine", {0, 0}, {liquid.w + 24, 14});
    picture(*marks.goalLine, "goal_line", Fit::Stretch);

    // Each pair carries the address of a field in `parts.marks`, so the band made here lands in
    // the returned struct. Bands start with no height.
    for (auto [field, sprite] : {std::pair{&marks.over, "glass_over"}, std::pair{&marks.gap, "glass_gap"}}) {
        host::Element& band = place(glass, sprite, {0, 0}, {liquid.w, 0});
        picture(band, sprite, Fit::Stretch);
        band.setActive(false);
        *field = &band;
    }
    const host::Vec2 badgeSize{112, 56};
    host::Element& badge = place(glass, "Difference", {0, 0}, badgeSize);
    // Leaves a gap of 4 beside the glass: 60 + 56 + 4 puts the badge's centre at 120 or -120.
    marks.badgeX = (over.badgeOnTheRight ? 1.0f : -1.0f) * (kWidth / 2 + badgeSize.x / 2 + 4);
    picture(badge, "badge_amount", Fit::Stretch);
    marks.difference = &label(badge, "Text", {0, 0}, {100, 50}, 32, kBold);
    badge.setActive(false);
    marks.badge = &badge;
    return parts;
}
