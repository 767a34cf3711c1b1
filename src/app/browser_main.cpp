// The fraction-shake program in a browser page: the game on the page's canvas, joined to the page
// that hosts it. The page's address gives the arguments: --demo lets the built-in player play,
// --speed N runs N frames of the game per animation frame.
#include <SDL.h>

#include <cstdio>
#include <cstdlib>
#include <exception>
#include <memory>
#include <string>
#include <string_view>

#include "app/BrowserPage.hpp"
#include "app/DemoPlayer.hpp"
#include "game/bridges/HostPage.hpp"
#include "host/Log.hpp"
#include "host/Platform.hpp"
#include "host/sdl/SdlLibraries.hpp"
#include "host/web/WebHost.hpp"
#include "scenes/GameScenes.hpp"

namespace {

struct BrowserOptions {
    bool demo = false;
    int speed = 1;
};

BrowserOptions parse(int argc, char** argv) {
    BrowserOptions options;
    for (int i = 1; i < argc; ++i) {
        const std::string_view argument = argv[i];
        if (argument == "--demo") {
            options.demo = true;
        } else if (argument == "--speed" && i + 1 < argc) {
            const int speed = std::atoi(argv[++i]);
            if (speed >= 1) options.speed = speed;
        } else {
            std::fprintf(stderr, "fraction-shake: ignoring the argument %s\n", argv[i]);
        }
    }
    return options;
}

// Everything lives on after main() returns: the browser calls the frames.
struct Program {
    host::sdl::SdlLibraries sdl{true, true};
    host::web::WebHost web{host::sdl::DesktopOptions{}};
    BrowserPage page;
    DemoPlayer* demo = nullptr;
};

}  // namespace

int main(int argc, char** argv) {
    const BrowserOptions options = parse(argc, argv);
    try {
        static Program* program = new Program;
        host::Host& h = program->web.host();
        HostPage::Connect(&program->page);
        h.log().info("Fraction Shake " + h.platform().versionText() + " in the browser");
        GameScenes::Start(h);
        if (options.demo) program->demo = &DemoPlayer::Start(h);
        program->web.run(options.speed, [] { return program->demo && !program->demo->gaveUp.empty() ? 1 : 0; });
    } catch (const std::exception& e) {
        std::fprintf(stderr, "fraction-shake: %s\n", e.what());
        return 1;
    }
    return 0;
}
