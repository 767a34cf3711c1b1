// The fraction-shake program. The game's scenes are not built yet: for now it starts the host
// on its virtual clock, runs a few seconds of an empty scene and reports what the host sees.
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>

#include "host/Files.hpp"
#include "host/Log.hpp"
#include "host/Platform.hpp"
#include "host/headless/HeadlessHost.hpp"

namespace {

void printHelp() {
    std::puts(
        "Usage: fraction-shake [--data-dir DIR] [--help]\n"
        "  --data-dir DIR  keep caches and settings in DIR instead of a temporary folder\n"
        "  --help          show this text");
}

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
    host::Host& h = headless.host();
    h.log().info("Fraction Shake " + h.platform().versionText() + " on " + h.platform().osDescription());
    h.log().info("System language: " + h.platform().systemLanguage());
    h.log().info("Data folder: " + h.files().dataPath());
    h.log().info("The game's scenes are not built yet; the host ran its frames and stops.");
    headless.advance(3.0f);
    h.applicationPause(true);
    h.quit();
    return 0;
}
