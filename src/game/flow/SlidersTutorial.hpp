#pragma once
// The tutorial's example sliders: the two given amounts, the question mark and the goal.

#include "host/Component.hpp"

namespace host {
class Text;
}

class SlidersTutorial : public host::Component {
public:
    host::Text* flavorOne = nullptr;
    host::Text* flavorTwo = nullptr;
    host::Text* flavorThree = nullptr;
    host::Text* goal = nullptr;

    void onStart() override;
};
