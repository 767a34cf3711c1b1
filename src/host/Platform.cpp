/*
 * Describes the running system and hands web addresses to the desktop or browser. The locale
 * string comes from an override or the environment and is cut down to its language code, which is
 * either returned as the culture or looked up in a table for an English name. The system
 * description joins what uname reports with the name found in an os-release file. An address is
 * checked first and then goes to the opener that was set or, without one, to the system's own.
 */
#include "host/Platform.hpp"

#include <sys/utsname.h>

#if defined(__EMSCRIPTEN__)
#include <emscripten/emscripten.h>
#else
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

#include <algorithm>
#include <array>
#include <cstdlib>
#include <thread>
#include <utility>

#include "host/Files.hpp"

#if !defined(__EMSCRIPTEN__)
// POSIX leaves this declaration to the program; posix_spawnp below needs it to give the child this
// process's environment.
extern char** environ;
#endif

namespace host {

namespace {

struct LanguageName {
    std::string_view code;
    std::string_view name;
};

// ISO 639 codes as POSIX locales use them: two letters where the language has them.
// clang-format off
constexpr std::array kLanguages = std::to_array<LanguageName>({
    {"af", "Afrikaans"}, {"ar", "Arabic"},     {"be", "Belarusian"}, {"bg", "Bulgarian"},  {"ca", "Catalan"},
    {"cs", "Czech"},     {"da", "Danish"},     {"de", "German"},     {"el", "Greek"},      {"en", "English"},
    {"es", "Spanish"},   {"et", "Estonian"},   {"eu", "Basque"},     {"fa", "Persian"},    {"fi", "Finnish"},
    {"fo", "Faroese"},   {"fr", "French"},     {"ga", "Irish"},      {"gl", "Galician"},   {"gn", "Guarani"},
    {"he", "Hebrew"},    {"hi", "Hindi"},      {"hr", "Croatian"},   {"hu", "Hungarian"},  {"id", "Indonesian"},
    {"is", "Icelandic"}, {"it", "Italian"},    {"ja", "Japanese"},   {"ko", "Korean"},     {"lt", "Lithuanian"},
    {"lv", "Latvian"},   {"ms", "Malay"},      {"nb", "Norwegian"},  {"nl", "Dutch"},      {"nn", "Norwegian"},
    {"no", "Norwegian"}, {"pl", "Polish"},     {"pt", "Portuguese"}, {"qu", "Quechua"},    {"ro", "Romanian"},
    {"ru", "Russian"},   {"sk", "Slovak"},     {"sl", "Slovenian"},  {"sr", "Serbian"},    {"sv", "Swedish"},
    {"th", "Thai"},      {"tr", "Turkish"},    {"uk", "Ukrainian"},  {"vi", "Vietnamese"}, {"zh", "Chinese"},
    {"tzh", "Tzeltal"},
    // Nahuatl has no two-letter code: the group code and its varieties.
    {"nah", "Nahuatl"}, {"azd", "Nahuatl"}, {"azn", "Nahuatl"}, {"azz", "Nahuatl"}, {"naz", "Nahuatl"},
    {"nch", "Nahuatl"}, {"ncj", "Nahuatl"}, {"ncl", "Nahuatl"}, {"ncx", "Nahuatl"}, {"ngu", "Nahuatl"},
    {"nhc", "Nahuatl"}, {"nhe", "Nahuatl"}, {"nhg", "Nahuatl"}, {"nhi", "Nahuatl"}, {"nhk", "Nahuatl"},
    {"nhm", "Nahuatl"}, {"nhn", "Nahuatl"}, {"nhp", "Nahuatl"}, {"nhq", "Nahuatl"}, {"nht", "Nahuatl"},
    {"nhv", "Nahuatl"}, {"nhw", "Nahuatl"}, {"nhx", "Nahuatl"}, {"nhy", "Nahuatl"}, {"nhz", "Nahuatl"},
    {"nln", "Nahuatl"}, {"nlv", "Nahuatl"}, {"npl", "Nahuatl"}, {"nsu", "Nahuatl"}, {"nuz", "Nahuatl"},
});
// clang-format on

bool isAsciiLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
// ASCII only, unlike std::tolower, so the C locale has no say in the result and negative char
// values pass through unchanged.
char toLower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

// The language part of "language[_territory][.codeset][@modifier]" in lower case; empty for
// "C", "POSIX" and anything that is not an ISO 639 code.
std::string languageCodeOf(std::string_view localeName) {
    // Without a separator find_first_of gives npos and the whole name is kept. "es_MX.UTF-8"
    // becomes "es"; "C" and "POSIX" then fail the length check.
    const auto code = localeName.substr(0, localeName.find_first_of("_.@"));
    if (code.size() < 2 || code.size() > 3 || !std::all_of(code.begin(), code.end(), isAsciiLetter)) return {};
    std::string lower(code);
    std::transform(lower.begin(), lower.end(), lower.begin(), toLower);
    return lower;
}

bool startsWithIgnoringCase(std::string_view text, std::string_view prefix) {
    // The size test must come first: std::equal reads as many characters of text as prefix has.
    return text.size() >= prefix.size() && std::equal(prefix.begin(), prefix.end(), text.begin(),
                                                      [](char a, char b) { return toLower(a) == toLower(b); });
}

// Refuses other schemes (file:, javascript:, ...) and anything a browser or xdg-open could read
// as more than one address: spaces and control characters.
bool isOpenableUrl(std::string_view url) {
    std::size_t schemeLength = 0;
    if (startsWithIgnoringCase(url, "https://"))
        schemeLength = 8;
    else if (startsWithIgnoringCase(url, "http://"))
        schemeLength = 7;
    else
        return false;
    // A scheme with nothing after it is no address.
    if (url.size() == schemeLength) return false;
    return std::none_of(url.begin(), url.end(), [](char c) {
        // Where char is signed, UTF-8 bytes from 0x80 up are negative and would pass for control
        // characters without this cast.
        const auto byte = static_cast<unsigned char>(c);
        return byte <= 0x20 || byte == 0x7F;
    });
}

#if defined(__EMSCRIPTEN__)
// A new tab that cannot reach back into the game's page. A browser that blocks it says so itself.
bool openWithSystem(const std::string& url) {
    EM_ASM({ window.open(UTF8ToString($0), '_blank', 'noopener'); }, url.c_str());
    return true;
}
#else
// Starts the desktop's opener without a shell and without waiting for it; a thread reaps it so
// no zombie is left behind.
bool openWithSystem(const std::string& url) {
#if defined(__APPLE__)
    static constexpr const char* kOpener = "open";
#else
    static constexpr const char* kOpener = "xdg-open";
#endif
    // argv wants writable char pointers and a null at its end, hence the local copies; they only
    // have to last until the spawn call returns.
    std::string program = kOpener;
    std::string argument = url;
    std::array<char*, 3> argv{program.data(), argument.data(), nullptr};
    pid_t child = 0;
    // The opener is looked up on PATH. Success means that it was started, not that a page opened,
    // since its exit status is never read.
    if (::posix_spawnp(&child, kOpener, nullptr, nullptr, argv.data(), environ) != 0) return false;
    // The pid is captured by value because this function returns before the thread is done.
    std::thread([child] { ::waitpid(child, nullptr, 0); }).detach();
    return true;
}
#endif

// Strips one pair of matching quotes; a value without such a pair comes back whole. Backslash
// escapes are resolved only inside double quotes, as in a shell, where single quotes keep them
// literally.
std::string unquoted(std::string_view value) {
    if (value.size() < 2 || (value.front() != '"' && value.front() != '\'') || value.back() != value.front())
        return std::string(value);
    const bool escapes = value.front() == '"';
    value = value.substr(1, value.size() - 2);
    std::string out;
    for (std::size_t i = 0; i < value.size(); ++i) {
        // Steps over the backslash so that the character after it is copied as it is: a\"b becomes
        // a"b. A backslash in last place has nothing to escape and stays.
        if (escapes && value[i] == '\\' && i + 1 < value.size()) ++i;
        out.push_back(value[i]);
    }
    return out;
}

}  // namespace

std::string Platform::versionText() const { return FS_VERSION; }

std::string Platform::osDescription() const {
    std::string description;
    // When uname fails the description stays empty, and the separator below is left out too.
    if (utsname names{}; ::uname(&names) == 0)
        description = std::string(names.sysname) + " " + names.release + " " + names.machine;
    // The second path is a fallback for when the first cannot be read. The first readable file
    // ends the search, even if it holds no name.
    for (const char* file : {"/etc/os-release", "/usr/lib/os-release"}) {
        const auto text = Files::readFile(file);
        if (!text) continue;
        if (const auto name = prettyNameOf(*text); !name.empty())
            description += (description.empty() ? "" : " / ") + name;
        break;
    }
    return description;
}

// Takes the first line that starts with the key; an indented or commented-out one does not match.
std::string Platform::prettyNameOf(std::string_view osRelease) {
    constexpr std::string_view kKey = "PRETTY_NAME=";
    while (!osRelease.empty()) {
        const auto end = osRelease.find('\n');
        auto line = osRelease.substr(0, end);
        // The last line may lack a newline. The rest must then be emptied explicitly: npos + 1
        // wraps to 0 and the loop would start over without end.
        osRelease = end == std::string_view::npos ? std::string_view{} : osRelease.substr(end + 1);
        // Trailing blanks or the \r of a CRLF file would hide the closing quote from unquoted.
        while (!line.empty() && (line.back() == '\r' || line.back() == ' ' || line.back() == '\t'))
            line.remove_suffix(1);
        if (line.starts_with(kKey)) return unquoted(line.substr(kKey.size()));
    }
    return {};
}

// An override wins even when it is empty, which then reads as no locale.
std::string Platform::localeName() const {
    if (localeOverride_) return *localeOverride_;
    for (const char* variable : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = std::getenv(variable);
        if (value && *value) return value;
    }
    return {};
}

// "es_MX.UTF-8" gives "es" and so "Spanish". An empty code matches no entry and ends as "Unknown".
std::string Platform::systemLanguage() const {
    const auto code = languageCodeOf(localeName());
    const auto found = std::find_if(kLanguages.begin(), kLanguages.end(),
                                    [&](const LanguageName& language) { return language.code == code; });
    return std::string(found != kLanguages.end() ? found->name : "Unknown");
}

// Does not consult the table, so "xx_YY" gives "xx" here although systemLanguage answers
// "Unknown".
std::string Platform::systemCulture() const { return languageCodeOf(localeName()); }

// The check comes before either opener, so a replacement opener is not called for a refused
// address.
bool Platform::openUrl(std::string_view url) {
    if (!isOpenableUrl(url)) return false;
    const std::string address(url);
    return opener_ ? opener_(address) : openWithSystem(address);
}

}  // namespace host
