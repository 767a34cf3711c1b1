#pragma once
// The music on/off button.
// Its behaviour comes with a later issue; for now it declares its events and stores what it is given.

#include "host/Component.hpp"
#include "host/Event.hpp"

class TurnPause : public host::Component {
public:
    using ButtonSoundDelegate = void();

    inline static host::Event<> OnClicPause;
};
