#include "app/ScreenshotTour.hpp"

#include <ostream>

#include "companion/managers/ZemApp.hpp"
#include "companion/managers/ZemAppConfig.hpp"
#include "companion/ui/AlertPanel.hpp"
#include "companion/ui/LoginPanel.hpp"
#include "companion/ui/ZemAppSplash.hpp"
#include "companion/ui/ZemAppTemplate.hpp"
#include "companion/ui/ZemAppUI.hpp"
#include "host/Resources.hpp"
#include "host/headless/HeadlessHost.hpp"
#include "host/sdl/OffscreenCanvas.hpp"
#include "scenes/GameScenes.hpp"
#include "scenes/intro/IntroScene.hpp"
#include "scenes/menu/MenuScene.hpp"

namespace {

using host::headless::HeadlessHost;
using Orvex::Framework::Managers::ZemApp;
using Orvex::Framework::Managers::ZemAppConfig;
using Orvex::Framework::UI::PanelBase;
using Orvex::Framework::UI::ZemAppTemplate;
using Orvex::Framework::UI::ZemAppUI;

// Long enough for a panel's pop-in and most entrance animations.
constexpr float kSettleSeconds = 1.0f;
// The splash, the connection check and the hand-over to the game, with room to spare.
constexpr float kStartUpSeconds = 20.0f;

bool shown(const PanelBase* panel) { return panel && panel->element().activeInHierarchy(); }

ZemAppUI* ui() { return ZemAppUI::instance; }

// The game's start-up as the program runs it, against a service that cannot be reached.
void startGame(HeadlessHost& headless) {
    ZemAppConfig config = ZemAppConfig::Load(headless.host());
    config.serviceScheme = "http";
    for (std::string* address : {&config.developmentHost, &config.productionHost, &config.connectionCheckHost})
        *address = "127.0.0.1:9";  // the discard port, closed everywhere: offline at once
    ZemAppConfig::SetCurrent(config);
    GameScenes::Start(headless.host());
}

bool settleWhen(HeadlessHost& headless, const std::function<bool()>& condition, float maxSeconds,
                float settleSeconds = kSettleSeconds) {
    if (!headless.advanceUntil(condition, maxSeconds)) return false;
    headless.advance(settleSeconds);
    return true;
}

bool reachSplash(HeadlessHost& headless) {
    // Halfway through, when the logo is whole.
    return settleWhen(headless, [] { return ui() && ui()->splashScreen && ui()->splashScreen->isActiveAndEnabled(); },
                      3.0f, 2.5f);
}

bool reachIntro(HeadlessHost& headless) {
    // The intro begins once the companion's start-up is over; the first press shows a line.
    if (!headless.advanceUntil([&] { return headless.isVisible(IntroScene::kStartButton); }, kStartUpSeconds))
        return false;
    return headless.click(IntroScene::kStartButton) &&
           settleWhen(headless, [&] { return headless.isVisible(IntroScene::kDialog + std::string("0")); }, 2.0f,
                      3 * kSettleSeconds);  // the characters walk in meanwhile
}

bool reachMenu(HeadlessHost& headless) {
    if (!headless.click(IntroScene::kSkipButton)) return false;
    // The menu's own entrance takes a little longer than a panel's.
    const auto menuShows = [&] {
        return headless.host().activeSceneIndex() == GameScenes::kMenuScene && headless.isVisible(MenuScene::kPlayButton);
    };
    return settleWhen(headless, menuShows, 5.0f, 2 * kSettleSeconds);
}

bool reachLogin(HeadlessHost& headless) {
    // Offline the start-up never asks for a login, so the panel is opened once it is over.
    if (!headless.advanceUntil([] { return ZemApp::isInitialized(); }, kStartUpSeconds)) return false;
    if (!ui() || !ui()->loginPanel) return false;
    ui()->loginPanel->Show(0);
    return settleWhen(headless, [] { return shown(ui()->loginPanel); }, 1.0f);
}

bool reachAlert(HeadlessHost& headless) {
    if (!headless.type(ZemAppTemplate::kUserNameField, "luna") ||
        !headless.type(ZemAppTemplate::kPasswordField, "secreto") || !headless.click(ZemAppTemplate::kLoginButton))
        return false;
    return settleWhen(headless, [] { return ui() && shown(ui()->alertPanel); }, 2.0f);
}

}  // namespace

std::vector<ScreenshotTour::Stop> ScreenshotTour::stops() {
    return {{"splash", reachSplash}, {"intro", reachIntro}, {"menu", reachMenu},
            {"login", reachLogin},   {"alert", reachAlert}};
}

std::vector<std::string> ScreenshotTour::run(const std::filesystem::path& folder, std::ostream& report) {
    std::filesystem::create_directories(folder);
    HeadlessHost headless{host::HostOptions{.echoLog = false}};
    host::Host& h = headless.host();
    host::sdl::OffscreenCanvas canvas(static_cast<int>(host::Host::kCanvasWidth),
                                      static_cast<int>(host::Host::kCanvasHeight), h.resources().root() / "art",
                                      h.log());
    startGame(headless);
    std::vector<std::string> missed;
    for (const Stop& stop : stops()) {
        if (!stop.reach(headless)) {
            report << "screen \"" << stop.screen << "\" did not show\n";
            missed.push_back(stop.screen);
            continue;
        }
        const auto file = folder / (stop.screen + ".png");
        canvas.render(h.drawList());
        if (canvas.savePng(file)) {
            report << file.string() << "\n";
        } else {
            report << "cannot write " << file.string() << "\n";
            missed.push_back(stop.screen);
        }
    }
    h.quit();
    return missed;
}
