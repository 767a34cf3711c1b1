/*
 * Checks that a text field plays its key sound whenever its text changes, whether by typing,
 * deleting or a call to setText. A restart is recognised by the playback position: the tests let
 * the clip run, change the text and see whether the position falls back. Disabling the component
 * must silence it, and enabling it must bring the sound back.
 */
#include "companion/ui/InputFieldOnValueChangeSound.hpp"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "companion/support/CompanionState.hpp"
#include "host/AudioClip.hpp"
#include "host/AudioSource.hpp"
#include "host/Element.hpp"
#include "host/Host.hpp"
#include "host/Image.hpp"
#include "host/InputField.hpp"
#include "host/headless/HeadlessHost.hpp"

namespace {

using Orvex::Framework::UI::InputFieldOnValueChangeSound;

struct KeySoundTest : testsupport::CompanionTest {
    host::headless::HeadlessHost headless{host::HostOptions{.echoLog = false}};
    host::Host& h = headless.host();
    host::Element& e = h.createElement("UserName");
    // The field is created before the sound component, which is added to the same element.
    host::InputField& field = makeField();
    InputFieldOnValueChangeSound& sound = e.add<InputFieldOnValueChangeSound>();
    // Long, so a restart shows as the position going back to 0.
    std::shared_ptr<const host::AudioClip> clip =
        std::make_shared<const host::AudioClip>("key", std::vector<float>(host::AudioClip::kDefaultSampleRate, 0.1f));

    host::InputField& makeField() {
        e.setLocalPosition({640, 360});
        e.setSize({300, 60});
        e.add<host::Image>();
        return e.add<host::InputField>();
    }
    host::AudioSource& source() { return sound.cachedAudioSource(); }
};

TEST_F(KeySoundTest, EveryEditPlaysTheKeySoundFromTheStart) {
    sound.audioClip = clip;
    headless.frame();
    ASSERT_TRUE(headless.type("UserName", "a"));
    EXPECT_EQ(source().clip(), clip);
    EXPECT_TRUE(source().isPlaying());
    headless.advance(0.3f);
    EXPECT_GT(source().playbackPosition(), 0.25);

    headless.pressKey(host::Key::Backspace);
    EXPECT_EQ(field.text(), "");
    EXPECT_LT(source().playbackPosition(), 0.02);  // started again

    headless.advance(0.3f);
    field.setText("");  // no change, no sound
    // Setting the text it already has must leave the running sound alone, so the position keeps
    // its progress.
    EXPECT_GT(source().playbackPosition(), 0.25);
    field.setText("bob");
    // No frame runs after setText, so the restart has to happen within the call itself.
    EXPECT_EQ(source().playbackPosition(), 0.0);
}

TEST_F(KeySoundTest, ADisabledComponentHearsNothingAndHearsAgainWhenEnabled) {
    sound.audioClip = clip;
    headless.frame();
    sound.setEnabled(false);
    field.setText("x");
    EXPECT_FALSE(source().isPlaying());
    sound.setEnabled(true);
    // The text has to differ from the "x" set while disabled, because an equal text would make no
    // sound anyway.
    field.setText("xy");
    EXPECT_TRUE(source().isPlaying());
}

}  // namespace
