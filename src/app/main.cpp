// The fraction-shake program: the game in a desktop window, or without one on the headless
// host's virtual clock, or drawing a tour of its screens to files.
#include <SDL.h>

#ifdef __GLIBC__
#include <malloc.h>
#endif

#include <cstdio>
#include <iostream>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "app/DemoPlayer.hpp"
#include "app/ProgramOptions.hpp"
#include "app/ScreenshotTour.hpp"
#include "game/core/LevelTables.hpp"
#include "host/Files.hpp"
#include "host/Http.hpp"
#include "host/Log.hpp"
#include "host/Platform.hpp"
#include "host/headless/HeadlessHost.hpp"
#include "host/sdl/DesktopHost.hpp"
#include "host/sdl/SdlLibraries.hpp"
#include "scenes/GameScenes.hpp"

namespace {

// The user's data folder for the program, unless the command line names one.
std::filesystem::path dataFolder(const ProgramOptions& options) {
    if (options.dataDir) return *options.dataDir;
    char* pref = SDL_GetPrefPath("orvex", "fraction-shake");
    if (!pref) throw std::runtime_error(std::string("no data folder: ") + SDL_GetError());
    std::filesystem::path folder(pref);
    SDL_free(pref);
    return folder;
}

// Greets, starts the game and, when asked, the built-in player.
DemoPlayer* startGame(host::Host& h, const ProgramOptions& options, const std::optional<DemoAccount>& account) {
    h.log().info("Fraction Shake " + h.platform().versionText() + " on " + h.platform().osDescription());
    h.log().info("Data folder: " + h.files().dataPath());
    if (options.levels) LevelTables::forThisRun = *options.levels;
    GameScenes::Start(h);
    return options.demo ? &DemoPlayer::Start(h, account) : nullptr;
}

// A built-in player that gave up fails the run, so that an unattended one shows it.
int exitStatus(const DemoPlayer* demo) { return demo && !demo->gaveUp.empty() ? 1 : 0; }

int runHeadless(const ProgramOptions& options, const std::optional<DemoAccount>& account) {
    host::headless::HeadlessHost headless(host::HostOptions{.dataFolder = dataFolder(options)});
    host::Host& h = headless.host();
    const DemoPlayer* demo = startGame(h, options, account);
    const double limit = options.quitAfterSeconds.value_or(0);
    while (!h.quitRequested() && (limit <= 0 || h.time().unscaledTime() < limit)) {
        // The network takes real time: while a request is on its way the virtual clock keeps
        // to the wall clock, so the companion's time-outs and start-up do not run out before
        // an answer could arrive.
        headless.setWallClockPaced(!h.http().idle());
        headless.frame();
    }
    h.quit();
    return exitStatus(demo);
}

int runScreenshots(const ProgramOptions& options) {
    const host::sdl::SdlLibraries sdl(false, false);
    const auto missed = ScreenshotTour::run(options.screenshotsDir, std::cout, {.language = options.language});
    return missed.empty() ? 0 : 1;
}

int runWindow(const ProgramOptions& options, const std::optional<DemoAccount>& account) {
    std::unique_ptr<host::sdl::SdlLibraries> sdl;
    std::unique_ptr<host::sdl::DesktopHost> desktop;
    try {
        sdl = std::make_unique<host::sdl::SdlLibraries>(true, false);  // the window starts the sound once shown
        desktop = std::make_unique<host::sdl::DesktopHost>(
            host::sdl::DesktopOptions{.host = {.dataFolder = dataFolder(options)}, .fullscreen = options.fullscreen});
    } catch (const std::exception& e) {
        std::fprintf(stderr,
                     "fraction-shake: no display to open a window on (%s).\n"
                     "Run it with --headless to play without a window, or with --screenshots DIR to draw\n"
                     "the screens to files.\n",
                     e.what());
        return 1;
    }
    host::Host& h = desktop->host();
    const DemoPlayer* demo = startGame(h, options, account);
    desktop->run(options.quitAfterSeconds);
    const int status = exitStatus(demo);
    desktop.reset();
    return status;
}

}  // namespace

int main(int argc, char** argv) {
#ifdef __GLIBC__
    // Textures and themes of megabytes come and go with the scenes. Left to itself, glibc
    // raises its mmap threshold when the first such block is freed and serves the later ones
    // from the heap, which it seldom gives back: the program's memory would only grow.
    mallopt(M_MMAP_THRESHOLD, 256 * 1024);
#endif
    const ProgramOptions options = ProgramOptions::parse(std::vector<std::string>(argv + 1, argv + argc));
    if (!options.error.empty()) {
        std::fprintf(stderr, "fraction-shake: %s\n%s", options.error.c_str(), ProgramOptions::helpText());
        return 2;
    }
    if (options.help) {
        std::fputs(ProgramOptions::helpText(), stdout);
        return 0;
    }
    std::string accountError;
    const std::optional<DemoAccount> account = options.demo ? options.demoAccount(accountError) : std::nullopt;
    if (!accountError.empty()) {
        std::fprintf(stderr, "fraction-shake: %s\n", accountError.c_str());
        return 2;
    }
    try {
        switch (options.mode) {
            case ProgramOptions::Mode::Headless: return runHeadless(options, account);
            case ProgramOptions::Mode::Screenshots: return runScreenshots(options);
            case ProgramOptions::Mode::Window: return runWindow(options, account);
        }
    } catch (const std::exception& e) {
        std::fprintf(stderr, "fraction-shake: %s\n", e.what());
    }
    return 1;
}
