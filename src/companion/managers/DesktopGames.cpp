/*
 * Finds games by walking the XDG application folders and parsing the desktop entries in them.
 * ApplicationFolders gives the folders in order of precedence, Find walks them through entriesOf,
 * and ReadEntry turns one file into a Game, with ReadIcon supplying its picture. The folder order
 * matters, because the first entry with a given id or package wins. Missing folders and unusable
 * files are passed over without an error, so the result may simply be empty.
 */
#include "companion/managers/DesktopGames.hpp"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <map>
#include <set>
#include <system_error>

#include "host/Files.hpp"

namespace Orvex::Framework::Managers {

namespace {

// Entries are a few kilobytes and icons rarely more than a few hundred; larger files are skipped
// rather than read whole.
constexpr std::uintmax_t kMaxEntrySize = 256 * 1024;
constexpr std::uintmax_t kMaxIconSize = 4 * 1024 * 1024;
constexpr int kMaxFolderDepth = 4;
// The eight bytes a PNG file starts with. None of them is zero, so the view built from the literal
// covers them all.
constexpr std::string_view kPngSignature = "\x89PNG\r\n\x1a\n";

// An unset variable and an empty one both come back as empty text, so callers treat them alike.
std::string envOrEmpty(const char* name) {
    const char* value = std::getenv(name);
    return value ? std::string(value) : std::string();
}

std::string_view trim(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t' || text.back() == '\r')) text.remove_suffix(1);
    // The result is a view into the caller's text, not a copy. The carriage return is stripped
    // only at the end, which lets files with CRLF line ends parse the same way.
    return text;
}

// The escapes a desktop entry's string values may hold.
std::string unescape(std::string_view value) {
    std::string out;
    out.reserve(value.size());
    for (std::size_t i = 0; i < value.size(); ++i) {
        // A backslash as the very last character has nothing to escape and is kept as it is.
        if (value[i] != '\\' || i + 1 == value.size()) {
            out += value[i];
            continue;
        }
        // Taking the second character here, in the same step, keeps an escaped backslash from
        // starting another escape: two backslashes and an n give one backslash and an n, not a
        // line break.
        switch (const char next = value[++i]) {
            case 's': out += ' '; break;
            case 'n': out += '\n'; break;
            case 't': out += '\t'; break;
            case 'r': out += '\r'; break;
            case '\\': out += '\\'; break;
            // An unknown escape keeps both characters, so "\;" stays "\;".
            default:
                out += '\\';
                out += next;
                break;
        }
    }
    return out;
}

// The keys of the [Desktop Entry] group; the first of a repeated key counts.
std::map<std::string, std::string, std::less<>> desktopEntryKeys(std::string_view text) {
    std::map<std::string, std::string, std::less<>> keys;
    bool inEntryGroup = false;
    while (!text.empty()) {
        const auto end = text.find('\n');
        const std::string_view line = trim(text.substr(0, end));
        // A last line without a line break ends the loop by leaving an empty view.
        text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
        if (line.empty() || line.front() == '#') continue;
        if (line.front() == '[') {
            // Any other group header switches collecting off again, so a Name in a "[Desktop
            // Action ...]" group cannot be taken for the application's name.
            inEntryGroup = line == "[Desktop Entry]";
            continue;
        }
        if (!inEntryGroup) continue;
        const auto equals = line.find('=');
        if (equals == std::string_view::npos) continue;
        const std::string key(trim(line.substr(0, equals)));
        // try_emplace leaves an existing key alone, which is what makes the first one count. A
        // translated "Name[de]" is a key of its own and does not replace "Name". Only the first
        // '=' splits the line, so a value may contain more of them.
        if (!key.empty()) keys.try_emplace(key, unescape(trim(line.substr(equals + 1))));
    }
    return keys;
}

std::string lowerExtension(const std::filesystem::path& file) {
    std::string ext = file.extension().string();
    // tolower is undefined for negative values, hence the cast to unsigned char for bytes above
    // 127.
    for (char& c : ext) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return ext;
}

// Looks at the first 4096 bytes only, which leaves room for an XML declaration or comments before
// the tag; a shorter file is searched whole.
bool looksLikeSvg(std::string_view bytes) { return bytes.substr(0, 4096).find("<svg") != std::string_view::npos; }

void addFolder(std::vector<std::filesystem::path>& folders, const std::filesystem::path& base) {
    // Relative entries are invalid in the XDG variables and are ignored.
    if (base.empty() || base.is_relative()) return;
    auto folder = (base / "applications").lexically_normal();
    // Keeps the first position of a folder named twice. The comparison is on normalized text, so
    // "/usr/./share" equals "/usr/share", but links are not resolved.
    if (std::find(folders.begin(), folders.end(), folder) == folders.end()) folders.push_back(std::move(folder));
}

// Desktop file ids of one folder, sorted, with the files they name: "sub/a.desktop" is "sub-a.desktop".
std::map<std::string, std::filesystem::path> entriesOf(const std::filesystem::path& folder) {
    std::map<std::string, std::filesystem::path> entries;
    std::error_code error;
    // A folder that does not exist is normal here; the error_code overloads report it without
    // throwing.
    if (!std::filesystem::is_directory(folder, error)) return entries;
    std::filesystem::recursive_directory_iterator it(folder, std::filesystem::directory_options::skip_permission_denied,
                                                     error);
    const std::filesystem::recursive_directory_iterator end;
    for (; !error && it != end; it.increment(error)) {
        // Files directly in the folder have depth 0. A directory at depth 4 is not entered, so
        // "a/b/c/d/x.desktop" is still found, and anything one folder deeper is not.
        if (it.depth() >= kMaxFolderDepth) it.disable_recursion_pending();
        const auto& path = it->path();
        if (path.extension() != ".desktop" || !it->is_regular_file(error)) continue;
        std::string id = path.lexically_relative(folder).generic_string();
        std::replace(id.begin(), id.end(), '/', '-');
        // "sub/a.desktop" and "sub-a.desktop" give the same id; emplace keeps whichever the walk
        // meets first, and directory order is unspecified.
        entries.emplace(std::move(id), path);
    }
    return entries;
}

}  // namespace

std::vector<std::filesystem::path> DesktopGames::ApplicationFolders() {
    std::vector<std::filesystem::path> folders;
    std::filesystem::path dataHome = envOrEmpty("XDG_DATA_HOME");
    // A relative XDG_DATA_HOME counts as unset and falls back to the default below HOME.
    if (dataHome.empty() || dataHome.is_relative()) {
        const std::string home = envOrEmpty("HOME");
        // Without HOME the path stays empty, and addFolder drops it.
        dataHome = home.empty() ? std::filesystem::path() : std::filesystem::path(home) / ".local" / "share";
    }
    addFolder(folders, dataHome);

    std::string dataDirs = envOrEmpty("XDG_DATA_DIRS");
    if (dataDirs.empty()) dataDirs = "/usr/local/share:/usr/share";
    std::string_view rest = dataDirs;
    while (!rest.empty()) {
        const auto colon = rest.find(':');
        // An empty part between two colons becomes an empty path, which addFolder ignores:
        // "/a::/b" gives "/a/applications" and "/b/applications".
        addFolder(folders, std::filesystem::path(rest.substr(0, colon)));
        rest = colon == std::string_view::npos ? std::string_view() : rest.substr(colon + 1);
    }
    return folders;
}

std::vector<DesktopGames::Game> DesktopGames::Find(const std::vector<std::filesystem::path>& folders) {
    std::vector<Game> games;
    std::set<std::string> seenIds;
    std::set<std::string> seenPackages;
    for (const auto& folder : folders) {
        for (const auto& [id, file] : entriesOf(folder)) {
            // The id is recorded before the file is read. That is why a hidden or foreign entry
            // still masks the same id in a later folder.
            if (!seenIds.insert(id).second) continue;
            auto game = ReadEntry(file);
            // The package is recorded only once an entry has been read successfully, so a rejected
            // entry does not block another id that carries the same package.
            if (game && seenPackages.insert(game->packageName).second) games.push_back(std::move(*game));
        }
    }
    return games;
}

std::optional<DesktopGames::Game> DesktopGames::ReadEntry(const std::filesystem::path& file) {
    const auto text = host::Files::readFile(file, kMaxEntrySize);
    if (!text) return std::nullopt;
    const auto keys = desktopEntryKeys(*text);
    // A missing key reads as empty text, so the checks below treat absent and empty values the
    // same way.
    const auto value = [&](std::string_view key) -> std::string {
        const auto found = keys.find(key);
        return found == keys.end() ? std::string() : found->second;
    };
    // Both comparisons are exact and case-sensitive; an entry without a Type is rejected too.
    if (value("Type") != "Application" || value("Hidden") == "true") return std::nullopt;
    Game game;
    game.packageName = value(kGameKey);
    game.name = value("Name");
    if (game.packageName.empty() || game.name.empty()) return std::nullopt;
    // A theme icon name would need the icon theme's lookup; only a file path gives a picture.
    if (const std::filesystem::path icon = value("Icon"); icon.is_absolute()) game.icon = ReadIcon(icon);
    game.entry = file;
    return game;
}

// A null result does not reject the game: ReadEntry still returns it, without an icon.
std::shared_ptr<const host::Picture> DesktopGames::ReadIcon(const std::filesystem::path& file) {
    const std::string ext = lowerExtension(file);
    // Other extensions are turned away before anything is read from disk.
    if (ext != ".png" && ext != ".svg") return nullptr;
    const auto bytes = host::Files::readFile(file, kMaxIconSize);
    if (!bytes) return nullptr;
    // The extension alone is only a claim; the decoder gets what really is such a file.
    if (ext == ".png" ? !bytes->starts_with(kPngSignature) : !looksLikeSvg(*bytes)) return nullptr;
    auto picture = std::make_shared<host::Picture>();
    // The file's bytes are stored still encoded; nothing is decoded here.
    picture->bytes.assign(bytes->begin(), bytes->end());
    return picture;
}

}  // namespace Orvex::Framework::Managers
