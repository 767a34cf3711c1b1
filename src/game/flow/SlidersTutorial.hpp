#pragma once
// The tutorial's example sliders: the two given amounts, the question mark and the goal. When
// the script asks, the child sets the unknown slider; at the missing amount it stays there and
// the tutorial goes on. Then the child's tap on the send button is the next step.

#include "host/Component.hpp"

namespace host {
class Button;
class Slider;
class Text;
}  // namespace host

class SlidersTutorial : public host::Component {
public:
    // The amount that completes the example order: 1 - 1/8 - 2/4.
    static constexpr float kMissing = 0.375f;
    // The slider position that sets it.
    static float MissingPosition();

    host::Text* flavorOne = nullptr;
    host::Text* flavorTwo = nullptr;
    host::Text* flavorThree = nullptr;
    host::Text* goal = nullptr;
    host::Slider* unknown = nullptr;
    host::Button* send = nullptr;

    void onStart() override;
    void onDestroy() override;

    // The script's turns for the child: the unknown slider, then the send button.
    void AskForTheSlider();
    void AskForTheSend();

private:
    void Moved(float position);
};
