/*
 * Records where the six flag buttons stand, lists the available languages by index, then hides the
 * buttons and brings back the available ones on slots chosen by how many there are. Availability
 * comes from the static record that AvailableLanguage fills in its onCreate, so that has to run
 * before onStart here.
 */
#include "game/languages/PositionFlags.hpp"

#include <cstddef>

#include "game/languages/AvailableLanguage.hpp"
#include "host/Button.hpp"
#include "host/Element.hpp"

namespace {

// The slots of the 1st, 2nd, ... available language, by how many are available (0 to 5).
const std::array<std::vector<std::size_t>, 6> kSlots{{{}, {1}, {0, 2}, {0, 1, 2}, {0, 2, 3, 5}, {0, 1, 2, 3, 5}}};

}  // namespace

void PositionFlags::onStart() {
    _FlagsAux.clear();
    // A missing button still gets an entry, which keeps slot numbers equal to button numbers.
    for (host::Button* button : FlagButtons)
        _FlagsAux.push_back(button ? button->element().localPosition() : host::Vec2{});
    const _AvailableLanguages& offered = AvailableLanguage::_dataAv;
    const std::array<bool, 6> inOrder{offered.Spanish, offered.English, offered.Portuguese,
                                      offered.French,  offered.Tzeltal, offered.Nahuatl};
    _AvailableLang.clear();
    for (std::size_t i = 0; i < inOrder.size(); ++i)
        if (inOrder[i]) _AvailableLang.push_back(static_cast<int>(i));
    SettingPositions(static_cast<int>(_AvailableLang.size()));
}

void PositionFlags::SettingPositions(int _numLanguages) {
    if (_numLanguages < 0 || _numLanguages > 5) return;  // all six: every flag keeps its own slot
    for (host::Button* button : FlagButtons)
        if (button) button->element().setActive(false);
    // With only Spanish and French offered, _AvailableLang is {0, 3} and the slots are {0, 2}:
    // Spanish stays put and French moves to where button 2 stood.
    const auto& slots = kSlots[static_cast<std::size_t>(_numLanguages)];
    for (std::size_t k = 0; k < slots.size() && k < _AvailableLang.size(); ++k) {
        host::Button* button = FlagButtons[static_cast<std::size_t>(_AvailableLang[k])];
        if (!button) continue;
        button->element().setLocalPosition(_FlagsAux[slots[k]]);
        button->element().setActive(true);
    }
}
