#pragma once
// A language flag's choice.
// Its behaviour comes with a later issue; for now it declares its events and stores what it is given.

#include "host/Component.hpp"
#include "host/Event.hpp"

class ChangeLanguage : public host::Component {
public:
    using ChangeLang = void();

    inline static host::Event<> Changing;
};
