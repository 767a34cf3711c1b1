#include "app/ScreenshotTour.hpp"

#include <algorithm>
#include <array>
#include <fstream>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <utility>

#include "app/DemoPlayer.hpp"
#include "companion/localization/OrvexLanguage.hpp"
#include "companion/managers/ZemApp.hpp"
#include "companion/managers/ZemAppConfig.hpp"
#include "companion/protocol/ServiceMessageKeys.hpp"
#include "companion/ui/ActiveSessionPanel.hpp"
#include "companion/ui/AlertPanel.hpp"
#include "companion/ui/LoginPanel.hpp"
#include "companion/ui/PasswordResetMethod1Panel.hpp"
#include "companion/ui/PasswordResetMethod2Panel.hpp"
#include "companion/ui/PasswordResetNewPasswordPanel.hpp"
#include "companion/ui/PasswordResetPanel.hpp"
#include "companion/ui/RegisterPanel.hpp"
#include "companion/ui/ZemAppSplash.hpp"
#include "companion/ui/ZemAppTemplate.hpp"
#include "companion/ui/ZemAppUI.hpp"
#include "game/core/GameManager.hpp"
#include "game/core/LevelTables.hpp"
#include "game/core/OrderReview.hpp"
#include "game/flow/GamePlayTutorial.hpp"
#include "game/flow/InitialController.hpp"
#include "game/flow/ScreenReader.hpp"
#include "game/flow/SlidersTutorial.hpp"
#include "game/flow/UIcontroller.hpp"
#include "host/Element.hpp"
#include "host/Files.hpp"
#include "host/Platform.hpp"
#include "host/Resources.hpp"
#include "host/headless/HeadlessHost.hpp"
#include "host/sdl/OffscreenCanvas.hpp"
#include "scenes/GameScenes.hpp"
#include "scenes/intro/IntroScene.hpp"
#include "scenes/menu/MenuScene.hpp"

namespace {

using host::headless::HeadlessHost;
using Orvex::Framework::Localization::OrvexLanguage;
using Orvex::Framework::Localization::ServiceMessageKeys;
using Orvex::Framework::Managers::ZemApp;
using Orvex::Framework::Managers::ZemAppConfig;
using Orvex::Framework::UI::EAlertType;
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
    return settleWhen(
        headless, [] { return ui() && ui()->splashScreen && ui()->splashScreen->isActiveAndEnabled(); }, 3.0f, 2.5f);
}

bool reachIntro(HeadlessHost& headless) {
    // The intro begins once the companion's start-up is over; the first press shows a line.
    if (!headless.advanceUntil([&] { return headless.isVisible(IntroScene::kStartButton); }, kStartUpSeconds))
        return false;
    return headless.click(IntroScene::kStartButton) &&
           settleWhen(
               headless, [&] { return headless.isVisible(IntroScene::kDialog + std::string("0")); }, 2.0f,
               3 * kSettleSeconds);  // the characters walk in meanwhile
}

// Three presses on: the girl's example order, its fractions drawn.
bool reachIntroExample(HeadlessHost& headless) {
    for (int press = 0; press < 3; ++press)
        if (!headless.click(IntroScene::kStartButton)) return false;
    return settleWhen(
        headless, [&] { return headless.isVisible(IntroScene::kDialog + std::string("2")); }, 2.0f);
}

// One more: the cat's line.
bool reachIntroCat(HeadlessHost& headless) {
    return headless.click(IntroScene::kStartButton) &&
           settleWhen(
               headless, [&] { return headless.isVisible(IntroScene::kDialog + std::string("3")); }, 2.0f);
}

// The index of the longest of `lines` (in letters, not bytes), the first of equals.
std::size_t longest(const std::vector<std::string>& lines) {
    const auto letters = [](const std::string& text) {
        return std::count_if(text.begin(), text.end(), [](char c) { return (c & 0xC0) != 0x80; });
    };
    std::size_t best = 0;
    for (std::size_t i = 1; i < lines.size(); ++i)
        if (letters(lines[i]) > letters(lines[best])) best = i;
    return best;
}

