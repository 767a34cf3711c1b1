#pragma once
// The tutorial's example order: two given amounts and a question mark for the third, and its
// attend button, which takes a tap only once the script asks the child for it.

#include "host/Component.hpp"

namespace host {
class Button;
class Text;
}  // namespace host

class CloudTutorial : public host::Component {
public:
    host::Text* orderOne = nullptr;
    host::Text* orderTwo = nullptr;
    host::Text* orderThree = nullptr;
    host::Button* attend = nullptr;

    void onStart() override;
};
