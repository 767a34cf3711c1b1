/*
 * Builds the companion's element tree in code and connects its parts. Build makes the manager,
 * then the canvas, then the console. The panel builders lay out a content element, store pointers
 * to it and its controls in the panel component, bind the buttons to the panel's methods and
 * return the panel, which buildCanvas keeps in ZemAppUI. A builder that takes another panel needs
 * that one built first, and the BehaviourAlertPanel guard is handed along to collect elements.
 * BuildDebugLine works apart from this, making one console line per call.
 */
#include "companion/ui/ZemAppTemplate.hpp"

#include <string>
#include <utility>

#include "companion/localization/OrvexLocalize.hpp"
#include "companion/localization/PanelSheetKeys.hpp"
#include "companion/managers/ZemApp.hpp"
#include "companion/managers/ZemAppConfig.hpp"
#include "companion/managers/ZemCache.hpp"
#include "companion/managers/ZemComunications.hpp"
#include "companion/managers/ZemDebug.hpp"
#include "companion/managers/ZemSaveCache.hpp"
#include "companion/ui/ActiveSessionPanel.hpp"
#include "companion/ui/AlertPanel.hpp"
#include "companion/ui/BehaviourAlertPanel.hpp"
#include "companion/ui/ButtonScale.hpp"
#include "companion/ui/ButtonSound.hpp"
#include "companion/ui/CompanionSounds.hpp"
#include "companion/ui/InputFieldOnValueChangeSound.hpp"
#include "companion/ui/LoginPanel.hpp"
#include "companion/ui/TemplateParts.hpp"
#include "companion/ui/TrophiesPanel.hpp"
#include "companion/ui/VersionUpdatePanel.hpp"
#include "companion/ui/ZemAppSplash.hpp"
#include "companion/ui/ZemAppUI.hpp"
#include "host/AudioSource.hpp"
#include "host/Button.hpp"
#include "host/CanvasGroup.hpp"
#include "host/Element.hpp"
#include "host/Host.hpp"
#include "host/Image.hpp"
#include "host/InputField.hpp"
#include "host/Resources.hpp"
#include "host/Text.hpp"

