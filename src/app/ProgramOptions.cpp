#include "app/ProgramOptions.hpp"

#include <cmath>
#include <cstdlib>

const char* ProgramOptions::helpText() {
    return "Usage: fraction-shake [options]\n"
           "  --fullscreen         start in fullscreen (F11 toggles it)\n"
           "  --windowed           start in a window (the default)\n"
           "  --data-dir DIR       keep caches and settings in DIR instead of the user's data folder\n"
           "  --quit-after SECONDS quit on its own after that long\n"
           "  --headless           run without a window, on a virtual clock, until the game quits\n"
           "                       or --quit-after has passed\n"
           "  --demo               a built-in player plays the whole game; with --headless as fast\n"
           "                       as it can, quitting at the game over\n"
           "  --screenshots DIR    draw a tour of the game's screens to PNG files in DIR, no display needed\n"
           "  --help               show this text\n";
}

ProgramOptions ProgramOptions::parse(const std::vector<std::string>& arguments) {
    ProgramOptions o;
    const auto fail = [&o](std::string why) {
        o.error = std::move(why);
        return o;
    };
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string& a = arguments[i];
        const bool hasValue = i + 1 < arguments.size();
        if (a == "--help" || a == "-h") {
            o.help = true;
        } else if (a == "--fullscreen" || a == "--windowed") {
            o.fullscreen = a == "--fullscreen";
        } else if (a == "--demo") {
            if (o.mode == Mode::Screenshots) return fail("--demo and --screenshots exclude each other");
            o.demo = true;
        } else if (a == "--headless") {
            if (o.mode == Mode::Screenshots) return fail("--headless and --screenshots exclude each other");
            o.mode = Mode::Headless;
        } else if (a == "--data-dir" || a == "--screenshots" || a == "--quit-after") {
            if (!hasValue || arguments[i + 1].empty()) return fail(a + " needs a value");
            const std::string& value = arguments[++i];
            if (a == "--data-dir") {
                o.dataDir = value;
            } else if (a == "--screenshots") {
                if (o.mode == Mode::Headless) return fail("--headless and --screenshots exclude each other");
                if (o.demo) return fail("--demo and --screenshots exclude each other");
                o.mode = Mode::Screenshots;
                o.screenshotsDir = value;
            } else {
                char* end = nullptr;
                const double seconds = std::strtod(value.c_str(), &end);
                if (end == value.c_str() || *end != '\0' || !std::isfinite(seconds) || seconds <= 0)
                    return fail("--quit-after needs a number of seconds above 0, not '" + value + "'");
                o.quitAfterSeconds = seconds;
            }
        } else {
            return fail("unknown argument '" + a + "'");
        }
    }
    return o;
}
