#pragma once
// Holds the scene's input dispatcher element; the host's dispatcher is always on, so nothing
// needs switching.

#include "host/Component.hpp"

namespace host {
class Element;
}

class ActivateEventSystem : public host::Component {
public:
    host::Element* EvSys = nullptr;  // scene data
};
