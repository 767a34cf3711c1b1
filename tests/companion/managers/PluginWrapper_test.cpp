/*
 * Checks that a PluginWrapper finds the maker's other installed games and lays them out in slots,
 * inside a headless host. Tests reach the layout in two ways: through a search over a fake Java
 * runtime's package list or desktop entry files, which ends with a layout, or by filling appData
 * and calling the layout directly. Results are read from the slots' active flags and from the
 * name, link and picture, which must agree. The current Java runtime and the manager pointer are
 * class-wide, so they are cleared after each test.
 */
#include "companion/managers/PluginWrapper.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <set>

#include "companion/managers/DesktopGames.hpp"
#include "companion/managers/FakeAndroidJava.hpp"
#include "companion/managers/ZemApp.hpp"
#include "companion/support/CompanionState.hpp"
#include "host/Log.hpp"
#include "host/Platform.hpp"
#include "host/RawImage.hpp"
#include "host/headless/HeadlessHost.hpp"
#include "support/TempFolder.hpp"

namespace {

using Orvex::Framework::Managers::AndroidJava;
using Orvex::Framework::Managers::DesktopGames;
using Orvex::Framework::Managers::PluginWrapper;
using Orvex::Framework::Managers::ZemApp;
using testsupport::FakeAndroidJava;
namespace fs = std::filesystem;

std::shared_ptr<const host::Picture> picture(const std::string& bytes) {
    auto p = std::make_shared<host::Picture>();
    p->bytes.assign(bytes.begin(), bytes.end());
    return p;
}

// A missing picture and a picture without bytes both give an empty string, so a test that must
// tell them apart checks the pointer itself.
std::string bytesOf(const std::shared_ptr<const host::Picture>& p) {
    return p ? std::string(p->bytes.begin(), p->bytes.end()) : std::string();
}

// The recommendations view with three slots and the single-game slot, as the scene has it.
struct PluginWrapperTest : testsupport::CompanionTest {
    host::headless::HeadlessHost headless{host::HostOptions{.seed = 7u, .echoLog = false}};
    // Refers into headless, so it has to stay declared after it: members are initialised in the
    // order of their declaration.
    host::Host& h = headless.host();
    // The fixture keeps its own share, so a test can change the package list and read what was
    // launched after handing the runtime over.
    std::shared_ptr<FakeAndroidJava> java = std::make_shared<FakeAndroidJava>();
    PluginWrapper* wrapper = nullptr;

    void SetUp() override {
        host::Element& view = h.createElement("GameRecommendationsReceived");
        view.setLocalPosition({0, 0});
        wrapper = &view.add<PluginWrapper>();
        // The x positions come out as 200, 500 and 800. Slots must not overlap, or a click meant
        // for one button could land on another.
        for (int i = 0; i < 3; ++i)
            wrapper->game.push_back(
                slot(view, "Slot" + std::to_string(i), {200.0f + 300.0f * static_cast<float>(i), 200}));
        wrapper->onlyOne = slot(view, "OnlyOne", {640, 550});
        // One link per slot, under the slot's index. The single-game slot has no entry of its own
        // and uses index 0.
        wrapper->downloadLink.resize(3);
    }
    // Both pointers are class-wide and outlive the fixture. The manager belongs to this test's
    // host, so its pointer would dangle once the host is gone.
    void TearDown() override {
        AndroidJava::SetCurrent(nullptr);
        ZemApp::instance = nullptr;
    }

    // A registered manager with its debug flag set, on an inactive element so that none of its
    // start-up runs.
    void debuggingManager() {
        host::Element& e = h.createElement("ZemApp");
        // This has to come before the component is added, or the component would be added to an
        // active element.
        e.setActive(false);
        ZemApp::instance = &e.add<ZemApp>();
        ZemApp::instance->debug = true;
    }

    // Builds a hidden slot and returns plain pointers to parts that the host owns. The button
    // element is named after the slot, such as "OnlyOneButton", which is the name the tests click.
    PluginWrapper::Game slot(host::Element& view, const std::string& name, host::Vec2 at) {
        host::Element& go = view.addChild(name);
        go.setLocalPosition(at);
        host::Element& label = go.addChild(name + "Name");
        label.setLocalPosition({0, 80});
        host::Element& button = go.addChild(name + "Button");
        // The picture sits on the button's own element, where the checks look it up through the
        // button.
        button.add<host::RawImage>();
        PluginWrapper::Game g{&go, &label.add<host::Text>(), &button.add<host::Button>()};
        go.setActive(false);
        return g;
    }

