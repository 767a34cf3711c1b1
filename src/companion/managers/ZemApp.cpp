#include "companion/managers/ZemApp.hpp"

#include <charconv>
#include <ctime>
#include <string_view>

#include "companion/managers/ZemSaveCache.hpp"
#include "companion/ui/ZemAppUI.hpp"
#include "host/Element.hpp"
#include "host/Host.hpp"
#include "host/Platform.hpp"

namespace Orvex::Framework::Managers {

namespace {

std::string twoDigits(unsigned value) {
    std::string out = std::to_string(value);
    if (out.size() < 2) out.insert(out.begin(), '0');
    return out;
}

// Reads one whole number and the separator after it; false when either is missing.
bool readPart(std::string_view& text, int& value, char separator) {
    const char* begin = text.data();
    const char* end = text.data() + text.size();
    const auto [next, error] = std::from_chars(begin, end, value);
    if (error != std::errc() || next == begin) return false;
    text.remove_prefix(static_cast<std::size_t>(next - begin));
    if (separator == '\0') return text.empty();
    if (text.empty() || text.front() != separator) return false;
    text.remove_prefix(1);
    return true;
}

}  // namespace

const ZemApp::PlayerData& ZemApp::playerData() {
    if (!_playerData) _playerData = PlayerData("0", "Default");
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
    const year_month_day date{year{local.tm_year + 1900}, month{static_cast<unsigned>(local.tm_mon + 1)},
                              day{static_cast<unsigned>(local.tm_mday)}};
    // A leap second (tm_sec 60) is written as the next second would be.
    return local_days{date} + hours{local.tm_hour} + minutes{local.tm_min} + seconds{local.tm_sec};
}

ZemApp::DateTime ZemApp::EarliestDate() {
    using namespace std::chrono;
    return local_days{year{1} / January / 1} + seconds{0};
}

std::string ZemApp::DateTimeToPHPString(DateTime d) {
    using namespace std::chrono;
    const local_days dayStart = floor<days>(d);
    const year_month_day date{dayStart};
    const hh_mm_ss<seconds> time{d - dayStart};
    return std::to_string(static_cast<int>(date.year())) + "-" + twoDigits(static_cast<unsigned>(date.month())) + "-" +
           twoDigits(static_cast<unsigned>(date.day())) + " " + twoDigits(static_cast<unsigned>(time.hours().count())) +
           ":" + twoDigits(static_cast<unsigned>(time.minutes().count())) + ":" +
           twoDigits(static_cast<unsigned>(time.seconds().count()));
}

ZemApp::DateTime ZemApp::PHPStringToDateTime(const std::string& phpString) {
    using namespace std::chrono;
    std::string_view text = phpString;
    int y = 0, mo = 0, d = 0, h = 0, mi = 0, s = 0;
    if (!readPart(text, y, '-') || !readPart(text, mo, '-') || !readPart(text, d, ' ') || !readPart(text, h, ':') ||
        !readPart(text, mi, ':') || !readPart(text, s, '\0'))
        return EarliestDate();
    // Four-digit years only: the calendar's year wraps past 32767, and no device clock writes more.
    if (y < 1 || y > 9999 || mo < 1 || d < 1 || h < 0 || h > 23 || mi < 0 || mi > 59 || s < 0 || s > 59)
        return EarliestDate();
    const year_month_day date{year{y}, month{static_cast<unsigned>(mo)}, day{static_cast<unsigned>(d)}};
    if (!date.ok()) return EarliestDate();
    return local_days{date} + hours{h} + minutes{mi} + seconds{s};
}

}  // namespace Orvex::Framework::Managers
