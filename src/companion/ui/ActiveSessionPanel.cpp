/*
 * Offers the device's logged user for confirmation and turns the answer into a connection check,
 * whose outcome picks one of four delegates. Each delegate goes through Finish, which stores the
 * result in internetAvailable and initialize before it hides the panel. OnHide then reads the two
 * flags to either end start-up or hand over to the login panel, so they must be set before Hide is
 * called.
 */
#include "companion/ui/ActiveSessionPanel.hpp"

#include <string>

#include "companion/managers/ZemAppPluginBridge.hpp"
#include "companion/managers/ZemComunications.hpp"
#include "companion/ui/LoginPanel.hpp"
#include "companion/ui/ZemAppUI.hpp"
#include "companion/utils/OrvexSerialization.hpp"
#include "host/CanvasGroup.hpp"
#include "host/Element.hpp"
#include "host/Host.hpp"
#include "host/Log.hpp"
#include "host/Text.hpp"

namespace Orvex::Framework::UI {

namespace {

using Managers::ZemApp;
using Utils::OrvexSerialization;

// The device's logged-user text, read; none for an empty text or one that is not such a record.
std::optional<ZemApp::LoggedUserData> readLoggedUser(const std::string& text) {
    return OrvexSerialization::TryFromJson<ZemApp::LoggedUserData>(
        text, {.failureLine = "Unreadable logged user from the device", .level = host::LogLevel::Warning});
}

}  // namespace

void ActiveSessionPanel::OnShow() {
    const std::string loggedUser = Managers::ZemAppPluginBridge::GetLoggedUserInfo();
    if (!loggedUser.empty()) {
        if (const auto record = readLoggedUser(loggedUser)) {
            // A readable record replaces the stored player even when it carries none, while an
            // empty or unreadable text leaves playerData and the label as they were.
            playerData = record->playerData;
            if (playerData && userNameLabel) userNameLabel->setText(playerData->username);
        }
    }
    // Undoes the block that CheckConnection put on during an earlier showing; without it the panel
    // would come back with dead buttons.
    SetInteractable(true);
    setActive(PanelActiveSession, true);
}

void ActiveSessionPanel::SetInteractable(bool interactable) {
    if (auto* group = element().get<host::CanvasGroup>()) group->setInteractable(interactable);
}

void ActiveSessionPanel::ConfirmUser() {
    CheckConnection(&ActiveSessionPanel::ConfirmedUserInternetConnectionOKDelegate,
                    &ActiveSessionPanel::ConfirmedUserInternetConnectionFailedDelegate);
}

void ActiveSessionPanel::DenyUser() {
    CheckConnection(&ActiveSessionPanel::DeniedUserInternetConnectionOKDelegate,
                    &ActiveSessionPanel::DeniedUserInternetConnectionFailedDelegate);
}

void ActiveSessionPanel::CheckConnection(void (ActiveSessionPanel::*onOk)(), void (ActiveSessionPanel::*onFailed)()) {
    ZemApp* manager = ZemApp::Instance();
    // Leaving before the block below keeps the buttons usable when there is no manager to run the
    // check.
    if (!manager) return;
    SetInteractable(false);
    // The check ends some frames later, when the panel may be gone, so the callbacks hold the
    // element's id and look the panel up again instead of keeping `this`.
    const std::uint64_t id = element().id();
    auto call = [id](void (ActiveSessionPanel::*handler)()) {
        return [id, handler] {
            if (ActiveSessionPanel* panel = livePanel<ActiveSessionPanel>(id)) (panel->*handler)();
        };
    };
    manager->startTask(Managers::ZemComunications::CheckInternetConnection(call(onOk), call(onFailed)));
}

// Passing dropContentNow as false leaves the content up for OnHide to take down as it brings in
// the login panel.
void ActiveSessionPanel::Finish(bool online, bool initializeAfter, bool dropContentNow) {
    internetAvailable = online;
    ZemApp::internetAvailable = online;
    initialize = initializeAfter;
    Hide();
    if (dropContentNow) setActive(PanelActiveSession, false);
}

void ActiveSessionPanel::ConfirmedUserInternetConnectionOKDelegate() {
    ZemApp::SetPlayerData(playerData);
    Finish(true, true, true);
}

void ActiveSessionPanel::ConfirmedUserInternetConnectionFailedDelegate() {
    ZemApp::SetPlayerData(playerData);
    Finish(false, true, true);
}

// Denied while online: initialize stays false, which sends OnHide down its login branch.
void ActiveSessionPanel::DeniedUserInternetConnectionOKDelegate() { Finish(true, false, false); }

// Denied while offline: login is skipped and start-up ends offline, with no player data handed to
// ZemApp here.
void ActiveSessionPanel::DeniedUserInternetConnectionFailedDelegate() { Finish(false, true, true); }

// Of the four flag pairs, offline with initialize false does nothing here, and no delegate
// produces it.
void ActiveSessionPanel::OnHide() {
    if (initialize) {
        ZemAppUI::EndStartUp(internetAvailable);
    } else if (internetAvailable) {
        setActive(PanelActiveSession, false);
        ZemAppUI* ui = ZemAppUI::Instance();
        if (ui && ui->loginPanel) ui->loginPanel->Show(0);
        setActive(panelL, true);
    }
}

}  // namespace Orvex::Framework::UI