// The welcome's longest line in the language shown, in its own bubble, whichever it is: the
// intro is pressed on from that line.
bool reachIntroLongest(HeadlessHost& headless) {
    host::Element* e = headless.host().findByName(InitialController::kName);
    auto* intro = e ? e->get<InitialController>() : nullptr;
    const auto& welcome = GameManager::Language.Welcome;
    if (!intro || welcome.empty()) return false;
    const std::size_t line = longest(welcome);
    intro->counter = static_cast<int>(line);
    const std::string bubble = IntroScene::kDialog + std::to_string(InitialController::kBubbleOfLine[line]);
    return headless.click(IntroScene::kStartButton) &&
           settleWhen(
               headless, [&] { return headless.isTextVisible(welcome[line]); }, 2.0f) &&
           headless.isVisible(bubble);
}

// The tour asks for a teacher's table with faults, so the menu opens with its notice.
bool reachRefusedTable(HeadlessHost& headless) {
    if (!headless.click(IntroScene::kSkipButton)) return false;
    // The menu's own entrance takes a little longer than a panel's.
    const auto noticeShows = [&] {
        return headless.host().activeSceneIndex() == GameScenes::kMenuScene && headless.isVisible(MenuScene::kNotice);
    };
    return settleWhen(headless, noticeShows, 5.0f, 2 * kSettleSeconds);
}

bool reachMenu(HeadlessHost& headless) {
    return headless.click(MenuScene::kCloseNotice) &&
           settleWhen(
               headless, [&] { return headless.isVisible(MenuScene::kPlayButton); }, 1.0f);
}

bool reachCredits(HeadlessHost& headless) {
    return headless.click(MenuScene::kCreditsButton) &&
           settleWhen(
               headless, [&] { return headless.isVisible(MenuScene::kCloseCredits); }, 1.0f);
}

bool reachOptions(HeadlessHost& headless) {
    if (!headless.click(MenuScene::kCloseCredits) ||
        !settleWhen(
            headless, [&] { return headless.isVisible(MenuScene::kOptionsButton); }, 2.0f))
        return false;
    return headless.click(MenuScene::kOptionsButton) && settleWhen(
                                                            headless,
                                                            [&] {
                                                                const host::Element* view =
                                                                    headless.host().findByName(MenuScene::kConfCanvas);
                                                                return view && view->activeInHierarchy();
                                                            },
                                                            2.0f);
}

bool reachLevelTables(HeadlessHost& headless) {
    return headless.click(MenuScene::kLevelsButton) &&
           settleWhen(
               headless, [&] { return headless.isVisible(MenuScene::kCloseLevels); }, 1.0f);
}

// The tutorial's next button, pressed `presses` times, each time once it is offered again; what
// the child is asked to do instead when the tutorial waits for it.
bool pressTutorialOn(HeadlessHost& headless, int presses) {
    using Wait = GamePlayTutorial::Wait;
    for (int i = 0; i < presses; ++i) {
        const Wait wait = GamePlayTutorial::instance ? GamePlayTutorial::instance->Waiting() : Wait::nextButton;
        bool done = false;
        switch (wait) {
            case Wait::cloudButton: done = headless.click("AttendButton"); break;
            case Wait::slider: done = headless.dragSlider("Slider2", SlidersTutorial::MissingPosition()); break;
            case Wait::sendButton: done = headless.click("SendButton"); break;
            case Wait::nextButton:
                done = headless.advanceUntil([&] { return headless.isVisible("NextButton"); }, 15.0f) &&
                       headless.click("NextButton");
                break;
        }
        if (!done) return false;
        headless.advance(1.5f);
    }
    return true;
}

bool reachTutorial(HeadlessHost& headless) {
    if (!headless.click(MenuScene::kCloseLevels) || !headless.click(MenuScene::kCloseOptions) ||
        !headless.click(MenuScene::kPlayButton))
        return false;
    if (!settleWhen(
            headless, [&] { return headless.isVisible("NextButton"); }, 5.0f))
        return false;
    return pressTutorialOn(headless, 1);  // the customer with the order
}

bool reachTutorialClocks(HeadlessHost& headless) { return pressTutorialOn(headless, 4); }

bool reachTutorialSliders(HeadlessHost& headless) {
    if (!pressTutorialOn(headless, 2)) return false;
    headless.advance(6.0f);  // the example amounts slide into place
    return true;
}

