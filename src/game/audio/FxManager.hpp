#pragma once
// Sound-effects player.
// Its behaviour comes with a later issue; for now it declares the effects every screen shares.

#include "host/Component.hpp"

class FxManager : public host::Component {
public:
    enum class soundsAvailable {
        clickButton = 0,
        closeButton = 1,
        buttonOK = 2,
        filled = 3,
        star = 4,
        cashRegister = 5,
        correct = 6,
        wrong = 7,
    };
};
