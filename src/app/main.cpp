// The fraction-shake program. The game's scenes and the desktop window come next: for now it
// starts the companion client on the headless host, paced by the wall clock, lets it run its
// start-up (splash, connection and version check, login or offline play) and reports how it
// ended.
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>

#include "companion/managers/ZemApp.hpp"
#include "companion/ui/ZemAppTemplate.hpp"
#include "host/Files.hpp"
#include "host/Log.hpp"
#include "host/Platform.hpp"
#include "host/headless/HeadlessHost.hpp"

namespace {

using Orvex::Framework::Managers::ZemApp;

void printHelp() {
    std::puts(
        "Usage: fraction-shake [--data-dir DIR] [--help]\n"
        "  --data-dir DIR  keep caches and settings in DIR instead of a temporary folder\n"
        "  --help          show this text");
}

constexpr float kStartUpLimitSeconds = 60;

}  // namespace

int main(int argc, char** argv) {
    host::HostOptions options;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--help") == 0) {
            printHelp();
            return 0;
        }
        if (std::strcmp(argv[i], "--data-dir") == 0 && i + 1 < argc) {
            options.dataFolder = argv[++i];
            continue;
        }
        std::fprintf(stderr, "fraction-shake: unknown argument '%s'\n", argv[i]);
        printHelp();
        return 2;
    }

    host::headless::HeadlessHost headless(std::move(options));
    headless.setWallClockPaced(true);
    host::Host& h = headless.host();
    h.log().info("Fraction Shake " + h.platform().versionText() + " on " + h.platform().osDescription());
    h.log().info("Data folder: " + h.files().dataPath());

    Orvex::Framework::UI::ZemAppTemplate::Register(h);
    h.instantiate("ZemAppGO");
    if (!headless.advanceUntil([] { return ZemApp::isInitialized(); }, kStartUpLimitSeconds)) {
        h.log().error("The companion start-up did not end (a panel waits for a player).");
    } else {
        h.log().info("Companion ready as player \"" + ZemApp::playerData().username + "\" (" +
                     (ZemApp::internetAvailable ? "online" : "offline") +
                     "). The game's scenes are not built yet; stopping.");
    }
    h.applicationPause(true);  // closes and caches the running session
    h.quit();
    return 0;
}
