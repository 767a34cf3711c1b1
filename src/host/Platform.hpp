#pragma once
// What the program runs on and the few system services the game asks of it.

#include <functional>
#include <optional>
#include <string>
#include <string_view>

#if defined(__APPLE__)
#include <TargetConditionals.h>
#endif

namespace host {

enum class PlatformKind { LinuxDesktop, WindowsDesktop, MacDesktop, Android, IPhone, WebGL, Editor };

class Platform {
public:
    using UrlOpener = std::function<bool(const std::string& url)>;

    // The platform this build is for; Editor is never built, only set by tests.
    static constexpr PlatformKind current() {
#if defined(__EMSCRIPTEN__)
        return PlatformKind::WebGL;
#elif defined(__ANDROID__)
        return PlatformKind::Android;
#elif defined(__APPLE__) && TARGET_OS_IPHONE
        return PlatformKind::IPhone;
#elif defined(__APPLE__)
        return PlatformKind::MacDesktop;
#elif defined(_WIN32)
        return PlatformKind::WindowsDesktop;
#else
        return PlatformKind::LinuxDesktop;
#endif
    }

    PlatformKind kind() const { return kind_; }
    void setKind(PlatformKind kind) { kind_ = kind; }

    std::string versionText() const;
    // Kernel name, release and machine, then the distribution's name when it tells one.
    std::string osDescription() const;

    // From LC_ALL, LC_MESSAGES, LANG (the first set and not empty) unless overridden.
    // The language's English name ("Spanish"), "Unknown" when it cannot be told.
    std::string systemLanguage() const;
    // The locale's ISO 639 code in lower case ("es"), also for a language without an English
    // name here; empty for "C", "POSIX" or no locale.
    std::string systemCulture() const;
    void setLocaleName(std::string localeName) { localeOverride_ = std::move(localeName); }

    // Only http:// and https:// addresses; true when the opener took it.
    bool openUrl(std::string_view url);
    // Replaces the system's opener (the headless backend records the addresses).
    void setUrlOpener(UrlOpener opener) { opener_ = std::move(opener); }

    // PRETTY_NAME of an os-release file's text, empty when it has none.
    static std::string prettyNameOf(std::string_view osRelease);

private:
    std::string localeName() const;

    PlatformKind kind_ = current();
    std::optional<std::string> localeOverride_;
    UrlOpener opener_;
};

}  // namespace host