// The example glass of the tutorial, poured right or with too much chocolate, under the boss's verdict.
bool reachTutorialGlass(HeadlessHost& headless, bool wrong) {
    if (!pressTutorialOn(headless, 1)) return false;
    return settleWhen(
        headless,
        [wrong] {
            const GamePlayTutorial* script = GamePlayTutorial::instance;
            const host::Element* boss = script ? (wrong ? script->angryBoss : script->happyBoss) : nullptr;
            return boss && boss->activeInHierarchy();
        },
        30.0f, 0.8f);
}

bool reachTutorialGlassRight(HeadlessHost& headless) { return reachTutorialGlass(headless, false); }

bool reachTutorialGlassWrong(HeadlessHost& headless) { return reachTutorialGlass(headless, true); }

// The last line, on the clocks that run out; the stops before show the others' longest lines.
bool reachTutorialLast(HeadlessHost& headless) {
    const auto& lines = GameManager::Language.Tutorial;
    return !lines.empty() && pressTutorialOn(headless, 1) && headless.isTextVisible(lines.back());
}

UIcontroller* screen(HeadlessHost& headless) {
    host::Element* e = headless.host().findByName("UIController");
    return e ? e->get<UIcontroller>() : nullptr;
}

bool reachBar(HeadlessHost& headless) {
    // The rest of the tutorial, then the level's countdown and the first customers.
    while (!screen(headless))
        if (!pressTutorialOn(headless, 1)) return false;
    if (!headless.advanceUntil([&] { return DemoPlayer::WaitingCustomer(headless.host()) != nullptr; }, 20.0f))
        return false;
    headless.advance(8.0f);  // a second customer comes in, the first clock runs a little
    return true;
}

bool reachOrder(HeadlessHost& headless) {
    host::Element* customer = DemoPlayer::WaitingCustomer(headless.host());
    return customer && headless.clickAt(customer->worldRect().center()) &&
           settleWhen(
               headless, [&] { return headless.isVisible("AttendButton"); }, 2.0f);
}

bool reachSliders(HeadlessHost& headless) {
    return headless.click("AttendButton") && settleWhen(
                                                 headless, [&] { return headless.isVisible("SendButton"); }, 2.0f);
}

struct Pour {
    std::size_t slider = 0;
    float amount = 0;
};

// Sets every slider to the order's amount, but for `wrong`.
bool setSliders(HeadlessHost& headless, std::optional<Pour> wrong) {
    const std::vector<float> order = GameManager::order;
    for (std::size_t j = 0; j < order.size(); ++j) {
        const float amount = wrong && wrong->slider == j ? wrong->amount : order[j];
        if (!headless.dragSlider("Slider" + std::to_string(j), amount * 100)) return false;
    }
    return true;
}

// The first slider wrong.
Pour firstWrong() {
    const float asked = GameManager::order.empty() ? 0.0f : GameManager::order.front();
    return {0, asked >= 0.5f ? 0.0f : 1.0f};
}

// The wrong pour (an empty or a full slider) whose hint, in the language shown, is the longest.
std::optional<Pour> longestHint() {
    const std::optional<OrderReview> review = OrderReview::OfCurrentOrder();
    if (!review) return std::nullopt;
    std::vector<std::string> hints;
    std::vector<Pour> pours;
    for (std::size_t j = 0; j < review->flavours.size(); ++j)
        for (const int parts : {0, review->flavours[j].grid}) {
            OrderReview::Flavour f = review->flavours[j];
            if (parts == f.askedParts) continue;
            f.pouredParts = parts;
            f.verdict = parts < f.askedParts ? OrderReview::Verdict::TooLittle : OrderReview::Verdict::TooMuch;
            hints.push_back(OrderReview::Hint(f, GameManager::Language));
            pours.push_back({j, parts == 0 ? 0.0f : 1.0f});
        }
    if (pours.empty()) return std::nullopt;
    return pours[longest(hints)];
}

bool sendOrder(HeadlessHost& headless, std::optional<Pour> wrong) {
    return setSliders(headless, wrong) && headless.click("SendButton");
}

// The knobs tell the amounts they were set to.
bool reachSlidersSet(HeadlessHost& headless) {
    if (!setSliders(headless, std::nullopt)) return false;
    headless.advance(kSettleSeconds);
    return true;
}

