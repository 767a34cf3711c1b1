#pragma once
// The level's screens (summary and pause menu) built as the level scene builds them, over a bare
// scene: a small language record of our own, a stand-in for an attempt's clocks that notes when
// the countdown creates it, a stand-in menu scene, the bar's "Mask" overlay, and a recommendations
// panel the test opens and closes.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/core/GameManager.hpp"
#include "game/flow/FinalPanel.hpp"
#include "game/flow/Mask.hpp"
#include "game/flow/PauseMenu.hpp"
#include "game/support/GameState.hpp"
#include "host/Element.hpp"
#include "host/Host.hpp"
#include "host/SpriteRenderer.hpp"
#include "host/Text.hpp"
#include "host/headless/HeadlessHost.hpp"
#include "scenes/level/LevelScreens.hpp"
#include "scenes/parts/ScreenParts.hpp"
#include "scenes/prefabs/SummaryTemplates.hpp"

class LevelScreensFixture : public testsupport::GameTest {
protected:
    static constexpr const char* kClocks = "ClocksStandIn";
    static constexpr const char* kMenuStandIn = "MenuStandIn";

    host::headless::HeadlessHost headless{host::HostOptions{.seed = 5u, .echoLog = false}};
    host::Host& host = headless.host();
    host::Element* screens = nullptr;
    host::Element* mask = nullptr;
    LevelScreens::Summary summary;
    PauseMenu* menu = nullptr;
    FinalPanel* panel = nullptr;
    std::vector<double> clocksMade;  // the scaled time of each "Prefabs/Time" the countdown made

    // The companion's recommendations as the test plays them.
    inline static bool recommendationsReady = false;
    inline static bool recommendationsUp = false;
    inline static int recommendationsShown = 0;

    void SetUp() override {
        LanguageManager texts;
        texts.Level = "Level";
        texts.StartsAt = "Starts in";
        texts.Pause = "Pause";
        texts.BestScore = "Best score";
        texts.RestartLevel = "Try again!";
        texts.RestartMessage = "A customer went away.";
        texts.Summary = "Summary";
        texts.Score = "Score";
        texts.CorrectOrders = "Right orders";
        texts.WrongOrders = "Wrong orders";
        GameManager::Language = texts;

        recommendationsReady = false;
        recommendationsUp = false;
        recommendationsShown = 0;

        PauseMenu::recommendations = {[] { return recommendationsReady; },
                                      [] {
                                          ++recommendationsShown;
                                          recommendationsUp = true;
                                      },
                                      [] { return recommendationsUp; }};

        host.registerTemplate(PauseMenu::kTimeTemplate, [this](host::Element& root) {
            root.setName(kClocks);
            clocksMade.push_back(host.time().time());
        });
        host.registerScene(PauseMenu::kMenuScene, "Menu", [](host::Host& h) { h.createElement(kMenuStandIn); });
        SummaryTemplates::Register(host);

        host::Host::BuildScope scope(host);
        mask = &host.createElement("Mask");
        mask->setTag("Mask");
        mask->add<host::SpriteRenderer>();
        mask->add<Mask>();
        screens = &host.createElement("Screens");
        ScreenParts::fillCanvas(*screens);
        summary = LevelScreens::BuildSummary(*screens);
        menu = LevelScreens::BuildPauseMenu(*screens, summary).get<PauseMenu>();
        panel = host.findByName("FinalPanelCanvas")->get<FinalPanel>();
    }

    // What the game controller hands over when the level scene starts.
    void startLevel(int level, int bestScore = 0) {
        menu->CurrentLevel(level);
        menu->HighScore(bestScore);
    }

    host::Element& named(const char* name) const {
        host::Element* e = findDeep(*screens, name);
        EXPECT_NE(e, nullptr) << name;
        return *e;
    }
    bool shown(const char* name) const { return named(name).activeInHierarchy(); }
    std::string text(const char* name) const { return named(name).get<host::Text>()->text(); }

    // Frames until the countdown has made the attempt's clocks (at most `seconds`).
    bool countdownEnds(std::size_t attempts, float seconds = 12) {
        return headless.advanceUntil([&] { return clocksMade.size() >= attempts; }, seconds);
    }

private:
    static host::Element* findDeep(const host::Element& from, const char* name) {
        for (std::size_t i = 0; i < from.childCount(); ++i) {
            host::Element& c = from.child(i);
            if (c.name() == name) return &c;
            if (host::Element* found = findDeep(c, name)) return found;
        }
        return nullptr;
    }
};
