#pragma once
// The level summary.
// Its behaviour comes with a later issue; for now it declares its events and stores what it is given.

#include "host/Component.hpp"
#include "host/Event.hpp"

class FinalPanel : public host::Component {
public:
    using DelegateFinalPanel = void();

    inline static host::Event<> changeLevel;

    // Write-only summary numbers set by the game controller.
    void AuxScore(int value) { auxScore_ = value; }
    void AuxPreviousScore(int value) { auxPreviousScore_ = value; }
    void AuxStarsByLevel(int value) { auxStarsByLevel_ = value; }
    void AuxCorrectOrder(int value) { auxCorrectOrder_ = value; }
    void AuxWrongOrder(int value) { auxWrongOrder_ = value; }

protected:
    int auxScore_ = 0;
    int auxPreviousScore_ = 0;
    int auxStarsByLevel_ = 0;
    int auxCorrectOrder_ = 0;
    int auxWrongOrder_ = 0;
};