    // Sets both the platform kind and the runtime. The desktop test leaves this call out and runs
    // on the host's initial platform.
    void onAndroid() {
        h.platform().setKind(host::PlatformKind::Android);
        AndroidJava::SetCurrent(java);
    }

    std::vector<bool> slotsShown() const {
        std::vector<bool> out;
        for (const auto& g : wrapper->game) out.push_back(g.go->activeSelf());
        out.push_back(wrapper->onlyOne.go->activeSelf());
        return out;
    }
    // Name, link and icon bytes of every shown slot must belong to one game.
    void expectSlotsConsistent() const {
        for (std::size_t i = 0; i < wrapper->game.size(); ++i) {
            const auto& g = wrapper->game[i];
            if (!g.go->activeSelf()) continue;
            // The game is looked up by its shown name, so a test that uses this check needs
            // distinct names.
            const auto found = std::find_if(wrapper->appData.begin(), wrapper->appData.end(),
                                            [&](const auto& a) { return a.gameName == g.name->text(); });
            // A failed ASSERT here leaves this helper, not the calling test, and it keeps the
            // lines below from reading past the end.
            ASSERT_NE(found, wrapper->appData.end()) << g.name->text();
            EXPECT_EQ(wrapper->downloadLink[i], found->paqName);
            // Compares the pointers, not the bytes: the slot must hold the game's own picture, and
            // none if the game has none.
            EXPECT_EQ(g.button->element().get<host::RawImage>()->picture(), found->icon);
        }
    }
};

TEST_F(PluginWrapperTest, OnAndroidOnlyTheMakersOtherNonSystemGamesAreCollected) {
    onAndroid();
    java->apps = {
        {"Fraction Shake", "mx.orvex.fractionshake", false, {1}},  // this game itself
        {"Chrome", "com.android.chrome", false, {2}},
        {"ZemApp services", "mx.orvex.zemapp.services", true, {3}},
        {"Math Bar", "mx.orvex.mathbar", false, {'p', 'n', 'g'}},
        {"Broken", "mx.orvex.broken", false, {4}, true},
        {"Word Garden", "mx.orvex.garden", false, {}},
    };
    wrapper->GetRecommendationsOffline();

    EXPECT_TRUE(wrapper->DataCollected());
    ASSERT_EQ(wrapper->appData.size(), 2u);
    EXPECT_EQ(wrapper->appData[0].gameName, "Math Bar");
    EXPECT_EQ(wrapper->appData[0].paqName, "mx.orvex.mathbar");
    EXPECT_EQ(bytesOf(wrapper->appData[0].icon), "png");
    EXPECT_EQ(wrapper->appData[1].paqName, "mx.orvex.garden");
    // The game without icon bytes is still listed, and its icon is a null pointer rather than an
    // empty picture.
    EXPECT_FALSE(wrapper->appData[1].icon);
    // The broken package is logged and the loop went on past it.
    EXPECT_TRUE(h.log().contains("NameNotFoundException: mx.orvex.broken"));
    EXPECT_TRUE(h.log().contains("PluginWrapper"));
    // Laid out at the end: two games, two slots.
    EXPECT_TRUE(wrapper->AvailableRecommendationsOffline());
    EXPECT_EQ(slotsShown(), (std::vector<bool>{true, true, false, false}));

    // Searching again does not list them twice.
    wrapper->GetRecommendationsOffline();
    EXPECT_EQ(wrapper->appData.size(), 2u);
}

TEST_F(PluginWrapperTest, ABrokenPackageManagerLeavesNoGamesButACollectedList) {
    onAndroid();
    // The platform stays Android while the runtime is taken away, so the search fails inside its
    // Android branch. The list still counts as collected: that flag tells that a search ended, not
    // that it found something.
    AndroidJava::SetCurrent(nullptr);
    wrapper->GetRecommendationsOffline();
    EXPECT_TRUE(wrapper->DataCollected());
    EXPECT_FALSE(wrapper->AvailableRecommendationsOffline());
    EXPECT_TRUE(h.log().contains("no Android runtime"));
}

TEST_F(PluginWrapperTest, TheLayoutDependsOnHowManyGamesThereAre) {
    struct Case {
        int games;
        std::vector<bool> shown;  // the three slots, then onlyOne
    };
    const Case cases[] = {
        {0, {false, false, false, false}}, {1, {false, false, false, true}}, {2, {true, true, false, false}},
        {3, {true, true, true, false}},    {5, {true, true, true, false}},
    };
    for (const auto& c : cases) {
        wrapper->appData.clear();
        // Games with an odd number get no picture, so the consistency check also covers slots
        // without an icon. Of five games, 0, 2 and 4 have one.
        for (int k = 0; k < c.games; ++k)
            wrapper->appData.emplace_back("Game " + std::to_string(k), "mx.orvex.g" + std::to_string(k),
                                          k % 2 ? nullptr : picture("icon" + std::to_string(k)));
        // Whatever an earlier layout showed is hidden first.
        for (auto& g : wrapper->game) g.go->setActive(true);
        wrapper->onlyOne.go->setActive(true);

        wrapper->LoadRecommendationsOffline();
        EXPECT_EQ(slotsShown(), c.shown) << c.games;
        EXPECT_EQ(wrapper->AvailableRecommendationsOffline(), c.games > 0);
        expectSlotsConsistent();
        std::set<std::string> names;
        for (const auto& g : wrapper->game)
            if (g.go->activeSelf()) names.insert(g.name->text());
        // A set drops repeats, so its size shows that no game fills two slots. Five games give
        // min(5, 3) = 3 names; one game gives 0, because it goes to onlyOne, which is not counted
        // here.
        EXPECT_EQ(names.size(), static_cast<std::size_t>(std::min(c.games == 1 ? 0 : c.games, 3)));
    }
    // The single game's slot.
    wrapper->appData.clear();
    wrapper->appData.emplace_back("Math Bar", "mx.orvex.mathbar", picture("png"));
    wrapper->LoadRecommendationsOffline();
    EXPECT_EQ(wrapper->onlyOne.name->text(), "Math Bar");
    EXPECT_EQ(wrapper->downloadLink[0], "mx.orvex.mathbar");
    auto* image = wrapper->onlyOne.button->element().get<host::RawImage>();
    EXPECT_EQ(bytesOf(image->picture()), "png");
    EXPECT_EQ(image->color(), host::Color::white());

    wrapper->RecommendationsNotAvailable();
    EXPECT_FALSE(wrapper->AvailableRecommendationsOffline());
}

TEST_F(PluginWrapperTest, EveryLayoutDrawsTheOrderAnew) {
    wrapper->appData.emplace_back("A", "mx.orvex.a", nullptr);
    wrapper->appData.emplace_back("B", "mx.orvex.b", nullptr);
    std::set<std::string> orders;
    // Two games have two orders. With even draws, the chance that 40 rounds show just one of them
    // is 2 in 2^40.
    for (int round = 0; round < 40; ++round) {
        wrapper->LoadRecommendationsOffline();
        orders.insert(wrapper->game[0].name->text() + wrapper->game[1].name->text());
        expectSlotsConsistent();
    }
    EXPECT_EQ(orders, (std::set<std::string>{"AB", "BA"}));
}

TEST_F(PluginWrapperTest, ATapLaunchesThatGameOnceHoweverOftenItWasLaidOut) {
    onAndroid();
    java->apps = {{"Math Bar", "mx.orvex.mathbar", false, {1}}};
    wrapper->GetRecommendationsOffline();
    // The search has already laid the slots out once, so these calls make it three layouts. A tap
    // handler left over from each would launch the game three times.
    wrapper->LoadRecommendationsOffline();
    wrapper->LoadRecommendationsOffline();
    headless.frame();

    ASSERT_TRUE(headless.click("OnlyOneButton"));
    EXPECT_EQ(java->launched, std::vector<std::string>{"mx.orvex.mathbar"});

    // Two games: each slot launches the game it shows.
    java->apps.push_back({"Word Garden", "mx.orvex.garden", false, {2}});
    java->launched.clear();
    wrapper->GetRecommendationsOffline();
    headless.frame();
    // The taps go from right to left, so the expected list below proves that each button follows
    // its own slot. The order of the games is drawn, hence the links are read back instead of
    // being written out.
    ASSERT_TRUE(headless.click("Slot1Button"));
    ASSERT_TRUE(headless.click("Slot0Button"));
    EXPECT_EQ(java->launched, (std::vector<std::string>{wrapper->downloadLink[1], wrapper->downloadLink[0]}));
    // Without this, two slots that both launched the same game would pass the check above.
    EXPECT_NE(wrapper->downloadLink[0], wrapper->downloadLink[1]);
}

TEST_F(PluginWrapperTest, AGameThatCannotBeLaunchedOnlyLogsWhenDebugging) {
    onAndroid();
    wrapper->downloadLink = {"mx.orvex.uninstalled", "", ""};
    const auto errorLines = [&] {
        std::vector<std::string> out;
        for (const auto& line : h.log().lines())
            if (line.level == host::LogLevel::Error) out.push_back(line.text);
        return out;
    };

    // No manager is registered at this point, so there is no debug flag to turn the message on.
    wrapper->ShowApps(0);
    EXPECT_TRUE(errorLines().empty());

    debuggingManager();
    wrapper->ShowApps(0);  // no launch intent for it
    wrapper->ShowApps(7);  // no such slot
    const auto lines = errorLines();
    // Each failed call writes two error lines: 0 and 1 come from slot 0, 2 and 3 from slot 7.
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[0].rfind("Error: ", 0), 0u);
    EXPECT_NE(lines[0].find("mx.orvex.uninstalled"), std::string::npos);
    EXPECT_EQ(lines[1], "Error open the app");
    EXPECT_EQ(lines[3], "Error open the app");
    EXPECT_TRUE(java->launched.empty());
}

