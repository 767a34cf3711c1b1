#pragma once
// The steps a flavour's slider really takes, drawn on it: a tick where the knob stops for every
// amount its grid can set (the half and the quarters or thirds taller than the rest), and at the
// knob the amount it stands at, in the grid's own parts, as it moves.

#include <span>
#include <string>

#include "host/Component.hpp"
#include "host/Sprite.hpp"

namespace host {
class Element;
class Slider;
class Text;
}  // namespace host
class Despachador;

class SliderSteps : public host::Component {
public:
    // Scene data.
    host::Slider* slider = nullptr;
    // The dispenser whose grid the ticks show, once it has chosen it; without one, `sixths`.
    const Despachador* dispenser = nullptr;
    bool sixths = false;
    // Holds the ticks: spans the slider's rectangle, drawn over its fill and under its knob.
    host::Element* ticks = nullptr;
    host::Sprite tick;
    host::Text* knobValue = nullptr;

    void onEnable() override;
    void onStart() override;
    void onDisable() override;

    // A tick's height as a share of the track's: a half, a quarter or a third, any other part.
    static float TickHeight(int part, int parts);
    // "3/8" for the amount at a slider position of the grid.
    static std::string ValueAt(float position, bool sixths);
    // Ticks across `holder` for the parts 1 to `parts` − 1 of a whole, part k at the share
    // `along[k]` of its width (0 at its left end); whatever `holder` held before goes.
    static void PlaceTicks(host::Element& holder, std::span<const float> along, int parts, const host::Sprite& tick);

private:
    bool Sixths() const;
    void ShowValue();
};
