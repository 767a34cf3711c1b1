#pragma once
// A fixed tour of the game's key screens, each drawn offscreen to <folder>/<screen>.png at the
// canvas's size. Some stops show, in the language the tour speaks, its longest texts: the
// welcome's longest line, the restart's longest hint, the alert box's longest message. The game runs on a fresh
// headless host: a temporary data folder, the virtual clock and no service (the companion goes offline), driven the way
// a player would.

#include <filesystem>
#include <functional>
#include <iosfwd>
#include <string>
#include <string_view>
#include <vector>

namespace host {
class DrawList;
}
namespace host::headless {
class HeadlessHost;
}
namespace host::sdl {
class OffscreenCanvas;
}

class ScreenshotTour {
public:
    struct Stop {
        std::string screen;
        // Brings the game to the screen and lets it settle; false when it never showed.
        std::function<bool(host::headless::HeadlessHost&)> reach;
    };
    static std::vector<Stop> stops();

    // A screen reached, drawn on the canvas from the frame's draw list.
    struct Visit {
        const std::string& screen;
        const host::DrawList& list;
        host::sdl::OffscreenCanvas& canvas;
    };
    struct Options {
        // The game's name of the language the device speaks ("French"); empty for the machine's own.
        std::string language;
        // Called at each screen once drawn, before its picture is written.
        std::function<void(const Visit&)> look;
    };

    // The locale of a device that speaks the game's language of that name; empty for none.
    static std::string localeOf(std::string_view language);

    // Starts the game on `headless` (a fresh host) and brings it to each stop in turn, calling
    // `atScreen` with the stop's name at each one reached. Returns the screens that did not show
    // (the tour goes on without them, as a later stop may not need them).
    static std::vector<std::string> visit(host::headless::HeadlessHost& headless,
                                          const std::function<void(const std::string& screen)>& atScreen);

    // Writes one file per stop reached, in order, and tells `report` of each. SDL_ttf and
    // SDL_image must have started. Returns the screens that did not show (the tour goes on
    // without them, as a later stop may not need them).
    static std::vector<std::string> run(const std::filesystem::path& folder, std::ostream& report,
                                        const Options& options = {});
};
