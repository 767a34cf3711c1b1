/*
 * Checks when a press on a widget starts its sound, and with which clip, volume and delay. Each
 * test places widgets on a headless host, runs a frame, then sends pointer events at their
 * positions and inspects the audio source the component holds. Sound progress is read from the
 * playback position, which moves with the host's frames, so no real time has to pass.
 */
#include "companion/ui/ButtonSound.hpp"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "companion/support/CompanionState.hpp"
#include "host/AudioClip.hpp"
#include "host/AudioSource.hpp"
#include "host/Button.hpp"
#include "host/Element.hpp"
#include "host/Host.hpp"
#include "host/Image.hpp"
#include "host/Input.hpp"
#include "host/headless/HeadlessHost.hpp"

namespace {

using Orvex::Framework::UI::ButtonSound;

struct ButtonSoundTest : testsupport::CompanionTest {
    host::headless::HeadlessHost headless{host::HostOptions{.echoLog = false}};
    host::Host& h = headless.host();
    // One second of samples at the default rate, longer than the tests play, so the clip can't run
    // out before it is checked.
    std::shared_ptr<const host::AudioClip> clip =
        std::make_shared<const host::AudioClip>("click", std::vector<float>(host::AudioClip::kDefaultSampleRate, 0.1f));

    ButtonSound& place(const char* name, host::Vec2 at, bool withButton) {
        host::Element& e = h.createElement(name);
        e.setLocalPosition(at);
        e.setSize({200, 80});
        e.add<host::Image>();
        // Without the button the element still has an image and the sound component, which gives
        // the case of a picture that can't be pressed.
        if (withButton) e.add<host::Button>();
        auto& sound = e.add<ButtonSound>();
        sound.audioClip = clip;
        return sound;
    }
    void press(host::Vec2 at) {
        // Down and up are queued together, so one frame handles the whole click.
        h.input().push(host::InputEvent{.kind = host::InputEvent::Kind::PointerDown, .position = at});
        h.input().push(host::InputEvent{.kind = host::InputEvent::Kind::PointerUp, .position = at});
        headless.frame();
    }
};

TEST_F(ButtonSoundTest, PlaysItsClipAtItsVolumeAfterItsDelay) {
    ButtonSound& sound = place("Ok", {640, 360}, true);
    sound.volume = 0.4f;
    sound.delay = 0.25f;
    headless.frame();
    press({640, 360});
    host::AudioSource& source = sound.cachedAudioSource();
    EXPECT_EQ(source.clip(), clip);
    EXPECT_FLOAT_EQ(source.volume(), 0.4f);
    // The source counts as playing during the delay too, so only the playback position can tell
    // waiting from sounding.
    EXPECT_TRUE(source.isPlaying());
    headless.advance(0.2f);
    EXPECT_EQ(source.playbackPosition(), 0.0);  // still waiting
    headless.advance(0.2f);
    // About 0.4 s have passed since the press, and 0.25 s of them were delay, so the position
    // should be near 0.15 s.
    EXPECT_GT(source.playbackPosition(), 0.1);
    EXPECT_LT(source.playbackPosition(), 0.2);
}

TEST_F(ButtonSoundTest, StaysSilentWithoutAnInteractableWidget) {
    ButtonSound& blocked = place("Blocked", {300, 200}, true);
    blocked.element().get<host::Button>()->setInteractable(false);
    ButtonSound& bare = place("Picture", {900, 200}, false);
    headless.frame();
    press({300, 200});
    press({900, 200});
    for (ButtonSound* s : {&blocked, &bare}) EXPECT_FALSE(s->cachedAudioSource().isPlaying()) << s->element().name();
}

}  // namespace
