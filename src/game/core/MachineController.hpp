#pragma once
// A flavour's machine: pours while the glass fills its flavour and shows the amount poured.

#include <string>
#include <vector>

#include "host/Component.hpp"

namespace host {
class Animation;
class Element;
}  // namespace host

class Marquee;

class MachineController : public host::Component {
public:
    struct Fraction {
        float numDecimal = 0;
        std::string numFraction;
    };

    int numMachine = 0;
    host::Element* maltOfFlavor = nullptr;
    host::Animation* anim = nullptr;
    Marquee* marquee = nullptr;
    std::vector<Fraction> fraction;

    void onEnable() override;
    void onDisable() override;

    void FillGlass(int numFlavor);
    void FullGlass(int numFlavor);
};