bool reachDispensing(HeadlessHost& headless) {
    if (!headless.click("SendButton")) return false;
    headless.advance(4.0f);  // the glass is on its way, half filled
    return true;
}

bool faceShown(HeadlessHost& headless, std::size_t face) {
    const UIcontroller* ui = screen(headless);
    return ui && face < ui->faces.size() && ui->faces[face] && ui->faces[face]->activeInHierarchy();
}

bool reachHappyBoss(HeadlessHost& headless) {
    return settleWhen(
        headless, [&] { return faceShown(headless, 0); }, 30.0f, 0.8f);
}

// Waits for the bar, then serves the next customer through the cloud and the sliders, pouring
// what `wrong` says wrong.
bool serveNext(HeadlessHost& headless, const std::function<std::optional<Pour>()>& wrong) {
    if (!headless.advanceUntil([&] { return DemoPlayer::WaitingCustomer(headless.host()) != nullptr; }, 40.0f))
        return false;
    return reachOrder(headless) && reachSliders(headless) && sendOrder(headless, wrong());
}

std::optional<Pour> allRight() { return std::nullopt; }

bool reachAngryBoss(HeadlessHost& headless) {
    return serveNext(headless, firstWrong) && settleWhen(
                                                  headless, [&] { return faceShown(headless, 1); }, 30.0f, 0.8f);
}

bool reachRestart(HeadlessHost& headless) {
    return settleWhen(
        headless, [&] { return headless.isVisible("RestartButton"); }, 10.0f);
}

bool reachSummary(HeadlessHost& headless) {
    if (!headless.click("RestartButton")) return false;
    for (int i = 0; i < 3; ++i)
        if (!serveNext(headless, allRight)) return false;
    // The score counted up and every star turned (the stars take longer than a short count).
    return settleWhen(
        headless, [&] { return screen(headless) && screen(headless)->changeLevel; }, 40.0f, 2.5f);
}

// The next level, where the first customer waits until the clock runs out.
bool reachTimeUp(HeadlessHost& headless) {
    if (!headless.click("NextLevelButton") ||
        !headless.advanceUntil([&] { return DemoPlayer::WaitingCustomer(headless.host()) != nullptr; }, 20.0f))
        return false;
    return settleWhen(
        headless, [&] { return headless.isVisible("RestartButton"); }, 300.0f);
}

// The level again, its first order poured so that the explanation gives its longest hint.
bool reachLongestHint(HeadlessHost& headless) {
    return headless.click("RestartButton") && serveNext(headless, longestHint) &&
           settleWhen(
               headless, [&] { return headless.isVisible("RestartButton"); }, 40.0f);
}

bool reachGameOver(HeadlessHost& headless) {
    // The screen the game shows once the clocks would be too short to play.
    return headless.host().instantiate("Prefabs/GameOver") && settleWhen(
                                                                  headless, [] { return true; }, 0.1f, 2.0f);
}

// Back in the menu after the game over: the first level is done, so the map shows its stars and
// the way on from the second.
bool reachLevelMap(HeadlessHost& headless) {
    return headless.click("FinishButton") &&
           settleWhen(
               headless,
               [&] {
                   return headless.host().activeSceneIndex() == GameScenes::kMenuScene &&
                          headless.isVisible(MenuScene::kGoOnButton);
               },
               5.0f, 2 * kSettleSeconds);
}

// A teacher's table of two faults: five machines in the second level, fifths in the fourth.
std::string teachersTable() {
    std::string levels;
    for (int i = 1; i <= 6; ++i) {
        const int machines = i == 2 ? 5 : 3;
        const int den = i == 4 ? 5 : 2;
        levels += std::string(i > 1 ? "," : "") + R"({"NumberOfMachines":)" + std::to_string(machines) +
                  R"(,"LevelFractions":[{"num":1,"den":)" + std::to_string(den) +
                  R"(},{"num":1,"den":4},{"num":1,"den":8}],"goal":{"num":1,"den":1},"timePerOrder":120,)" +
                  R"("Difficulty":"Easy"})";
    }
    return R"({"starRating":[0,10,20,30],"timePerLevel":240,"level":[)" + levels +
           R"(],"variableGoal":[{"num":1,"den":1}]})";
}

