#pragma once
// The command line of fraction-shake, and the account the built-in player logs in with.

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The built-in player's account on the companion service. It is never given on the command
// line, where every user of the machine can read it in the process list.
struct DemoAccount {
    static constexpr const char* kVariable = "FRACTION_SHAKE_DEMO_ACCOUNT";

    std::string name;
    std::string password;

    // "NAME:PASSWORD", split at the first colon; one line ending is dropped. None unless both
    // parts hold text.
    static std::optional<DemoAccount> Parse(std::string_view text);
};

class ProgramOptions {
public:
    enum class Mode { Window, Headless, Screenshots };

    static const char* helpText();
    // A malformed line gives options with `error` set.
    static ProgramOptions parse(const std::vector<std::string>& arguments);

    // The file of --demo-account, else the environment variable; none when neither is set.
    // A file that cannot be read or a malformed text sets `why` (never quoting the text).
    std::optional<DemoAccount> demoAccount(std::string& why) const;

    Mode mode = Mode::Window;
    bool help = false;
    bool fullscreen = false;
    bool demo = false;
    std::optional<std::filesystem::path> dataDir;
    std::optional<std::filesystem::path> demoAccountFile;
    std::optional<double> quitAfterSeconds;
    std::optional<std::string> levels;  // a shipped table's name or a table file
    std::string language;               // the screenshot tour's; empty for the machine's own
    std::filesystem::path screenshotsDir;
    std::string error;
};
