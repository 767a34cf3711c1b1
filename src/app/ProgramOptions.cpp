/*
 * Turns the argument list into a plain options value in one pass from left to right and stops at
 * the first error. Parsing opens no file and reads no environment variable: the demo's account is
 * looked up only when demoAccount is called on the result. Element 0 is read as an option like the
 * others, so the list must come without the program's name.
 */
#include "app/ProgramOptions.hpp"

#include <cmath>
#include <cstdlib>

#include "app/ScreenshotTour.hpp"
#include "host/Files.hpp"

// Written by hand beside parse: an option added, renamed or dropped there needs the same change
// here.
const char* ProgramOptions::helpText() {
    return "Usage: fraction-shake [options]\n"
           "  --fullscreen         start in fullscreen (F11 toggles it)\n"
           "  --windowed           start in a window (the default)\n"
           "  --data-dir DIR       keep caches and settings in DIR instead of the user's data folder\n"
           "  --quit-after SECONDS quit on its own after that long\n"
           "  --headless           run without a window, on a virtual clock, until the game quits\n"
           "                       or --quit-after has passed\n"
           "  --demo               a built-in player plays the whole game; with --headless as fast\n"
           "                       as it can, quitting at the game over. It closes the companion's\n"
           "                       panels, logs in on the login panel with its account (registering\n"
           "                       it when the login is refused), and stops with exit status 1\n"
           "                       where it cannot go on (no account, a refused login and\n"
           "                       registration, a required update, a minute with nothing to press)\n"
           "  --demo-account FILE  the demo's account on the companion service: FILE holds\n"
           "                       NAME:PASSWORD; without it FRACTION_SHAKE_DEMO_ACCOUNT holds it\n"
           "  --screenshots DIR    draw a tour of the game's screens to PNG files in DIR, no display needed\n"
           "  --language NAME     with --screenshots: the tour in that language (English, Spanish,\n"
           "                       Portuguese, French, Tzeltal or Nahuatl), as a device that speaks it\n"
           "  --levels NAME|FILE   play these levels for this run: standard, eighths (halves, quarters\n"
           "                       and eighths), sixths (thirds and sixths), mixed (all of them), or a\n"
           "                       level table of your own; the menu shows what is wrong with a table\n"
           "                       it cannot play, and the standard levels are played instead\n"
           "  --help               show this text\n"
           "The companion service: FRACTION_SHAKE_SERVICE=https://HOST:PORT and\n"
           "FRACTION_SHAKE_SERVICE_SITE=http://HOST:PORT point the game at one of your own, trusted\n"
           "through FRACTION_SHAKE_CA_FILE; FRACTION_SHAKE_APP_TOKEN holds the game's token.\n";
}

ProgramOptions ProgramOptions::parse(const std::vector<std::string>& arguments) {
    ProgramOptions o;
    // Returns a copy of what was read so far with the error set, so a caller must look at error
    // before it uses any other field.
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
            // The last of the two on the line wins.
            o.fullscreen = a == "--fullscreen";
        } else if (a == "--demo") {
            // Each pair that excludes the other is tested at both of its options, because either
            // may come first. The demo is a flag and not a mode, so it goes with a window as well
            // as with --headless.
            if (o.mode == Mode::Screenshots) return fail("--demo and --screenshots exclude each other");
            o.demo = true;
        } else if (a == "--headless") {
            if (o.mode == Mode::Screenshots) return fail("--headless and --screenshots exclude each other");
            o.mode = Mode::Headless;
        } else if (a == "--data-dir" || a == "--demo-account" || a == "--screenshots" || a == "--quit-after" ||
                   a == "--levels" || a == "--language") {
            // The next argument is the value whatever it looks like: after --data-dir, "--demo"
            // names a folder. An empty one is refused, as when a shell variable expands to
            // nothing.
            if (!hasValue || arguments[i + 1].empty()) return fail(a + " needs a value");
            // Steps past the value, so the loop does not read it as an option of its own.
            const std::string& value = arguments[++i];
            if (a == "--data-dir") {
                o.dataDir = value;
            } else if (a == "--demo-account") {
                o.demoAccountFile = value;
            } else if (a == "--levels") {
                o.levels = value;
            } else if (a == "--language") {
                // The name must match exactly: "French" is known, "french" is not.
                if (ScreenshotTour::localeOf(value).empty()) return fail("--language does not know '" + value + "'");
                o.language = value;
            } else if (a == "--screenshots") {
                if (o.mode == Mode::Headless) return fail("--headless and --screenshots exclude each other");
                if (o.demo) return fail("--demo and --screenshots exclude each other");
                o.mode = Mode::Screenshots;
                o.screenshotsDir = value;
            } else {
                char* end = nullptr;
                const double seconds = std::strtod(value.c_str(), &end);
                // The whole value must be one number: "1.5" passes, while "abc" stops at its start
                // and "5s" leaves text behind. strtod also accepts "inf" and "nan" and turns
                // "1e999" into infinity, which isfinite refuses.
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

std::optional<DemoAccount> DemoAccount::Parse(std::string_view text) {
    // The line feed goes before the carriage return, because a Windows line ends in both, in the
    // other order. So "luna:a:b\r\n" gives the name "luna" and the password "a:b".
    if (text.ends_with('\n')) text.remove_suffix(1);
    if (text.ends_with('\r')) text.remove_suffix(1);
    const auto colon = text.find(':');
    if (colon == std::string_view::npos || colon == 0 || colon + 1 == text.size()) return std::nullopt;
    return DemoAccount{std::string(text.substr(0, colon)), std::string(text.substr(colon + 1))};
}

// None has two meanings that only `why` tells apart: untouched, no account was given; filled, one
// was given but is of no use. It is not cleared here, so pass it in empty.
std::optional<DemoAccount> ProgramOptions::demoAccount(std::string& why) const {
    std::optional<std::string> text;
    std::string from;
    // A file that was named settles it: if it cannot be read, the environment variable is not
    // tried in its place.
    if (demoAccountFile) {
        text = host::Files::readFile(*demoAccountFile);
        from = "the file " + demoAccountFile->string();
        if (!text) {
            why = "--demo-account: " + from + " cannot be read";
            return std::nullopt;
        }
    } else if (const char* variable = std::getenv(DemoAccount::kVariable); variable && *variable) {
        // Only a variable with text gets here; an empty one counts as not set.
        text = variable;
        from = DemoAccount::kVariable;
    } else {
        return std::nullopt;
    }
    auto account = DemoAccount::Parse(*text);
    if (!account) why = "the demo's account in " + from + " is not NAME:PASSWORD";
    return account;
}