bool reachLogin(HeadlessHost& headless) {
    // Offline the start-up never asks for a login, so the panel is opened once it is over.
    if (!headless.advanceUntil([] { return ZemApp::isInitialized(); }, kStartUpSeconds)) return false;
    if (!ui() || !ui()->loginPanel) return false;
    ui()->loginPanel->Show(0);
    return settleWhen(
        headless, [] { return shown(ui()->loginPanel); }, 1.0f);
}

bool reachAlert(HeadlessHost& headless) {
    if (!headless.type(ZemAppTemplate::kUserNameField, "luna") ||
        !headless.type(ZemAppTemplate::kPasswordField, "secreto") || !headless.click(ZemAppTemplate::kLoginButton))
        return false;
    return settleWhen(
        headless, [] { return ui() && shown(ui()->alertPanel); }, 2.0f);
}

// The login panel's ways on, each as the child sees it once the login panel has gone.
bool reachRegistration(HeadlessHost& headless) {
    if (!settleWhen(
            headless, [] { return !shown(ui()->alertPanel); }, 5.0f) ||
        !ui()->registerPanel)
        return false;
    ui()->loginPanel->Hide();
    ui()->registerPanel->Show(PanelBase::kPopDuration);
    return settleWhen(
        headless, [] { return shown(ui()->registerPanel) && !shown(ui()->loginPanel); }, 2.0f);
}

// One panel in place of another, as the flow between them shows it.
bool swapPanels(HeadlessHost& headless, PanelBase* from, PanelBase* to) {
    if (!from || !to) return false;
    from->Hide();
    to->Show(PanelBase::kPopDuration);
    return settleWhen(
        headless, [&] { return shown(to) && !shown(from); }, 2.0f);
}

// The recovery's steps after the first: 0 the secret question, 1 the lists, 2 the new password.
PanelBase* recoveryStep(int step) {
    const auto* reset = ui()->resetPasswordPanel;
    if (!reset) return nullptr;
    const std::array<PanelBase*, 3> steps{reset->method1Panel, reset->method2Panel, reset->newPasswordPanel};
    return steps[static_cast<std::size_t>(step)];
}

bool reachPasswordReset(HeadlessHost& headless) {
    return swapPanels(headless, ui()->registerPanel, ui()->resetPasswordPanel);
}

bool reachRecoveryQuestion(HeadlessHost& headless) {
    return swapPanels(headless, ui()->resetPasswordPanel, recoveryStep(0));
}

bool reachRecoveryLists(HeadlessHost& headless) { return swapPanels(headless, recoveryStep(0), recoveryStep(1)); }

bool reachNewPassword(HeadlessHost& headless) { return swapPanels(headless, recoveryStep(1), recoveryStep(2)); }

bool reachActiveSession(HeadlessHost& headless) {
    return swapPanels(headless, recoveryStep(2), ui()->activeSessionPanel);
}

// The longest message the alert box has in the language shown: the service's answers and the
// panels' own errors, from every sheet.
std::string longestMessage() {
    std::vector<std::string> messages;
    for (const auto& [title, sheet] : OrvexLanguage::CurrentEntrySheets())
        for (const auto& entry : sheet) {
            const std::string& key = entry.first;
            const bool answer = std::any_of(ServiceMessageKeys::kAll.begin(), ServiceMessageKeys::kAll.end(),
                                            [&](const ServiceMessageKeys::Entry& e) { return e.key == key; });
            if (answer || key.starts_with("ERROR_")) messages.push_back(entry.second);
        }
    return messages.empty() ? std::string() : messages[longest(messages)];
}

bool reachLongestAlert(HeadlessHost& headless) {
    const std::string message = longestMessage();
    if (message.empty() || !ui()->alertPanel || !ui()->activeSessionPanel) return false;
    ui()->activeSessionPanel->Hide();
    ui()->alertPanel->Show(message, EAlertType::Error, PanelBase::kPopDuration);
    return settleWhen(
        headless, [&] { return shown(ui()->alertPanel) && headless.isTextVisible(message); }, 2.0f);
}

}  // namespace

