// The program as it is started: in a window on a virtual X server, without a window, with no
// display at all, and drawing its screenshot tour.

#include <SDL_image.h>
#include <sys/wait.h>

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "host/sdl/DesktopHost.hpp"
#include "host/sdl/SdlLibraries.hpp"
#include "support/TempFolder.hpp"

namespace {

struct Finished {
    int exitCode = -1;
    std::string output;  // stdout and stderr together
};

Finished run(const std::string& command) {
    Finished r;
    FILE* pipe = ::popen((command + " 2>&1").c_str(), "r");
    if (!pipe) return r;
    std::array<char, 4096> buffer{};
    while (std::fgets(buffer.data(), static_cast<int>(buffer.size()), pipe)) r.output += buffer.data();
    const int status = ::pclose(pipe);
    r.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return r;
}

std::string program() { return std::string("'") + FS_PROGRAM + "'"; }

void expectCleanEnd(const Finished& r) {
    EXPECT_EQ(r.exitCode, 0) << r.output;
    EXPECT_EQ(r.output.find("Sanitizer"), std::string::npos) << r.output;
    EXPECT_EQ(r.output.find("runtime error"), std::string::npos) << r.output;
}

// Without a GPU the program draws with SDL's software renderer straight to the window, as it
// should. With one, the test asks for that renderer too: Mesa's GL driver, unloaded before the
// end, leaves a one-time allocation the leak check cannot name.
const std::string kWindowEnvironment =
    std::string(host::sdl::DesktopHost::hasGpu() ? "SDL_RENDER_DRIVER=software SDL_FRAMEBUFFER_ACCELERATION=0 " : "") +
    "LSAN_OPTIONS=suppressions=" + FS_WINDOW_LEAKS + " ";

TEST(Program, StartsInAWindowPlaysToTheMenuAndQuitsOnItsOwnAfterTheGivenTime) {
    testsupport::TempFolder data("program-window");
    const Finished r = run(kWindowEnvironment + "xvfb-run -a " + program() +
                           " --windowed --demo --quit-after 30 --data-dir '" + data.path().string() + "'");
    expectCleanEnd(r);
    EXPECT_NE(r.output.find("Drawing with SDL's software renderer"), std::string::npos) << r.output;
    EXPECT_NE(r.output.find("Demo: the menu shows the best score 0."), std::string::npos) << r.output;
    // The companion's first session was closed by the pause that quitting reports.
    EXPECT_TRUE(std::filesystem::exists(data.path() / "sessionsCache_0.db")) << r.output;
}

TEST(Program, RunsWithoutAWindowOnTheVirtualClock) {
    testsupport::TempFolder data("program-headless");
    const Finished r = run(program() + " --headless --quit-after 20 --data-dir '" + data.path().string() + "'");
    expectCleanEnd(r);
    EXPECT_TRUE(std::filesystem::exists(data.path() / "sessionsCache_0.db")) << r.output;
}

// The last number after `prefix` in the output, or -1.
int numberAfter(const std::string& output, const std::string& prefix) {
    const auto at = output.rfind(prefix);
    return at == std::string::npos ? -1 : std::atoi(output.c_str() + at + prefix.size());
}

TEST(Program, TheHeadlessDemoPlaysToTheGameOverAndTheNextStartShowsItsBestScore) {
    testsupport::TempFolder data("program-demo");
    const std::string folder = " --data-dir '" + data.path().string() + "'";
    const Finished r = run(program() + " --headless --demo" + folder);
    expectCleanEnd(r);
    const int level = numberAfter(r.output, "orders, at level ");
    EXPECT_GE(level, 7) << r.output;
    int saves = 0;
    for (auto at = r.output.find("BestScore to DB: "); at != std::string::npos;
         at = r.output.find("BestScore to DB: ", at + 1))
        ++saves;
    EXPECT_EQ(saves, level - 1) << "one save at every completed level";
    EXPECT_TRUE(std::filesystem::exists(data.path() / "gameSave_0.db"));
    EXPECT_TRUE(std::filesystem::exists(data.path() / "sessionsCache_0.db"));

    const int best = numberAfter(r.output, "BestScore to DB: ");
    ASSERT_GT(best, 0) << r.output;
    const Finished again = run(program() + " --headless --demo --quit-after 40" + folder);
    expectCleanEnd(again);
    EXPECT_NE(again.output.find("Demo: the menu shows the best score " + std::to_string(best) + "."), std::string::npos)
        << again.output;
}

TEST(Program, WithoutADisplayPointsToTheHeadlessRun) {
    const Finished r = run("env -u DISPLAY -u WAYLAND_DISPLAY SDL_VIDEODRIVER=x11 " + program() + " --quit-after 1");
    EXPECT_EQ(r.exitCode, 1) << r.output;
    EXPECT_NE(r.output.find("--headless"), std::string::npos) << r.output;
}

TEST(Program, AMalformedLineShowsTheUsage) {
    const Finished r = run(program() + " --quit-after never");
    EXPECT_EQ(r.exitCode, 2);
    EXPECT_NE(r.output.find("Usage: fraction-shake"), std::string::npos) << r.output;
}

TEST(Program, TheScreenshotTourDrawsEachScreenToItsOwnPicture) {
    testsupport::TempFolder out("program-screenshots");
    const Finished r = run(program() + " --screenshots '" + out.path().string() + "'");
    expectCleanEnd(r);

    const host::sdl::SdlLibraries sdl(false, false);
    std::vector<std::vector<Uint32>> pictures;
    for (const char* screen : {"splash", "intro", "menu", "login", "alert"}) {
        const auto file = out.path() / (std::string(screen) + ".png");
        SDL_Surface* loaded = IMG_Load(file.c_str());
        ASSERT_NE(loaded, nullptr) << file << ": " << IMG_GetError() << "\n" << r.output;
        SDL_Surface* argb = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ARGB8888, 0);
        SDL_FreeSurface(loaded);
        ASSERT_NE(argb, nullptr);
        EXPECT_EQ(argb->w, 1280) << screen;
        EXPECT_EQ(argb->h, 720) << screen;
        std::vector<Uint32> pixels;
        for (int y = 0; y < argb->h; ++y) {
            const auto* row = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(argb->pixels) + y * argb->pitch);
            pixels.insert(pixels.end(), row, row + argb->w);
        }
        SDL_FreeSurface(argb);
        std::size_t unlikeFirst = 0;
        for (Uint32 p : pixels) unlikeFirst += p != pixels.front();
        EXPECT_GT(unlikeFirst, pixels.size() / 100) << screen << " is blank";
        for (std::size_t i = 0; i < pictures.size(); ++i) EXPECT_NE(pictures[i], pixels) << screen << " repeats screen " << i;
        pictures.push_back(std::move(pixels));
    }
}

}  // namespace
