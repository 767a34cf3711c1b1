// The program as a whole, each process timed from its start to its end:
// - start-up: fraction-shake in a window that quits after its first presented frame, against
//   the floor of a bare SDL program that opens a window and presents one frame ("ratio",
//   target within 3). Needs a display: run it under xvfb-run.
// - memory: the peak resident size of a whole game played headless by the built-in player
//   ("peak_mb", target under 64), beside that of the program printing its help ("ratio").
// - memory in a window: the peak resident size of 45 s of the built-in player in a window,
//   through the intro and the tutorial into the levels, against the bare SDL program's ("ratio",
//   target within 1.5). Needs a display too.
// The bare program is set up as the game sets itself up on this machine ("against_bare_as_the_game":
// the renderer the game picks, SDL's software one where there is no GPU, as under xvfb; the same
// hints; video, events and audio with a device opened, before its frame: the game opens its own
// after its first frame, and the start-up shows what that saves). The line "against_bare_gpu_style" is
// the same game against the bare program on SDL's default renderer, for comparison.
// "WithOpenGl" makes the game use OpenGL too, against that bare program: without a GPU it is
// Mesa's software rasteriser and its shader compiler.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <string>
#include <vector>

#include <filesystem>

#include "host/sdl/DesktopHost.hpp"

extern char** environ;

namespace {

// A data folder of the run's own, so no player's caches are touched.
class DataFolder {
public:
    DataFolder() {
        std::string pattern = (std::filesystem::temp_directory_path() / "fraction-shake-bench-XXXXXX").string();
        if (::mkdtemp(pattern.data())) path_ = pattern;
    }
    ~DataFolder() {
        std::error_code ignored;
        if (!path_.empty()) std::filesystem::remove_all(path_, ignored);
    }
    DataFolder(const DataFolder&) = delete;
    DataFolder& operator=(const DataFolder&) = delete;
    std::string path() const { return path_.string(); }

private:
    std::filesystem::path path_;
};

struct Ended {
    double seconds = 0;
    double peakMegabytes = 0;
    bool ok = false;
};

// Runs the program with this environment and `extraEnvironment` ("NAME=value" entries).
Ended spawnAndWait(std::vector<std::string> arguments, std::vector<std::string> extraEnvironment = {}) {
    std::vector<char*> argv;
    for (auto& a : arguments) argv.push_back(a.data());
    argv.push_back(nullptr);
    std::vector<char*> envp;
    for (auto& e : extraEnvironment) envp.push_back(e.data());
    for (char** e = environ; *e; ++e) envp.push_back(*e);
    envp.push_back(nullptr);
    posix_spawn_file_actions_t quiet;
    posix_spawn_file_actions_init(&quiet);
    posix_spawn_file_actions_addopen(&quiet, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&quiet, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    const auto start = std::chrono::steady_clock::now();
    pid_t child = 0;
    Ended e;
    if (posix_spawn(&child, argv[0], &quiet, nullptr, argv.data(), envp.data()) == 0) {
        int status = 0;
        rusage usage{};
        if (::wait4(child, &status, 0, &usage) == child) {
            e.ok = WIFEXITED(status) && WEXITSTATUS(status) == 0;
            e.peakMegabytes = static_cast<double>(usage.ru_maxrss) / 1024.0;
        }
    }
    e.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    posix_spawn_file_actions_destroy(&quiet);
    return e;
}

// The bare program drawn as the game draws on this machine, or on SDL's default renderer.
enum class Bare { AsTheGame, GpuStyle };

std::vector<std::string> bare(Bare kind) {
    const bool software = kind == Bare::AsTheGame && !host::sdl::DesktopHost::hasGpu();
    return {FS_BARE_WINDOW, software ? "software" : "default"};
}

bool needsDisplay(benchmark::State& state) {
    if (std::getenv("DISPLAY") || std::getenv("WAYLAND_DISPLAY")) return true;
    state.SkipWithError("no display: run under xvfb-run");
    return false;
}

void BM_StartToFirstFrame(benchmark::State& state, Bare floorKind) {
    if (!needsDisplay(state)) return;
    const DataFolder data;
    double floor = 0, game = 0;
    for (auto _ : state) {
        const Ended bareRun = spawnAndWait(bare(floorKind));
        const Ended first = spawnAndWait({FS_PROGRAM, "--quit-after", "0.001", "--data-dir", data.path()});
        if (!bareRun.ok || !first.ok) {
            state.SkipWithError("a program did not end well");
            return;
        }
        floor += bareRun.seconds;
        game += first.seconds;
        state.SetIterationTime(first.seconds);
    }
    const auto n = static_cast<double>(state.iterations());
    state.counters["floor_ms"] = floor / n * 1000;
    state.counters["game_ms"] = game / n * 1000;
    state.counters["ratio"] = game / floor;
}
BENCHMARK_CAPTURE(BM_StartToFirstFrame, against_bare_as_the_game, Bare::AsTheGame)
    ->UseManualTime()
    ->Iterations(5)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_StartToFirstFrame, against_bare_gpu_style, Bare::GpuStyle)
    ->UseManualTime()
    ->Iterations(5)
    ->Unit(benchmark::kMillisecond);

// Peak memory of the game's run against a floor program's, each the worst of the iterations.
void peakMemoryAgainst(benchmark::State& state, const std::vector<std::string>& floorCommand,
                       const std::vector<std::string>& gameCommand,
                       const std::vector<std::string>& gameEnvironment = {}) {
    double peak = 0, floor = 0;
    for (auto _ : state) {
        const Ended bare = spawnAndWait(floorCommand);
        const Ended run = spawnAndWait(gameCommand, gameEnvironment);
        if (!bare.ok || !run.ok) {
            state.SkipWithError("a program did not end well");
            return;
        }
        peak = std::max(peak, run.peakMegabytes);
        floor = std::max(floor, bare.peakMegabytes);
        state.SetIterationTime(run.seconds);
    }
    state.counters["peak_mb"] = peak;
    state.counters["floor_mb"] = floor;
    state.counters["ratio"] = peak / floor;
}

void BM_HeadlessPeakMemory(benchmark::State& state) {
    const DataFolder data;
    peakMemoryAgainst(state, {FS_PROGRAM, "--help"},
                      {FS_PROGRAM, "--headless", "--demo", "--data-dir", data.path()});  // a whole game
}
BENCHMARK(BM_HeadlessPeakMemory)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);

void windowPeakMemory(benchmark::State& state, Bare floorKind, const std::vector<std::string>& environment) {
    if (!needsDisplay(state)) return;
    const DataFolder data;
    peakMemoryAgainst(state, bare(floorKind),
                      {FS_PROGRAM, "--windowed", "--demo", "--quit-after", "45", "--data-dir", data.path()},
                      environment);
}

void BM_WindowPeakMemory(benchmark::State& state, Bare floorKind) { windowPeakMemory(state, floorKind, {}); }
BENCHMARK_CAPTURE(BM_WindowPeakMemory, against_bare_as_the_game, Bare::AsTheGame)
    ->UseManualTime()
    ->Iterations(2)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_WindowPeakMemory, against_bare_gpu_style, Bare::GpuStyle)
    ->UseManualTime()
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

void BM_WindowPeakMemoryWithOpenGl(benchmark::State& state) {
    windowPeakMemory(state, Bare::GpuStyle, {"SDL_RENDER_DRIVER=opengl"});
}
BENCHMARK(BM_WindowPeakMemoryWithOpenGl)->UseManualTime()->Iterations(2)->Unit(benchmark::kMillisecond);

}  // namespace
BENCHMARK_MAIN();