std::vector<ScreenshotTour::Stop> ScreenshotTour::stops() {
    return {{"splash", reachSplash},
            {"intro", reachIntro},
            {"intro-example", reachIntroExample},
            {"intro-cat", reachIntroCat},
            {"intro-longest", reachIntroLongest},
            {"levels-refused", reachRefusedTable},
            {"menu", reachMenu},
            {"credits", reachCredits},
            {"options", reachOptions},
            {"level-tables", reachLevelTables},
            {"tutorial-customer", reachTutorial},
            {"tutorial-clocks", reachTutorialClocks},
            {"tutorial-sliders", reachTutorialSliders},
            {"tutorial-glass-right", reachTutorialGlassRight},
            {"tutorial-glass-wrong", reachTutorialGlassWrong},
            {"tutorial-last", reachTutorialLast},
            {"bar", reachBar},
            {"order", reachOrder},
            {"sliders", reachSliders},
            {"sliders-set", reachSlidersSet},
            {"dispensing", reachDispensing},
            {"boss-happy", reachHappyBoss},
            {"boss-angry", reachAngryBoss},
            {"restart-wrong-order", reachRestart},
            {"summary", reachSummary},
            {"restart-time-up", reachTimeUp},
            {"restart-longest-hint", reachLongestHint},
            {"game-over", reachGameOver},
            {"level-map", reachLevelMap},
            {"login", reachLogin},
            {"alert", reachAlert},
            {"register", reachRegistration},
            {"password-reset", reachPasswordReset},
            {"recovery-question", reachRecoveryQuestion},
            {"recovery-lists", reachRecoveryLists},
            {"new-password", reachNewPassword},
            {"active-session", reachActiveSession},
            {"alert-longest", reachLongestAlert}};
}

std::vector<std::string> ScreenshotTour::visit(HeadlessHost& headless,
                                               const std::function<void(const std::string& screen)>& atScreen) {
    // A teacher's table that the validator refuses, for the screen that says so.
    const std::string table = "teachers-levels.json";
    headless.host().files().writeText(table, teachersTable());
    LevelTables::forThisRun = headless.host().files().pathOf(table).string();
    startGame(headless);
    std::vector<std::string> missed;
    for (const Stop& stop : stops()) {
        if (stop.reach(headless))
            atScreen(stop.screen);
        else
            missed.push_back(stop.screen);
    }
    LevelTables::forThisRun.clear();
    return missed;
}

std::string ScreenshotTour::localeOf(std::string_view language) {
    // clang-format off
    static constexpr std::pair<std::string_view, std::string_view> kLocales[] = {
        {"English", "en_GB.UTF-8"}, {"Spanish", "es_MX.UTF-8"}, {"Portuguese", "pt_BR.UTF-8"},
        {"French", "fr_FR.UTF-8"}, {"Tzeltal", "tzh_MX.UTF-8"}, {"Nahuatl", "nah_MX.UTF-8"}};
    // clang-format on
    for (const auto& [name, locale] : kLocales)
        if (name == language) return std::string(locale);
    return {};
}

std::vector<std::string> ScreenshotTour::run(const std::filesystem::path& folder, std::ostream& report,
                                             const Options& options) {
    std::filesystem::create_directories(folder);
    HeadlessHost headless{host::HostOptions{.echoLog = false}};
    host::Host& h = headless.host();
    // Both the game and the companion take the device's language on a first start.
    if (!options.language.empty()) h.platform().setLocaleName(localeOf(options.language));
    host::sdl::OffscreenCanvas canvas(static_cast<int>(host::Host::kCanvasWidth),
                                      static_cast<int>(host::Host::kCanvasHeight), h.resources().root() / "art",
                                      h.log());
    std::vector<std::string> unwritten;
    std::vector<std::string> missed = visit(headless, [&](const std::string& screen) {
        const auto file = folder / (screen + ".png");
        // The words a screen reader gives for it, beside the picture.
        std::ofstream(folder / (screen + ".txt"), std::ios::binary) << ScreenReader::Describe(h);
        canvas.render(h.drawList());
        if (options.look) options.look({screen, h.drawList(), canvas});
        if (canvas.savePng(file)) {
            report << file.string() << "\n";
        } else {
            report << "cannot write " << file.string() << "\n";
            unwritten.push_back(screen);
        }
    });
    for (const std::string& screen : missed) report << "screen \"" << screen << "\" did not show\n";
    missed.insert(missed.end(), unwritten.begin(), unwritten.end());
    h.quit();
    return missed;
}
