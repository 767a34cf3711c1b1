#pragma once
// The tutorial's example order: two given amounts and a question mark for the third.

#include "host/Component.hpp"

namespace host {
class Text;
}

class CloudTutorial : public host::Component {
public:
    host::Text* orderOne = nullptr;
    host::Text* orderTwo = nullptr;
    host::Text* orderThree = nullptr;

    void onStart() override;
};
