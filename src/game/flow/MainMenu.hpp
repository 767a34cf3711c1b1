#pragma once
// The main menu.
// Its behaviour comes with a later issue; for now it declares its events and stores what it is given.

#include "host/Component.hpp"
#include "host/Event.hpp"

class MainMenu : public host::Component {
public:
    using DelegateMainMenu = void();

    inline static host::Event<> activateFlagsButtons;
};
