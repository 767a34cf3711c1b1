// The music and the effects each have a switch; both are kept for the next run and both are on
// the level's pause screen.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "AudioFixture.hpp"
#include "game/audio/TurnPause.hpp"
#include "game/flow/UIcontroller.hpp"
#include "host/Image.hpp"
#include "host/Settings.hpp"
#include "scenes/parts/AudioButtons.hpp"
#include "support/TempFolder.hpp"

namespace {

using S = FxManager::soundsAvailable;
using Names = std::vector<std::string>;

// The lookup and the Image are used unchecked, so the named element must be in the scene and carry
// an Image. Looking it up anew on each call means the current picture is read, not one kept from
// before a click.
std::string picture(const host::Host& h, const char* name) {
    return h.findByName(name)->get<host::Image>()->sprite().name;
}

// Handed to registerScene as the scene's builder in both fixtures, so the two runs of the restart
// test show the same pair of switches.
void bothSwitches(host::Host& h) {
    AudioButtons::MusicSwitch(h, nullptr, {1180, 60});
    AudioButtons::EffectsSwitch(h, nullptr, {1060, 60});
}

class EffectsSwitch : public AudioFixture {
protected:
    void SetUp() override {
        AudioFixture::SetUp();
        host.registerScene(1, "Switches", bothSwitches);
        host.loadScene(1);
        headless.frame();
    }
};

TEST_F(EffectsSwitch, OffSilencesTheEffectsAndTheOneStillPouringButNotTheMusic) {
    // The theme is started first so that there is music left to survive the effects switch.
    UIcontroller::OnSoundtrackChange.raise(SoundtrackManager::tracksAvailable::gameplayTheme);
    // This clip is a loop, so it would still be playing at the later checks if switching off
    // merely refused new sounds.
    FxManager::instance->PlaySound(S::filled);
    headless.frame();
    EXPECT_EQ(picture(host, AudioButtons::kEffectsSwitchName), "button_effects_on");

    // The list expected after this click holds only the theme: the pouring loop has been cut, and
    // the click that switches the effects off makes no sound of its own.
    ASSERT_TRUE(headless.click(AudioButtons::kEffectsSwitchName));
    headless.frame();
    EXPECT_TRUE(FxManager::muted);
    EXPECT_EQ(host.settings().getString(FxManager::kSetting), "off");
    EXPECT_EQ(picture(host, AudioButtons::kEffectsSwitchName), "button_effects_off");
    EXPECT_EQ(playing(), Names{"Music/gameplayTheme"});
    // A request made while muted is dropped, not kept for later: this verdict adds nothing to the
    // list now.
    FxManager::instance->PlaySound(S::correct);
    headless.frame();
    EXPECT_EQ(playing(), Names{"Music/gameplayTheme"});

    // Switched on again, the switch's own click is heard and so is the next verdict.
    ASSERT_TRUE(headless.click(AudioButtons::kEffectsSwitchName));
    FxManager::instance->PlaySound(S::correct);
    headless.frame();
    EXPECT_FALSE(FxManager::muted);
    EXPECT_EQ(host.settings().getString(FxManager::kSetting), "on");
    EXPECT_EQ(playing(), (Names{"Fx/click", "Fx/correct", "Music/gameplayTheme"}));
}

class SoundSwitchesKept : public testsupport::GameTest {};

TEST_F(SoundSwitchesKept, BothSwitchesOffStayOffInTheNextRun) {
    const testsupport::TempFolder folder("sound-switches");
    // Both hosts get the same folder. Once the class-wide flags are reset it is the one thing that
    // carries the switches from the first run to the second. The folder is declared before the
    // hosts, so it outlives them both.
    const host::HostOptions options{.dataFolder = folder.path(), .echoLog = false};
    {
        host::headless::HeadlessHost first{options};
        AudioElement::Build(first.host());
        first.host().registerScene(1, "Switches", bothSwitches);
        first.host().loadScene(1);
        first.frame();
        ASSERT_TRUE(first.click(AudioButtons::kMusicSwitchName));
        ASSERT_TRUE(first.click(AudioButtons::kEffectsSwitchName));
        first.frame();
    }
    // A new program starts from the class-wide defaults.
    SoundtrackManager::onPause = false;
    FxManager::muted = false;
    // The pointer is static and so isn't tied to the first host's lifetime. It is cleared so that
    // the second run uses the manager its own Build makes.
    FxManager::instance = nullptr;

    host::headless::HeadlessHost second{options};
    host::Host& h = second.host();
    AudioElement::Build(h);
    h.registerScene(1, "Switches", bothSwitches);
    h.loadScene(1);
    second.frame();
    // The pictures are read before any click in this run, so they can only reflect the stored
    // settings.
    EXPECT_EQ(picture(h, AudioButtons::kMusicSwitchName), "button_music_off");
    EXPECT_EQ(picture(h, AudioButtons::kEffectsSwitchName), "button_effects_off");
    UIcontroller::OnSoundtrackChange.raise(SoundtrackManager::tracksAvailable::gameplayTheme);
    FxManager::instance->PlaySound(S::correct);
    second.frame();
    // Goes over every source in the host, music and effects alike. The clip's name is evaluated
    // only when the expectation fails, so a source with no clip is not dereferenced here while it
    // is silent.
    for (host::AudioSource* s : h.findComponents<host::AudioSource>())
        EXPECT_FALSE(s->isPlaying()) << s->clip()->name();
}

}  // namespace
