#pragma once
// The companion's splash at application start: a wiper uncovers the logo, the text fades in,
// and a black veil fades out and back in. The companion manager waits for donePlaying.

#include "host/Component.hpp"
#include "host/Math.hpp"
#include "host/Task.hpp"

namespace host {
class Image;
class Text;
}  // namespace host

namespace Orvex::Framework::UI {

class ZemAppSplash : public host::Component {
public:
    host::Image* wiper = nullptr;  // uncovers the logo by moving its left edge
    host::Text* text = nullptr;
    host::Image* fader = nullptr;  // full-screen black veil; carries the second audio source
    bool donePlaying = false;

    // The text's colour once faded in.
    static constexpr host::Color kTextColor{212.0f / 255.0f, 0.0f, 150.0f / 255.0f, 1.0f};

    void onStart() override;

protected:
    host::Task AnimateCoroutine();
    host::Task FadeIn();
    host::Task FadeOut();
    host::Task FadeText();

private:
    // Moves the wiper's left and bottom edges by `offset` (x to the right, y up) from where the
    // scene laid them out; the right and top edges stay.
    void setWiperOffsetMin(host::Vec2 offset);
    void playAudioOn(host::Element* element);

    bool wiperRestKnown_ = false;
    host::Vec2 wiperRestPosition_;
    host::Vec2 wiperRestSize_;
};

}  // namespace Orvex::Framework::UI
