#include "game/core/SliderSteps.hpp"

#include <string>
#include <vector>

#include "game/core/Despachador.hpp"
#include "game/core/Fractions.hpp"
#include "host/Element.hpp"
#include "host/Layout.hpp"
#include "host/Slider.hpp"
#include "host/Text.hpp"

float SliderSteps::TickHeight(int part, int parts) {
    if (part * 2 == parts) return 0.75f;
    if ((part * 4) % parts == 0 || (part * 3) % parts == 0) return 0.55f;
    return 0.4f;
}

std::string SliderSteps::ValueAt(float position, bool sixths) {
    const auto snap = sixths ? Despachador::SnapSixths(position) : Despachador::SnapEighths(position);
    const int parts = Despachador::Parts(sixths);
    return Fractions::Text(Fractions::PartsIn(snap.amount, parts), parts);
}

bool SliderSteps::Sixths() const { return dispenser ? dispenser->thirds : sixths; }

void SliderSteps::onEnable() {
    // The dispenser snaps inside the slider's own change, so the value is read back, not taken
    // from the change, which may be the position before the snap.
    if (slider) join(slider->onValueChanged, [this](float) { ShowValue(); });
}

void SliderSteps::onDisable() { leaveAll(); }

void SliderSteps::PlaceTicks(host::Element& holder, std::span<const float> along, int parts, const host::Sprite& tick) {
    for (std::size_t i = 0; i < holder.childCount(); ++i) holder.child(i).destroy();
    const host::Vec2 size = holder.size();
    // The ends need no tick: there the amount is nothing or the whole.
    for (int part = 1; part < parts && static_cast<std::size_t>(part) < along.size(); ++part) {
        const float x = (along[static_cast<std::size_t>(part)] - 0.5f) * size.x;
        const float height = TickHeight(part, parts) * size.y;
        host::Element& mark = host::layout::place(holder, "Tick" + std::to_string(part), {x, 0}, {10, height});
        host::layout::picture(mark, "", host::layout::Fit::Stretch).setSprite(tick);
    }
}

void SliderSteps::onStart() {
    ShowValue();
    if (!ticks) return;
    // The knob stops at the grid's snap positions, which are not quite evenly spread.
    std::vector<float> along;
    for (const auto& step : Despachador::Steps(Sixths())) along.push_back(step.position / 100.0f);
    PlaceTicks(*ticks, along, Despachador::Parts(Sixths()), tick);
}

void SliderSteps::ShowValue() {
    if (knobValue && slider) knobValue->setText(ValueAt(slider->value(), Sixths()));
}
