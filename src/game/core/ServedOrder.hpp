#pragma once
// The order being served as the customer's cloud wrote it ("3/6", not a half), kept from the
// sliders' first frame for the glass that pours it: a right order takes its set from the level's
// sets before the glass is made.

#include <vector>

#include "game/core/LevelManager.hpp"
#include "host/Component.hpp"

class ServedOrder : public host::Component {
public:
    void onStart() override;

    // The fractions of the order now served, or none when the record is of another order.
    static std::vector<LevelManager::Fraction> Written();
    // The denominator its fractions are written in together; 0 without a record.
    static int WrittenParts();
    static void Forget() { written_.clear(); }

private:
    inline static std::vector<LevelManager::Fraction> written_;
};
