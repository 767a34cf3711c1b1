#pragma once
// The dispensing scene: shows the glass sized for the level's goal.

#include "host/Component.hpp"

namespace host {
class Element;
}

class DispatcherController : public host::Component {
public:
    host::Element* glass1L = nullptr;
    host::Element* glass2L = nullptr;
    host::Element* glass3L = nullptr;

    void onStart() override;
};
