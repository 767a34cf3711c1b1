/*
 * Reacts to the glass starting and finishing a flavour by switching one machine's pour and
 * display. The events carry a flavour number, and a machine ignores those that are not its own. It
 * listens only while enabled.
 */
#include "game/core/MachineController.hpp"

#include <cstddef>

#include "game/core/GameManager.hpp"
#include "game/core/GlassController.hpp"
#include "game/core/Marquee.hpp"
#include "host/Animation.hpp"
#include "host/Element.hpp"

void MachineController::onEnable() {
    join(GlassController::fillGlass, [this](int f) { FillGlass(f); });
    join(GlassController::fullGlass, [this](int f) { FullGlass(f); });
}

void MachineController::onDisable() { leaveAll(); }

void MachineController::FillGlass(int numFlavor) {
    if (numFlavor != numMachine) return;
    if (numFlavor >= 0 && static_cast<std::size_t>(numFlavor) < GameManager::values.size()) {
        const float poured = GameManager::values[static_cast<std::size_t>(numFlavor)];
        // An exact float comparison: a row matches only if its decimal is the very float in
        // `values`. Without a match the marquee keeps its previous text, and the animation still
        // plays.
        for (const Fraction& row : fraction) {
            if (row.numDecimal == poured) {
                if (marquee) marquee->Amount(row.numFraction);
                break;
            }
        }
    }
    if (anim) anim->play("openMarqueeFlavor" + std::to_string(numMachine));
    if (maltOfFlavor) maltOfFlavor->setActive(true);
}

void MachineController::FullGlass(int numFlavor) {
    if (numFlavor != numMachine) return;
    if (maltOfFlavor) maltOfFlavor->setActive(false);
    if (anim) anim->play("closeMarqueeFlavor" + std::to_string(numMachine));
}