// The desktop: the application entries are the installed games; nothing is ever run from them.
TEST_F(PluginWrapperTest, OnTheDesktopTheApplicationEntriesAreTheInstalledGames) {
    testsupport::TempFolder temp("plugin-desktop");
    const fs::path apps = temp.path() / "share" / "applications";
    // The Exec line of each entry would create this file, so its absence at the end shows that no
    // entry was run.
    const fs::path marker = temp.path() / "ran";
    fs::create_directories(apps);
    // The length 8 covers the PNG signature. What follows is no image data, so the test can
    // compare raw bytes but not a decoded picture.
    const std::string png = std::string("\x89PNG\r\n\x1a\n", 8) + "rest";
    std::ofstream(temp.path() / "mathbar.png", std::ios::binary) << png;
    const auto writeEntry = [&](const std::string& file, const std::string& name, const std::string& package,
                                const std::string& icon = "") {
        std::ofstream(apps / file) << "[Desktop Entry]\nType=Application\nName=" << name << "\nX-Orvex-Game=" << package
                                   << "\nIcon=" << icon << "\nExec=touch " << marker.string() << "\n";
    };
    writeEntry("mathbar.desktop", "Math Bar", "mx.orvex.mathbar", (temp.path() / "mathbar.png").string());
    writeEntry("fractionshake.desktop", "Fraction Shake", "mx.orvex.fractionshake");
    writeEntry("stranger.desktop", "Stranger", "com.example.stranger");
    ::setenv("XDG_DATA_HOME", (temp.path() / "share").c_str(), 1);
    ::setenv("XDG_DATA_DIRS", (temp.path() / "none").c_str(), 1);
    // Names the running game, so that its own entry is left out. The stranger's entry drops out
    // because its package is not the maker's, which leaves one game.
    DesktopGames::ownPackageName = "mx.orvex.fractionshake";

    wrapper->GetRecommendationsOffline();
    ASSERT_EQ(wrapper->appData.size(), 1u);
    EXPECT_EQ(wrapper->appData[0].gameName, "Math Bar");
    EXPECT_EQ(bytesOf(wrapper->appData[0].icon), png);
    EXPECT_EQ(slotsShown(), (std::vector<bool>{false, false, false, true}));

    // Needed for the check below: the error line is written just when a manager with its debug
    // flag exists.
    debuggingManager();
    headless.frame();
    ASSERT_TRUE(headless.click("OnlyOneButton"));
    EXPECT_TRUE(h.log().contains("Error open the app"));
    EXPECT_FALSE(fs::exists(marker));
}

}  // namespace
