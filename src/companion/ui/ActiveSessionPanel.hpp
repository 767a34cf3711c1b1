#pragma once
// Offers the user already logged in on the device (through the companion plugin): confirm to
// play as them, or deny to log in as someone else. Either way the connection is checked first.

#include <optional>

#include "companion/managers/ZemApp.hpp"
#include "companion/ui/PanelBase.hpp"

namespace host {
class CanvasGroup;
class Element;
class Text;
}  // namespace host

namespace Orvex::Framework::UI {

class ActiveSessionPanel : public PanelBase {
public:
    host::Text* userNameLabel = nullptr;
    host::Element* PanelActiveSession = nullptr;
    std::optional<Managers::ZemApp::PlayerData> playerData;
    bool initialize = false;
    bool internetAvailable = false;
    host::Element* panelL = nullptr;  // the login panel's content, shown when login takes over

    void OnShow() override;
    void OnHide() override;

    void ConfirmUser();
    void DenyUser();

    void ConfirmedUserInternetConnectionOKDelegate();
    void ConfirmedUserInternetConnectionFailedDelegate();
    void DeniedUserInternetConnectionOKDelegate();
    void DeniedUserInternetConnectionFailedDelegate();

private:
    // The canvas group on the panel's own element, which blocks its buttons during the check.
    void SetInteractable(bool interactable);
    void CheckConnection(void (ActiveSessionPanel::*onOk)(), void (ActiveSessionPanel::*onFailed)());
    void Finish(bool online, bool initializeAfter, bool dropContentNow);
};

}  // namespace Orvex::Framework::UI
