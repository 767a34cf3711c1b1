#pragma once
// Lays out the flags of the available languages over the six flag slots of the options view, so
// a build offering fewer languages shows no gaps in odd places.

#include <array>
#include <vector>

#include "host/Component.hpp"
#include "host/Math.hpp"

namespace host {
class Button;
}

class PositionFlags : public host::Component {
public:
    std::array<host::Button*, 6> FlagButtons{};  // scene data, in ReadLanguage::Languages order
    std::vector<int> _AvailableLang;
    std::vector<host::Vec2> _FlagsAux;  // slot k: where button k stood at the start

    void onStart() override;
    void SettingPositions(int _numLanguages);
};