namespace Orvex::Framework::UI {

namespace {

using namespace TemplateParts;
using host::Color;
using host::Element;
using host::Vec2;
using Localization::PanelSheetKeys;

// Sets both the height of the hint strip and the step between stacked lines, so the two change
// together.
constexpr float kConsoleLineHeight = 26;
// Leaves a margin of 20 on each side of the 1280x720 canvas. The insets of 40 and 20 taken from it
// in buildConsole are repeated in BuildDebugLine and have to stay equal there.
constexpr Vec2 kConsoleSize{1240, 680};

// Besides filling the panel's own pointers, this hands four login elements to the guard, so the
// guard must already exist.
LoginPanel& buildLoginPanel(Element& canvas, BehaviourAlertPanel& guard) {
    auto& login = panel<LoginPanel>(canvas, ZemAppTemplate::kLoginPanel);
    Element& content = place(login.element(), "panelLogin", {0, 0}, kPanelSize);
    // The panel keeps its content element apart from its own element; buildActiveSessionPanel
    // later takes this pointer, while the guard gets the outer element.
    login.panelLogin = &content;

    localizedLabel(content, "Title", {0, -230}, {700, 70}, PanelSheetKeys::kLoginTitle, kTitleSize, kOutline, true);
    login.userNameField = &field(content, ZemAppTemplate::kUserNameField, {0, -120},
                                 PanelSheetKeys::kUserNamePlaceholder, host::InputField::ContentType::Standard);
    login.passwordField = &field(content, ZemAppTemplate::kPasswordField, {0, -20},
                                 PanelSheetKeys::kPasswordPlaceholder, host::InputField::ContentType::Password);
    login.loginButton =
        &button(content, ZemAppTemplate::kLoginButton, {0, 95}, {420, 96}, "button_blue", PanelSheetKeys::kLoginButton);
    auto& registerButton = button(content, ZemAppTemplate::kRegisterButton, {-190, 190}, {370, 100}, "button_yellow",
                                  PanelSheetKeys::kRegisterButton, 22);
    auto& forgotButton = button(content, ZemAppTemplate::kForgotPasswordButton, {190, 190}, {370, 100}, "button_yellow",
                                PanelSheetKeys::kForgotPasswordButton, 22);
    login.closeButton = &button(content, ZemAppTemplate::kLoginCloseButton, {365, -255}, {76, 76}, "button_close", {});

    Element& version = place(content, std::string(ZemAppTemplate::kVersionLabel), {270, 262}, {180, 30});
    login.versionLabel = &text(version, 18, kOutline, host::TextAlign::Right);

    // Both fields call the same method, so an edit in either one runs the validation.
    wire(login.userNameField->onValueChanged, login, &LoginPanel::ValidateUserPassword);
    wire(login.passwordField->onValueChanged, login, &LoginPanel::ValidateUserPassword);
    onClick(*login.loginButton, login, &LoginPanel::Login);
    onClick(registerButton, login, &LoginPanel::Register);
    onClick(forgotButton, login, &LoginPanel::RecoverPassword);
    onClick(*login.closeButton, login, &LoginPanel::Close);
    login.closeButton->setCancels(true);

    // The guard works on elements and not on typed controls, hence the element() calls. A control
    // that is replaced here has to be passed on again, or the guard keeps pointing at the old one.
    guard.loginPanel = &login.element();
    guard.userNameLogin = &login.userNameField->element();
    guard.passwordLogin = &login.passwordField->element();
    guard.loginButton = &login.loginButton->element();
    return login;
}

ActiveSessionPanel& buildActiveSessionPanel(Element& canvas, LoginPanel& login) {
    auto& session = panel<ActiveSessionPanel>(canvas, ZemAppTemplate::kActiveSessionPanel);
    Element& content = place(session.element(), "PanelActiveSession", {0, 0}, kPanelSize);
    session.PanelActiveSession = &content;
    // Copies the pointer as it is now, so the login panel has to be complete before this runs;
    // otherwise the session panel would hold null.
    session.panelL = login.panelLogin;

    localizedLabel(content, "Title", {0, -230}, {700, 70}, PanelSheetKeys::kActiveSessionTitle, kTitleSize, kOutline,
                   true);
    picture(place(content, "Avatar", {0, -115}, {140, 140}), "icon_player");
    Element& name = place(content, std::string(ZemAppTemplate::kActiveUserNameLabel), {0, -15}, {700, 60});
    session.userNameLabel = &text(name, 44, kBlue, host::TextAlign::Center, true);
    localizedLabel(content, "Question", {0, 60}, {700, 60}, PanelSheetKeys::kActiveSessionQuestion, 30, kOutline);
    auto& confirm = button(content, ZemAppTemplate::kConfirmUserButton, {-190, 190}, {360, 100}, "button_green",
                           PanelSheetKeys::kConfirmUserButton, 28);
    auto& deny = button(content, ZemAppTemplate::kDenyUserButton, {190, 190}, {360, 100}, "button_blue",
                        PanelSheetKeys::kDenyUserButton, 28);
    onClick(confirm, session, &ActiveSessionPanel::ConfirmUser);
    onClick(deny, session, &ActiveSessionPanel::DenyUser);
    return session;
}

// No words: the trophy and its number speak to a child who does not read yet.
TrophiesPanel& buildTrophiesPanel(Element& canvas) {
    // The same size goes to the panel and to its content, so the two cover each other exactly.
    const Vec2 size{600, 520};
    auto& trophies = panel<TrophiesPanel>(canvas, ZemAppTemplate::kTrophiesPanel, size);
    Element& content = place(trophies.element(), "panelTrophies", {0, 0}, size);
    trophies.panelTrophies = &content;
    picture(place(content, "Trophy Icon", {0, -110}, {220, 220}), "icon_trophy", Color::white());
    Element& amount = place(content, std::string(ZemAppTemplate::kTrophiesAmount), {0, 55}, {400, 100});
    trophies.trophiesAmount = &text(amount, 84, kStar, host::TextAlign::Center, true);
    // The button itself gets no text key; its meaning comes from the icon placed inside it as a
    // child.
    auto& close = button(content, ZemAppTemplate::kTrophiesCloseButton, {0, 185}, {200, 100}, "button_green", {});
    picture(place(close.element(), "Ok Icon", {0, 0}, {64, 64}), "icon_ok");
    onClick(close, trophies, &TrophiesPanel::Close);
    close.setCancels(true);
    return trophies;
}

// The game's icon on a big button leads to the store; there is no way around it.
VersionUpdatePanel& buildVersionUpdatePanel(Element& canvas) {
    const Vec2 size{640, 540};
    auto& update = panel<VersionUpdatePanel>(canvas, ZemAppTemplate::kVersionUpdatePanel, size);
    Element& content = place(update.element(), "panelUpdate", {0, 0}, size);
    update.panelUpdate = &content;
    picture(place(content, "Update Icon", {0, -160}, {150, 150}), "icon_update");
    // This sprite shows until VersionUpdatePanel::OnShow replaces it with the manager's icon,
    // which buildManager loads under the same name.
    update.button = &button(content, ZemAppTemplate::kStoreButton, {0, 70}, {240, 240}, "game_icon", {});
    picture(place(update.button->element(), "Download Icon", {85, 85}, {90, 90}), "icon_download");
    Element& version = place(content, "Version", {0, 240}, {400, 30});
    // Written once at build time, as the version is fixed for the running program.
    text(version, 18, kOutline).setText(Managers::ZemApp::VERSION_INFO);
    onClick(*update.button, update, &VersionUpdatePanel::openStore);
    return update;
}

AlertPanel& buildAlertPanel(Element& canvas) {
    const Vec2 size{680, 320};
    Element& e = place(canvas, std::string(ZemAppTemplate::kAlertPanel), {0, 0}, size);
    e.add<host::AudioSource>();
    auto& alert = e.add<AlertPanel>();
    alert.showAudioCLip = CompanionSounds::PanelShow();
    alert.hideAudioClip = CompanionSounds::PanelHide();
    // The clips are listed in the same order as the looks below, with no sound for the first type.
    alert.audioClips = {nullptr, CompanionSounds::AlertProgress(), CompanionSounds::AlertSuccess(),
                        CompanionSounds::AlertError()};

    Element& box = place(e, "panelAlert", {0, 0}, size);
    picture(box, "panel_frame", kCream).setPreserveAspect(false);
    alert.panelAlert = &box;
    struct Look {
        const char* group;
        const char* icon;
        Color color;
    };
    // The row number is the alert type: the loop uses it for labels and groups and compares it
    // with EAlertType::Progress. A new type needs its row at the matching position, because a
    // missing row would leave null names that the loop reads.
    const Look looks[AlertPanel::kAlertTypes] = {{"None Group", "", kOutline},
                                                 {"Progress Group", "icon_spinner", kBlue},
                                                 {"Success Group", "icon_success", kGreen},
                                                 {"Error Group", "icon_error", kRed}};
    for (std::size_t i = 0; i < AlertPanel::kAlertTypes; ++i) {
        Element& group = place(box, looks[i].group, {0, 0}, size);
        // The first type has an empty icon name and so gets a message without a picture.
        if (*looks[i].icon) {
            Element& icon = place(group, i == static_cast<std::size_t>(EAlertType::Progress) ? "Progress Icon" : "Icon",
                                  {0, -80}, {110, 110});
            picture(icon, looks[i].icon, looks[i].color);
            // Only the progress icon is handed to the alert, which needs no pointer to the others.
            if (i == static_cast<std::size_t>(EAlertType::Progress)) alert.progressIcon = &icon;
        }
        Element& message = place(group, "Message", {0, 60}, {size.x - 60, 150});
        alert.labels[i] = &text(message, 32, kOutline, host::TextAlign::Center, true);
        alert.groups[i] = &group;
        // Every group starts hidden, so the new box shows none of its four messages.
        group.setActive(false);
    }
    return alert;
}

ZemAppSplash& buildSplash(Element& canvas) {
    Element& e = place(canvas, std::string(ZemAppTemplate::kSplash), {0, 0}, kCanvasSize);
    // The first sound sits on the splash's own element and the second on the fader, because
    // playAudioOn looks for a source on the element it is given.
    e.add<host::AudioSource>().setClip(CompanionSounds::SplashWipe());
    auto& splash = e.add<ZemAppSplash>();
    // White, not cream: the companion's magenta name stands out from it at 4.5:1.
    picture(place(e, "Splash Background", {0, 0}, kCanvasSize), {}, Color::white());
    // Logo and wiper share this position and size, so the wiper covers the logo exactly. The
    // offsets in AnimateCoroutine are measured against the width of 320: after 311 a strip of 9 is
    // left, and then the wiper is switched off. A wider logo needs new offsets there.
    const Vec2 logoAt{0, -40};
    const Vec2 logoSize{320, 200};
    picture(place(e, "Splash Logo", logoAt, logoSize), "splash_logo");
    // Covers the logo in the background's colour until its left edge slides away.
    splash.wiper = &picture(place(e, "Wiper", logoAt, logoSize), {}, Color::white());
    // Lets the picture fill whatever rectangle the wiper is given, such as 150 by 200 after the
    // first step.
    splash.wiper->setPreserveAspect(false);
    Element& caption = place(e, "Splash Text", {0, 110}, {600, 70});
    splash.text = &text(caption, 48, ZemAppSplash::kTextColor, host::TextAlign::Center, true);
    splash.text->setText("ZemApp");
    // Placed after the background, logo, wiper and text so that the veil lies over them all. It
    // starts fully black, which is where FadeIn begins.
    Element& fader = place(e, "Fader", {0, 0}, kCanvasSize);
    splash.fader = &picture(fader, {}, Color::black());
    splash.fader->setPreserveAspect(false);
    fader.add<host::AudioSource>().setClip(CompanionSounds::SplashChime());
    return splash;
}

void buildCanvas(Element& root) {
    // The position is half the canvas size, 640 by 360, so the offsets of the children count from
    // the middle of the screen.
    Element& canvas = place(root, std::string(ZemAppTemplate::kCanvas), kCanvasSize * 0.5f, kCanvasSize);
    auto& ui = canvas.add<ZemAppUI>();
    auto& guard = canvas.add<BehaviourAlertPanel>();

    // Made before the panels so that it lies behind them. It starts transparent and inactive, and
    // ZemAppUI switches it on when a fade begins.
    Element& dimmer = place(canvas, std::string(ZemAppTemplate::kBackgroundDimmer), {0, 0}, kCanvasSize);
    ui.backdroundDimmer = &picture(dimmer, {}, Color::clear());
    ui.backdroundDimmer->setPreserveAspect(false);
    dimmer.setActive(false);

    // The order matters: the session panel reads a pointer from the login panel, and the terms
    // panel is given the register panel.
    ui.loginPanel = &buildLoginPanel(canvas, guard);
    ui.activeSessionPanel = &buildActiveSessionPanel(canvas, *ui.loginPanel);
    ui.registerPanel = &RegisterTemplate::buildRegisterPanel(canvas);
    ui.privacyPolicyPanel = &RegisterTemplate::buildTermsAndPrivacyPanel(canvas, *ui.registerPanel);
    ui.resetPasswordPanel = &buildPasswordResetPanels(canvas, guard);
    ui.trophiesPanel = &buildTrophiesPanel(canvas);
    ui.versionUpdatePanel = &buildVersionUpdatePanel(canvas);
    buildRecommendations(canvas, ui);
    ui.alertPanel = &buildAlertPanel(canvas);
    guard.alertPanel = &ui.alertPanel->element();
    // These four are plain copies of what the guard holds at this moment. They have to follow
    // buildPasswordResetPanels, which receives the guard; copied earlier, they could still be
    // null, and later changes in the guard do not reach the alert.
    ui.alertPanel->titlePR = guard.titlePR;
    ui.alertPanel->closePR = guard.closePR;
    ui.alertPanel->userNFPR = guard.userNamePR;
    ui.alertPanel->continuePR = guard.continuePR;

    // Top right corner: with half its size added, the icon ends at 615 of 640 across and at 335 of
    // 360 upwards, a margin of 25 both ways.
    Element& busy = place(canvas, "Access Icon", {575, -295}, {80, 80});
    picture(busy, "icon_busy");
    ui.accessIcon = &busy;

    // Built last so that the splash covers every panel, the alert and the busy icon while it
    // plays.
    ui.splashScreen = &buildSplash(canvas);
}

void buildConsole(Element& root) {
    Element& e = place(root, std::string(ZemAppTemplate::kConsole), kCanvasSize * 0.5f, kConsoleSize);
    auto& console = e.add<Managers::ZemDebug>();
    // The console receives the template's name and not an element, so this has to be the same path
    // that Register gives to BuildDebugLine.
    console.deugTextPrefab = std::string(ZemAppTemplate::kDebugLinePath);
    Element& view = place(e, "Scroll View", {0, 0}, kConsoleSize);
    // Lets the pointer through: the console is for reading while the game goes on.
    picture(view, {}, Color::hex(0x000000, 0.6f)).setRaycastTarget(false);
    console.scrollView = &view;
    console.content = &place(view, "Content", {0, 0}, {kConsoleSize.x - 40, kConsoleSize.y - 20});
    // Whoever opened it by chance learns the way out, on its own dark strip along the bottom.
    Element& hint =
        place(view, std::string(ZemAppTemplate::kConsoleHint), {0, kConsoleSize.y / 2 - kConsoleLineHeight / 2 - 4},
              {kConsoleSize.x, kConsoleLineHeight + 8});
    // The strip's centre is at 340 - 13 - 4 = 323 and its height is 34, so its lower edge falls on
    // 340, the lower edge of the view.
    picture(hint, {}, Color::hex(0x000000, 0.9f)).setRaycastTarget(false);
    text(place(hint, "Text", {0, 0}, {kConsoleSize.x - 40, kConsoleLineHeight}), 20, Color::hex(0xFFD900))
        .setText("Press the Up Arrow key again to close this console");
}

// The manager, its transport and both caches share one element.
void buildManager(Element& root) {
    const auto& config = Managers::ZemAppConfig::Current();
    Element& e = root.addChild(std::string(ZemAppTemplate::kManager));
    auto& manager = e.add<Managers::ZemApp>();
    manager.gameID = config.gameID;
    manager.debug = config.debug;
    manager.icon = e.host().resources().sprite("game_icon");
    // The cast does not check the number, so the configuration has to hold a valid EUrlType value.
    e.add<Managers::ZemComunications>().URLType = static_cast<Managers::EUrlType>(config.URLType);
    e.add<Managers::ZemCache>();
    e.add<Managers::ZemSaveCache>();
}

}  // namespace

// Has to run before either name is instantiated; the host finds the builders by these paths.
void ZemAppTemplate::Register(host::Host& host) {
    host.registerTemplate(std::string(kPath), &ZemAppTemplate::Build);
    host.registerTemplate(std::string(kDebugLinePath), &ZemAppTemplate::BuildDebugLine);
}

void ZemAppTemplate::Build(host::Element& root) {
    buildManager(root);
    buildCanvas(root);
    // The console is a sibling of the canvas and not a child, so deactivating the canvas does not
    // take the console with it.
    buildConsole(root);
}

void ZemAppTemplate::BuildDebugLine(host::Element& root) {
    // Lines are stacked in the order they arrive; the console never removes one it kept.
    std::size_t index = 0;
    // Elements already destroyed but still listed are skipped, so they leave no gap in the stack.
    // Without a console the index stays 0 and the line goes to the top.
    if (const Managers::ZemDebug* console = Managers::ZemDebug::instance; console && console->content)
        for (std::size_t i = 0; i < console->content->childCount(); ++i)
            if (!console->content->child(i).isDestroyed()) ++index;
    const float width = kConsoleSize.x - 40;
    // The content is 660 high and centred, so the first line sits at -330 + 13 = -317, the next at
    // -291, and each further one 26 lower.
    const float top = -(kConsoleSize.y - 20) / 2 + kConsoleLineHeight / 2;
    root.setSize({width, kConsoleLineHeight});
    root.setLocalPosition({0, top + static_cast<float>(index) * kConsoleLineHeight});
    auto& line = text(root, 18, Color::white(), host::TextAlign::Left);
    // A wrapped line would need more than the fixed height and run into the one below it.
    line.setWrap(false);
    line.setRichText(true);
}

}  // namespace Orvex::Framework::UI
