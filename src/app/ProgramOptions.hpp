#pragma once
// The command line of fraction-shake.

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

class ProgramOptions {
public:
    enum class Mode { Window, Headless, Screenshots };

    static const char* helpText();
    // A malformed line gives options with `error` set.
    static ProgramOptions parse(const std::vector<std::string>& arguments);

    Mode mode = Mode::Window;
    bool help = false;
    bool fullscreen = false;
    bool demo = false;
    std::optional<std::filesystem::path> dataDir;
    std::optional<double> quitAfterSeconds;
    std::filesystem::path screenshotsDir;
    std::string error;
};
