/*
 * Checks that theme requests from six game classes all end at one looping music source, and that
 * the music switch silences and restarts that source. Each test raises a static event with a
 * theme, then reads the result back through the names of the playing clips and the source's clip
 * and position. The on/off state is the static SoundtrackManager::onPause, changed either by
 * clicking the switch or by raising TurnPause::OnClicPause. A theme asked for while the music is
 * off is still remembered, and it is the one that starts when the music comes back on.
 */
#include "game/audio/SoundtrackManager.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "AudioFixture.hpp"
#include "game/audio/TurnPause.hpp"
#include "game/flow/GameOver.hpp"
#include "game/flow/InitialController.hpp"
#include "game/flow/PauseController.hpp"
#include "game/flow/PauseMenu.hpp"
#include "game/flow/TutorialController.hpp"
#include "game/flow/UIcontroller.hpp"
#include "host/Image.hpp"
#include "scenes/parts/AudioButtons.hpp"

namespace {

using T = SoundtrackManager::tracksAvailable;
using Names = std::vector<std::string>;

class MusicPlayer : public AudioFixture {
protected:
    // Finds the switch by name at every call, so after a scene change it reads the new scene's
    // switch. A scene without one would be a null dereference.
    std::string switchPicture() const {
        return host.findByName(AudioButtons::kMusicSwitchName)->get<host::Image>()->sprite().name;
    }
};

TEST_F(MusicPlayer, EveryThemeEventSwitchesTheOneLoopingSource) {
    struct Case {
        const char* event;
        std::function<void(T)> raise;
        T theme;
        const char* clip;
    };
    // The cases run in order on one player, so each request meets the theme left by the one
    // before. Three menuTheme cases in a row mean that the second and third ask for the theme
    // already playing.
    const std::vector<Case> cases{
        {"UIcontroller", [](T t) { UIcontroller::OnSoundtrackChange.raise(t); }, T::gameplayTheme,
         "Music/gameplayTheme"},
        {"TutorialController", [](T t) { TutorialController::OnSoundtrackChange.raise(t); }, T::tutorialTheme,
         "Music/tutorialTheme"},
        {"PauseMenu", [](T t) { PauseMenu::OnSoundtrackChange.raise(t); }, T::menuTheme, "Music/menuTheme"},
        {"GameOver", [](T t) { GameOver::OnSoundtrackChange.raise(t); }, T::menuTheme, "Music/menuTheme"},
        {"PauseController", [](T t) { PauseController::OnSoundtrackChange.raise(t); }, T::menuTheme, "Music/menuTheme"},
        {"InitialController", [](T t) { InitialController::OnSoundtrackChange.raise(t); }, T::tutorialTheme,
         "Music/tutorialTheme"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.event);
        // Moves the playing theme away from its start, so that a position of 0 after the next
        // request proves a restart even when the clip stays the same.
        headless.advance(0.5f);
        c.raise(c.theme);
        EXPECT_EQ(playing(), Names{c.clip});
        // Asked again, a theme starts over.
        EXPECT_EQ(music().playbackPosition(), 0);
    }
    // Past the end of the loop it goes on.
    headless.advance(static_cast<float>(music().clip()->lengthSeconds()) + 1.0f);
    // The last case asked for tutorialTheme. One second past its length a clip that doesn't loop
    // would have ended and left the list empty.
    EXPECT_EQ(playing(), Names{"Music/tutorialTheme"});
}

TEST_F(MusicPlayer, TheSwitchSilencesAndRestartsTheLastThemeAndIsRememberedAcrossScenes) {
    host.registerScene(1, "Level", [](host::Host& h) { AudioButtons::MusicSwitch(h, nullptr, {1180, 60}); });
    host.registerScene(2, "Menu", [](host::Host& h) { AudioButtons::MusicSwitch(h, nullptr, {1180, 60}); });
    host.loadScene(2);
    PauseMenu::OnSoundtrackChange.raise(T::menuTheme);
    headless.advance(2.0f);
    EXPECT_EQ(switchPicture(), "button_music_on");

    ASSERT_TRUE(headless.click(AudioButtons::kMusicSwitchName));
    EXPECT_TRUE(SoundtrackManager::onPause);
    EXPECT_EQ(switchPicture(), "button_music_off");
    // The music switch doesn't mute effects, so its own click is heard just as the theme falls
    // silent.
    EXPECT_EQ(playing(), Names{"Fx/click"});

    // Entering a level with the music off: its theme is loaded but stays silent, and the new
    // scene's switch shows it off.
    host.loadScene(1);
    UIcontroller::OnSoundtrackChange.raise(T::gameplayTheme);
    headless.advance(1.0f);
    EXPECT_EQ(music().clip()->name(), "Music/gameplayTheme");
    // The click from switching off has run out by now as well, since that effect lasts less than
    // the second just advanced.
    EXPECT_EQ(playing(), Names{});
    EXPECT_EQ(switchPicture(), "button_music_off");

    ASSERT_TRUE(headless.click(AudioButtons::kMusicSwitchName));
    EXPECT_FALSE(SoundtrackManager::onPause);
    EXPECT_EQ(switchPicture(), "button_music_on");
    EXPECT_EQ(playing(), (Names{"Fx/click", "Music/gameplayTheme"}));
    // A small position is accepted because the restart came through a click, not a directly raised
    // event. The bound still rules out a theme that had been running silently during the second
    // spent with the music off.
    EXPECT_LT(music().playbackPosition(), 0.05);
}

TEST_F(MusicPlayer, SwitchingOnStartsTheCurrentThemeFromItsBeginning) {
    TutorialController::OnSoundtrackChange.raise(T::tutorialTheme);
    headless.advance(3.0f);
    // The event is a toggle: the first raise silences the music and the second brings it back.
    // After three seconds of play, a resume would give a position near 3 instead of 0.
    TurnPause::OnClicPause.raise();
    EXPECT_EQ(playing(), Names{});
    TurnPause::OnClicPause.raise();
    EXPECT_EQ(playing(), Names{"Music/tutorialTheme"});
    EXPECT_EQ(music().playbackPosition(), 0);
}

TEST_F(MusicPlayer, NothingToPlayStaysSilent) {
    // Switched on before any theme was asked for.
    TurnPause::OnClicPause.raise();
    TurnPause::OnClicPause.raise();
    headless.frame();
    EXPECT_EQ(playing(), Names{});

    // A theme missing from the list drops the one playing.
    auto& themes = audio->get<SoundtrackManager>()->musicThemes;
    // The list is held by reference, so the entry leaves the manager's own list and the later
    // request for tutorialTheme finds no match.
    std::erase_if(themes, [](const SoundtrackManager::musicalTheme& t) { return t.name == T::tutorialTheme; });
    // Started first so that there is a clip to drop. Without it, a null clip at the end would
    // prove nothing.
    UIcontroller::OnSoundtrackChange.raise(T::gameplayTheme);
    TutorialController::OnSoundtrackChange.raise(T::tutorialTheme);
    headless.frame();
    EXPECT_EQ(music().clip(), nullptr);
    EXPECT_EQ(playing(), Names{});
}

}  // namespace
