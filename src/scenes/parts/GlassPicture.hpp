#pragma once
// A glass as the game draws it at the machines and on the restart screen: its back, one layer per
// flavour filling upwards (each earlier flavour in front, so it shows at the bottom), and its
// measure of the goal (marks and goal line, which the variable-goal levels hide as one), with the
// part over the goal, the gap left and the badge that tells their size.

#include <string>
#include <vector>

#include "game/core/GlassMarks.hpp"
#include "host/Math.hpp"

namespace host {
class Element;
class Image;
}  // namespace host

struct GlassPicture {
    host::Element* glass = nullptr;
    host::Element* measure = nullptr;
    std::vector<host::Image*> layers;  // by flavour
    GlassMarks marks;

    static constexpr float kWidth = 120;
    // The height of a glass of so many litres.
    static float HeightOf(int litres) { return 130.0f + 70.0f * static_cast<float>(litres); }

    // How far above its rim the part over the goal may be drawn, and on which side of the glass
    // its badge stands.
    struct Over {
        float room = 0;
        bool badgeOnTheRight = false;
    };
    static GlassPicture Build(host::Element& parent, std::string name, host::Vec2 at, int litres, int flavours,
                              Over over);
};
