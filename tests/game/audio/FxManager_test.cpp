/*
 * Raises the static sound events of the game's components and checks which clips are then heard.
 * An event reaches the FxManager on the fixture's audio element, which plays the source of the
 * matching entry in soundFxs. The playing() helper lists the clips of every live source on the
 * host, so an extra sound fails a test just as a missing one does. Other tests cover button tags,
 * stopping and restarting, missing entries, a disabled player and audio elements built a second
 * time.
 */
#include "game/audio/FxManager.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "AudioFixture.hpp"
#include "game/audio/ClickSound.hpp"
#include "game/audio/SoundFile.hpp"
#include "game/core/GlassController.hpp"
#include "game/flow/GameOver.hpp"
#include "game/flow/GamePlayTutorial.hpp"
#include "game/flow/Star.hpp"
#include "game/flow/UIcontroller.hpp"
#include "host/AudioMixer.hpp"
#include "host/Button.hpp"
#include "host/Image.hpp"
#include "host/Log.hpp"
#include "scenes/parts/AudioButtons.hpp"
#include "scenes/parts/GameSounds.hpp"

namespace {

using S = FxManager::soundsAvailable;
using Names = std::vector<std::string>;

class FxPlayer : public AudioFixture {
protected:
    FxManager& fx() const { return *audio->get<FxManager>(); }

    // Looks the entry up by its effect and hands out its live source, so a test can follow the
    // playback position. An effect that is not listed throws, which fails the test at the lookup.
    host::AudioSource& sourceOf(S name) const {
        for (SoundFile& entry : fx().soundFxs)
            if (entry.name == name) return *entry.source;
        throw std::logic_error("no such effect");
    }

    // A visible button at `x` carrying its click sound.
    host::Element& button(const std::string& name, const std::string& tag, float x) {
        host::Element& e = host.createElement(name);
        e.setTag(tag);
        // Callers place the buttons 200 apart and each is 100 wide, so none covers another when it
        // is clicked.
        e.setLocalPosition({x, 300});
        e.setSize({100, 80});
        e.add<host::Image>();
        e.add<host::Button>();
        AudioButtons::Sound(e);
        return e;
    }
};

TEST_F(FxPlayer, EachSoundEventPlaysItsOwnClipAndNothingElse) {
    struct Case {
        const char* event;
        std::function<void(S)> raise;
        S effect;
        const char* clip;
    };
    // An event that can ask for different effects has a row for each one tested, which shows that
    // the argument picks the clip and not the event alone.
    const std::vector<Case> cases{
        {"GlassController.FxSound", [](S s) { GlassController::FxSound.raise(s); }, S::filled, "Fx/filled"},
        {"Star.FxSound", [](S s) { Star::FxSound.raise(s); }, S::star, "Fx/star"},
        {"GameOver.FxSound", [](S s) { GameOver::FxSound.raise(s); }, S::cashRegister, "Fx/cashRegister"},
        {"UIcontroller.OnClickSound", [](S s) { UIcontroller::OnClickSound.raise(s); }, S::correct, "Fx/correct"},
        {"UIcontroller.OnClickSound", [](S s) { UIcontroller::OnClickSound.raise(s); }, S::wrong, "Fx/wrong"},
        {"GamePlayTutorial.OnClickSound", [](S s) { GamePlayTutorial::OnClickSound.raise(s); }, S::correct,
         "Fx/correct"},
        {"GamePlayTutorial.OnClickSound", [](S s) { GamePlayTutorial::OnClickSound.raise(s); }, S::wrong, "Fx/wrong"},
        {"ClickSound.OnClickSound", [](S s) { ClickSound::OnClickSound.raise(s); }, S::clickButton, "Fx/click"},
        {"ClickSound.OnClickSound", [](S s) { ClickSound::OnClickSound.raise(s); }, S::closeButton, "Fx/close"},
        {"ClickSound.OnClickSound", [](S s) { ClickSound::OnClickSound.raise(s); }, S::buttonOK, "Fx/buttonOK"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.event) + " " + c.clip);
        // Without this the clip of the previous row could still be sounding and would appear in
        // playing() too.
        stopEverything();
        c.raise(c.effect);
        headless.frame();
        EXPECT_EQ(playing(), Names{c.clip});
    }
}

TEST_F(FxPlayer, ButtonsSoundByTheirTag) {
    button("Closer", "Close", 200);
    button("Confirmer", "OK", 400);
    button("Plain", "Untagged", 600);
    button("Flag", "flag2", 800);
    headless.frame();
    // Only the Close and OK tags change the sound here; an unknown tag and a flag's tag both give
    // the plain click.
    const std::vector<std::pair<const char*, const char*>> cases{
        {"Closer", "Fx/close"}, {"Confirmer", "Fx/buttonOK"}, {"Plain", "Fx/click"}, {"Flag", "Fx/click"}};
    for (const auto& [name, clip] : cases) {
        SCOPED_TRACE(name);
        stopEverything();
        ASSERT_TRUE(headless.click(name));
        // No frame runs between the click and this check, so the effect must start within the
        // click itself.
        EXPECT_EQ(playing(), Names{clip});
    }
}

TEST_F(FxPlayer, AButtonSoundedTwiceStillRaisesOnceAClick) {
    host::Element& b = button("Twice", "OK", 300);
    // The button helper has already called Sound once, so this second call must return the
    // existing component instead of adding another, which would raise the event twice a click.
    EXPECT_EQ(&AudioButtons::Sound(b), b.get<ClickSound>());
    headless.frame();
    std::vector<S> heard;
    // Only the address of owner matters: it is the key under which the handler is joined and later
    // removed.
    int owner = 0;
    ClickSound::OnClickSound.join(&owner, [&](S s) { heard.push_back(s); });
    ASSERT_TRUE(headless.click("Twice"));
    ClickSound::OnClickSound.leaveAll(&owner);
    EXPECT_EQ(heard, std::vector<S>{S::buttonOK});
}

