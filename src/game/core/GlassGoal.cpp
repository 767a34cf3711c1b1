#include "game/core/GlassGoal.hpp"

#include <numeric>
#include <vector>

#include "game/core/Fractions.hpp"
#include "game/core/GameManager.hpp"
#include "game/core/GlassController.hpp"
#include "game/core/LevelManager.hpp"
#include "game/core/ServedOrder.hpp"

namespace {

// The amounts poured into a glass of `flavours` layers.
std::vector<float> pouredInto(const GlassController* glass) {
    const std::size_t flavours = glass ? glass->glassesOfFlavors.size() : 0;
    std::vector<float> poured;
    for (std::size_t f = 0; f < flavours && f < GameManager::values.size(); ++f)
        poured.push_back(GameManager::values[f]);
    return poured;
}

}  // namespace

float GlassGoal::Goal() const { return goal > 0 ? goal : LevelManager::goalValue; }

void GlassGoal::onEnable() {
    join(GlassController::showMessage, [this] { ShowPoured(); });
}

void GlassGoal::onDisable() { leaveAll(); }

void GlassGoal::onStart() {
    // Marked in the parts the customer's order is written in; an example without an order in
    // the parts it pours.
    const int written = ServedOrder::WrittenParts();
    const std::vector<float> ordered = GameManager::order.empty() ? pouredInto(glass) : GameManager::order;
    parts_ = written > 0 ? std::lcm(written, Fractions::DenominatorOf(Goal()))
                         : Fractions::CommonDenominator(ordered, Fractions::DenominatorOf(Goal()));
    marks.MarkParts(parts_);
    marks.ShowGoal(Goal());
    marks.HidePoured();
}

void GlassGoal::ShowPoured() { marks.ShowPoured(pouredInto(glass), Goal(), parts_); }
