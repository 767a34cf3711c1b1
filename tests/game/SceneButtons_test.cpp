#include <gtest/gtest.h>

#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "companion/ui/ZemAppTemplate.hpp"
#include "game/audio/ClickSound.hpp"
#include "game/support/GameState.hpp"
#include "host/Button.hpp"
#include "host/Element.hpp"
#include "host/Host.hpp"
#include "host/headless/HeadlessHost.hpp"
#include "scenes/GameScenes.hpp"

namespace {

using Sound = FxManager::soundsAvailable;

constexpr int kScenes[] = {GameScenes::kIntroScene, GameScenes::kMenuScene, GameScenes::kLevelScene,
                           GameScenes::kTutorialScene};
// Templates without game buttons to check: the companion's panels sound on their own.
const std::set<std::string, std::less<>> kLeftOut{std::string(Orvex::Framework::UI::ZemAppTemplate::kPath),
                                                  std::string(Orvex::Framework::UI::ZemAppTemplate::kDebugLinePath)};

// The game's scenes and templates as they are built, hidden parts included, before a frame has
// run: the companion's panels, which sound on their own, are not made yet.
class SceneButtons : public testsupport::GameTest {
protected:
    host::headless::HeadlessHost headless{host::HostOptions{.echoLog = false}};
    host::Host& host = headless.host();

    void SetUp() override { GameScenes::Register(host); }

    static void collectButtons(const host::Element& e, std::vector<const host::Element*>& out) {
        if (e.get<host::Button>()) out.push_back(&e);
        for (std::size_t i = 0; i < e.childCount(); ++i) collectButtons(e.child(i), out);
    }

    static const host::Element* named(const host::Element& e, std::string_view name) {
        if (e.name() == name) return &e;
        for (std::size_t i = 0; i < e.childCount(); ++i)
            if (const host::Element* found = named(e.child(i), name)) return found;
        return nullptr;
    }

    // The root that holds what the scene or the template is built of.
    const host::Element* build(int scene, const char* path) {
        if (path) return host.instantiate(path);
        host.loadScene(scene);
        return &host.sceneRoot();
    }

    // The sound the button's click asks for; none when it has no click sound.
    static std::optional<Sound> soundOf(const host::Element& button) {
        ClickSound* sound = button.get<ClickSound>();
        if (!sound) return std::nullopt;
        std::optional<Sound> heard;
        int owner = 0;
        ClickSound::OnClickSound.join(&owner, [&heard](Sound s) { heard = s; });
        sound->PlaySoud();
        ClickSound::OnClickSound.leaveAll(&owner);
        return heard;
    }
};

TEST_F(SceneButtons, EveryButtonAChildPressesSounds) {
    std::size_t seen = 0;
    // A scene load frees what the last one built, so each is looked at at once.
    const auto expectSounding = [&seen](const host::Element& root) {
        std::vector<const host::Element*> buttons;
        collectButtons(root, buttons);
        for (const host::Element* button : buttons) EXPECT_TRUE(soundOf(*button)) << button->name();
        seen += buttons.size();
    };
    for (int scene : kScenes) expectSounding(*build(scene, nullptr));
    for (const std::string& path : host.templatePaths()) {
        if (kLeftOut.contains(path)) continue;
        const host::Element* root = build(0, path.c_str());
        ASSERT_NE(root, nullptr) << path;
        expectSounding(*root);
    }
    EXPECT_GT(seen, 0u);
}

// Closing and leaving buttons pop down, confirming ones pop up, the rest click; a button the game
// finds by its tag keeps that tag and clicks.
TEST_F(SceneButtons, EachButtonGivesTheSoundOfWhatItDoes) {
    struct Case {
        int scene;
        const char* path;  // a template, or null for the scene itself
        const char* button;
        Sound sound;
    };
    const Case cases[] = {
        {GameScenes::kIntroScene, nullptr, "StartButton", Sound::buttonOK},
        {GameScenes::kIntroScene, nullptr, "SkipButton", Sound::clickButton},
        {GameScenes::kMenuScene, nullptr, "PlayButton", Sound::buttonOK},
        {GameScenes::kMenuScene, nullptr, "OptionsButton", Sound::clickButton},
        {GameScenes::kMenuScene, nullptr, "CloseOptions", Sound::closeButton},
        {GameScenes::kMenuScene, nullptr, "CloseCredits", Sound::closeButton},
        {GameScenes::kMenuScene, nullptr, "Flag0", Sound::clickButton},
        {GameScenes::kLevelScene, nullptr, "NextLevelButton", Sound::buttonOK},
        {GameScenes::kLevelScene, nullptr, "pauseButton", Sound::clickButton},
        {GameScenes::kLevelScene, nullptr, "ResumeButton", Sound::clickButton},
        {GameScenes::kLevelScene, nullptr, "MenuButton", Sound::closeButton},
        {GameScenes::kLevelScene, nullptr, "RestartButton", Sound::buttonOK},
        {GameScenes::kTutorialScene, nullptr, "NextButton", Sound::clickButton},
        {GameScenes::kTutorialScene, nullptr, "ExitButton", Sound::closeButton},
        {GameScenes::kTutorialScene, nullptr, "PauseCanvasButton", Sound::clickButton},
        {GameScenes::kTutorialScene, nullptr, "PauseCanvasHome", Sound::closeButton},
        {0, "Prefabs/Cloud_3Flavors", "AttendButton", Sound::clickButton},
        {0, "Prefabs/4Sliders", "SendButton", Sound::buttonOK},
        {0, "Prefabs/Customer2", "TapArea", Sound::clickButton},
        {0, "Prefabs/GameOver", "FinishButton", Sound::closeButton},
    };
    for (const Case& c : cases) {
        const host::Element* root = build(c.scene, c.path);
        ASSERT_NE(root, nullptr) << c.path;
        const host::Element* button = named(*root, c.button);
        ASSERT_NE(button, nullptr) << c.button;
        EXPECT_EQ(soundOf(*button), c.sound) << c.button;
    }
    // The game looks these up by their tags.
    EXPECT_EQ(named(*build(0, "Prefabs/Customer2"), "TapArea")->tag(), "buttonC2");
    EXPECT_EQ(named(*build(GameScenes::kMenuScene, nullptr), "Flag0")->tag(), "flag0");
}

}  // namespace