TEST_F(FxPlayer, TheGlassAndTheTutorialStopThePourAndARequestRestartsIt) {
    host::AudioSource& pour = sourceOf(S::filled);
    // The two stop events are separate objects, so the whole cycle of start, restart and stop is
    // run once for each.
    for (auto* stopper : {&GlassController::FxSoundStop, &GamePlayTutorial::FxSoundStop}) {
        GlassController::FxSound.raise(S::filled);
        headless.advance(2.0f);
        // It loops for as long as the flavour pours.
        ASSERT_TRUE(pour.isPlaying());
        // The position has to be clearly past the start, or the return to 0 below would prove
        // nothing.
        EXPECT_GT(pour.playbackPosition(), 0.1);
        GlassController::FxSound.raise(S::filled);
        // Read before any frame runs, so the position is exactly 0: a repeated request rewinds the
        // source at once.
        EXPECT_EQ(pour.playbackPosition(), 0);
        stopper->raise(S::filled);
        headless.frame();
        EXPECT_EQ(playing(), Names{});
    }
}

TEST_F(FxPlayer, ThreeStarsEndingTogetherPlayOneSound) {
    // All three requests arrive before a frame runs and share one source, so each starts it over
    // instead of adding a voice.
    for (int i = 0; i < 3; ++i) Star::FxSound.raise(S::star);
    headless.frame();
    EXPECT_EQ(playing(), Names{"Fx/star"});
    EXPECT_EQ(host.audio().voiceCount(), 1u);
    EXPECT_LT(sourceOf(S::star).playbackPosition(), 0.02);
}

TEST_F(FxPlayer, AMissingEffectIsLoggedOnPlayAndIgnoredOnStop) {
    // Only the entries are removed from the list the player searches; the requests below then find
    // no match.
    std::erase_if(fx().soundFxs, [](const SoundFile& e) { return e.name == S::wrong || e.name == S::filled; });
    // The effect that exists is raised first, so the last check also shows that the failed request
    // for the wrong effect does not cut it off.
    UIcontroller::OnClickSound.raise(S::correct);
    UIcontroller::OnClickSound.raise(S::wrong);
    GamePlayTutorial::FxSoundStop.raise(S::filled);
    headless.frame();
    EXPECT_TRUE(host.log().contains("SoundFX file: wrong not found!"));
    EXPECT_FALSE(host.log().contains("SoundFX file: filled"));
    EXPECT_EQ(playing(), Names{"Fx/correct"});
}

TEST_F(FxPlayer, ADisabledPlayerHearsNothing) {
    fx().setEnabled(false);
    UIcontroller::OnClickSound.raise(S::correct);
    headless.frame();
    EXPECT_EQ(playing(), Names{});
    fx().setEnabled(true);
    // Raising the same effect again shows that the silence above came from the disabled player and
    // not from the effect.
    UIcontroller::OnClickSound.raise(S::correct);
    headless.frame();
    EXPECT_EQ(playing(), Names{"Fx/correct"});
}

// A scene that builds the audio element again leaves the first one playing on, across every
// scene; the later ones remove themselves with their music player.
TEST_F(FxPlayer, OnePlayerLivesAcrossScenesAndLaterOnesRemoveThemselves) {
    // Scene 0 builds a second audio element and scene 1 builds none, so the loop below alternates
    // between a load that brings a duplicate and one that brings no audio at all.
    host.registerScene(0, "Intro", [](host::Host& h) { AudioElement::Build(h); });
    host.registerScene(1, "Level", [](host::Host& h) { h.createElement("Bar"); });
    UIcontroller::OnSoundtrackChange.raise(SoundtrackManager::tracksAvailable::gameplayTheme);
    headless.advance(1.0f);
    // Taken after a second of music. A source restarted during the four loads would have played
    // for only a few frames and so would stand below this value.
    const double before = music().playbackPosition();

    for (int scene : {1, 0, 1, 0}) {
        SCOPED_TRACE(scene);
        host.loadScene(scene);
        headless.frame();
        EXPECT_EQ(host.findComponents<FxManager>(), std::vector<FxManager*>{&fx()});
        EXPECT_EQ(host.findComponents<SoundtrackManager>().size(), 1u);
        EXPECT_EQ(FxManager::instance, &fx());
    }
    // The music went on through the changes, from one source.
    EXPECT_EQ(playing(), Names{"Music/gameplayTheme"});
    EXPECT_GT(music().playbackPosition(), before);
    Star::FxSound.raise(S::star);
    headless.frame();
    // The names come in source order, not in the order they started, which is why the star
    // precedes music that was already playing.
    EXPECT_EQ(playing(), (Names{"Fx/star", "Music/gameplayTheme"}));
}

TEST_F(FxPlayer, ASecondElementBuiltInTheSameSceneRemovesItself) {
    host::Element& second = AudioElement::Build(host);
    // Copied before the frame, because the element behind the reference is gone afterwards.
    const auto id = second.id();
    headless.frame();
    EXPECT_FALSE(host.isAlive(id));
    EXPECT_EQ(FxManager::instance, &fx());
    // Raised once the duplicate is gone: a single name in the list means that the first player
    // still hears the event and nothing else answers it.
    GameOver::FxSound.raise(S::cashRegister);
    headless.frame();
    EXPECT_EQ(playing(), Names{"Fx/cashRegister"});
}

}  // namespace
