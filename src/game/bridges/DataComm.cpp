/*
 * Asks the hosting page for the player's data, then brings up the intro. StartCommunication passes
 * the page the element's name and three method names; SendMessage finds the element by name and
 * calls the matching setter. The start-up does not check for answers: the intro opens after a
 * short wait even if none has come.
 */
#include "game/bridges/DataComm.hpp"

#include "game/bridges/GameProgressLoader.hpp"
#include "game/bridges/HostPage.hpp"
#include "game/core/GameManager.hpp"
#include "game/flow/InitialController.hpp"
#include "host/Element.hpp"
#include "host/Host.hpp"
#include "host/Log.hpp"

void DataComm::onEnable() {
    if (!instance) {
        instance = this;
    } else if (instance != this) {
        element().destroy();
        return;
    }
    // Once the page has been asked, a later bridge only shows its canvas.
    if (initialized) {
        if (initialCanvas) initialCanvas->setActive(true);
        return;
    }
    startTask(StartCommunication());
}

void DataComm::onDestroy() {
    if (instance == this) instance = nullptr;
}

host::Task DataComm::StartCommunication() {
    HostPage::Call("GetInitialInfo",
                   {element().name(), std::string("SetSave"), std::string("SetID"), std::string("SetUser")});
    // Set before the wait, so a bridge enabled meanwhile does not ask the page a second time.
    initialized = true;
    co_await host::seconds(0.2f);
    if (initialCanvas) initialCanvas->setActive(true);
    host::Element* intro = host().findByName(InitialController::kName);
    if (auto* controller = intro ? intro->get<InitialController>() : nullptr) controller->PlaySound();
    co_await host::nextFrame();
}

void DataComm::SetID(const std::string& _id) { GameManager::Id = _id; }

void DataComm::SetUser(const std::string& _user) { GameManager::User = _user; }

void DataComm::SetSave(const std::string& _saveData) {
    if (_saveData.empty()) host().log().info("No hay datos");
    // The empty text goes through as well, giving a default record and no language change.
    const GameProgressLoader::Loaded loaded = GameProgressLoader::Apply(element(), _saveData);
    if (loaded.languageApplied) host().log().info("languageFromDB: " + loaded.progress.SelectedLanguage);
    host().log().info("BestScore from DB: " + std::to_string(loaded.progress.BestScore) +
                      " SelectedLanguage: " + loaded.progress.SelectedLanguage);
}

bool DataComm::SendMessage(host::Host& host, std::string_view elementName, std::string_view method,
                           const std::string& value) {
    host::Element* target = host.findByName(elementName);
    DataComm* bridge = target ? target->get<DataComm>() : nullptr;
    if (!bridge) return false;
    // These names must match the ones StartCommunication sends, or the page's call is refused.
    if (method == "SetSave")
        bridge->SetSave(value);
    else if (method == "SetID")
        bridge->SetID(value);
    else if (method == "SetUser")
        bridge->SetUser(value);
    else
        return false;
    return true;
}
