/*
 * Holds the class-wide basics that the requests and flows build on: the current player, the
 * platform name, and the conversion between local time and the service's date text. Init keeps the
 * element across scenes and clears the session before cached runs are recovered. Most of the state
 * is static, so it can be read without an instance.
 */
#include "companion/managers/ZemApp.hpp"

#include <ctime>

#include "companion/managers/ZemSaveCache.hpp"
#include "companion/protocol/ServiceDate.hpp"
#include "companion/ui/ZemAppUI.hpp"
#include "host/Element.hpp"
#include "host/Host.hpp"
#include "host/Platform.hpp"

namespace Orvex::Framework::Managers {

const ZemApp::PlayerData& ZemApp::playerData() {
    if (!_playerData) _playerData = PlayerData("0", "Default");
    // The reference points into _playerData, so copy what you need before anything calls
    // SetPlayerData.
    return *_playerData;
}

std::string ZemApp::userName() { return playerData().username; }
std::string ZemApp::userAvatar() { return playerData().avatar; }
std::string ZemApp::userAge() { return playerData().edad; }

std::string ZemApp::OperativeSystem() {
    host::Host* h = host::Host::current();
    const host::PlatformKind kind = h ? h->platform().kind() : host::Platform::current();
    switch (kind) {
        case host::PlatformKind::IPhone: return "ios";
        case host::PlatformKind::WindowsDesktop: return "windows";
        default: return "android";
    }
}

bool ZemApp::isInitialized() { return _isInitialized; }

bool ZemApp::debugEnabled() { return instance != nullptr && instance->debug; }

void ZemApp::SetPlayerData(std::optional<PlayerData> playerData) { _playerData = std::move(playerData); }

void ZemApp::Init() {
    host().keepAcrossScenes(element());
    currentGameSesion.reset();
    ZemSaveCache::RecoverRunningSessions();
}

void ZemApp::SetAccessIcon(bool isEnabled) {
    if (UI::ZemAppUI* ui = UI::ZemAppUI::Instance()) ui->SetAccessIconEnabled(isEnabled);
}

ZemApp::DateTime ZemApp::Now() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    using namespace std::chrono;
    // tm_year counts from 1900 and tm_mon from 0, so 125 and 0 become January 2025. The fields are
    // already local time, which is why the result carries no zone.
    const year_month_day date{year{local.tm_year + 1900}, month{static_cast<unsigned>(local.tm_mon + 1)},
                              day{static_cast<unsigned>(local.tm_mday)}};
    // A leap second (tm_sec 60) is written as the next second would be.
    return local_days{date} + hours{local.tm_hour} + minutes{local.tm_min} + seconds{local.tm_sec};
}

ZemApp::DateTime ZemApp::EarliestDate() { return ServiceDate::Earliest(); }

std::string ZemApp::DateTimeToPHPString(DateTime d) { return ServiceDate::Write(d); }

ZemApp::DateTime ZemApp::PHPStringToDateTime(const std::string& phpString) {
    return ServiceDate::Read(phpString).value_or(EarliestDate());
}

}  // namespace Orvex::Framework::Managers
