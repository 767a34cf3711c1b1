#pragma once
// The companion's scene elements as one template, "ZemAppGO": the manager with its transport
// and caches, the console, and the "Canvas" with every panel laid out on the 1280x720 canvas
// and wired to its panel's operations. The game's start-up bridge instantiates it.
//
//   ZemAppGO
//     ZemApp             ZemApp, ZemComunications, ZemCache, ZemSaveCache
//     Canvas             ZemAppUI, BehaviourAlertPanel
//       Background Dimmer, the panels, Alert Panel, Access Icon, ZemApp Splash (on top)
//     ZemDebug           the console, hidden until the Up Arrow key
//
// Texts come from the localization sheets (OrvexLocalize); sprites are named here and drawn
// by the backend.

#include <string_view>

namespace host {
class Element;
class Host;
}  // namespace host

namespace Orvex::Framework::UI {

class ZemAppTemplate {
public:
    static constexpr std::string_view kPath = "ZemAppGO";
    // One console line: an element with a rich-text label.
    static constexpr std::string_view kDebugLinePath = "ZemAppGO/DebugLine";

    // Names of the elements a player works, and of those the game looks for.
    static constexpr std::string_view kManager = "ZemApp";
    static constexpr std::string_view kCanvas = "Canvas";
    static constexpr std::string_view kBackgroundDimmer = "Background Dimmer";
    static constexpr std::string_view kConsole = "ZemDebug";
    static constexpr std::string_view kConsoleHint = "Close Hint";
    static constexpr std::string_view kSplash = "ZemApp Splash";
    static constexpr std::string_view kAlertPanel = "Alert Panel";
    static constexpr std::string_view kLoginPanel = "Login Panel";
    static constexpr std::string_view kUserNameField = "User Name Field";
    static constexpr std::string_view kPasswordField = "Password Field";
    static constexpr std::string_view kLoginButton = "Login Button";
    static constexpr std::string_view kRegisterButton = "Register Button";
    static constexpr std::string_view kForgotPasswordButton = "Forgot Password Button";
    static constexpr std::string_view kLoginCloseButton = "Login Close Button";
    static constexpr std::string_view kVersionLabel = "Version Label";
    static constexpr std::string_view kActiveSessionPanel = "Active Session Panel";
    static constexpr std::string_view kActiveUserNameLabel = "Active User Name";
    static constexpr std::string_view kConfirmUserButton = "Confirm User Button";
    static constexpr std::string_view kDenyUserButton = "Deny User Button";
    static constexpr std::string_view kTrophiesPanel = "Trophies Panel";
    static constexpr std::string_view kTrophiesAmount = "Trophies Amount";
    static constexpr std::string_view kTrophiesCloseButton = "Trophies Close Button";
    static constexpr std::string_view kVersionUpdatePanel = "Version Update Panel";
    static constexpr std::string_view kStoreButton = "Store Button";
    static constexpr std::string_view kRecommendationsCloseButton = "Recommendations Close Button";

    // Registers both templates with the host.
    static void Register(host::Host& host);
    // The builders themselves; `root` is the new template element.
    static void Build(host::Element& root);
    static void BuildDebugLine(host::Element& root);
};

}  // namespace Orvex::Framework::UI
