// Drawing every screen of the screenshot tour as the game draws it: the tour brings the game to
// each screen, and the second of frames that follows (60 frames, played on in a loop) is drawn
// 200 times at 1280x720. Each screen's "ratio" is its drawing and presenting against clearing
// and presenting an empty frame on the same output, measured in turn in the same run (target
// within 4 with the software renderer); the worst screen of each output is named last.
//
// Outputs: "window", a window set up as the game sets it up without a GPU (SDL's software
// renderer on the window's surface, framebuffer acceleration off), which is what a player sees;
// "window-opengl", the same window drawn by SDL's OpenGL renderer (without a GPU, as under
// xvfb-run, Mesa's software rasteriser); "offscreen", the tour's own canvas (a surface with no
// window, where presenting costs nothing). The windows need a display: run under xvfb-run.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <iostream>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "app/ScreenshotTour.hpp"
#include "host/DrawList.hpp"
#include "host/Log.hpp"
#include "host/Resources.hpp"
#include "host/headless/HeadlessHost.hpp"
#include "host/sdl/OffscreenCanvas.hpp"
#include "host/sdl/SdlLibraries.hpp"

namespace {

constexpr int kFramesPerScreen = 60;
constexpr int kDraws = 200;

struct Screen {
    std::string name;
    std::vector<host::DrawList> frames;  // what the game drew, frame after frame
};

// Where the frames are drawn: one output, its renderer and the game's drawer on it.
class Output {
public:
    virtual ~Output() = default;
    virtual SDL_Renderer* renderer() = 0;
    virtual void draw(const host::DrawList& list) = 0;
    void present() { SDL_RenderPresent(renderer()); }
    void presentEmpty() {
        SDL_SetRenderDrawColor(renderer(), 0, 0, 0, 255);
        SDL_RenderClear(renderer());
        present();
    }
};

class Offscreen final : public Output {
public:
    Offscreen(const std::filesystem::path& art, host::Log& log)
        : canvas_(static_cast<int>(host::Host::kCanvasWidth), static_cast<int>(host::Host::kCanvasHeight), art, log) {}
    SDL_Renderer* renderer() override { return canvas_.renderer(); }
    void draw(const host::DrawList& list) override { canvas_.render(list); }

private:
    host::sdl::OffscreenCanvas canvas_;
};

class Window final : public Output {
public:
    // `driver`: the renderer asked for, as DesktopHost asks for it; "software" the way it does
    // without a GPU.
    Window(const char* driver, const std::filesystem::path& art, host::Log& log)
        : letterbox_(host::Host::kCanvasWidth, host::Host::kCanvasHeight, host::Host::kCanvasWidth,
                     host::Host::kCanvasHeight) {
        SDL_SetHint(SDL_HINT_RENDER_DRIVER, driver);
        SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
        window_ = SDL_CreateWindow("draw bench", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                   static_cast<int>(host::Host::kCanvasWidth),
                                   static_cast<int>(host::Host::kCanvasHeight), SDL_WINDOW_ALLOW_HIGHDPI);
        // No vsync: the bench measures the drawing, not the display's pace.
        renderer_ = window_ ? SDL_CreateRenderer(window_, -1, SDL_RENDERER_ACCELERATED) : nullptr;
        SDL_ResetHint(SDL_HINT_RENDER_DRIVER);
        SDL_ResetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION);
        if (!renderer_) return;
        SDL_RendererInfo info{};
        SDL_GetRendererInfo(renderer_, &info);
        software_ = (info.flags & SDL_RENDERER_SOFTWARE) != 0;
        drawer_ = std::make_unique<host::sdl::DrawListRenderer>(renderer_, art, log);
    }
    ~Window() override {
        drawer_.reset();
        if (renderer_) SDL_DestroyRenderer(renderer_);
        if (window_) SDL_DestroyWindow(window_);
    }
    bool ok() const { return drawer_ != nullptr; }
    SDL_Renderer* renderer() override { return renderer_; }
    void draw(const host::DrawList& list) override {
        drawer_->render(list, letterbox_, software_ ? SDL_GetWindowSurface(window_) : nullptr);
    }

private:
    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    bool software_ = false;
    std::unique_ptr<host::sdl::DrawListRenderer> drawer_;
    host::sdl::Letterbox letterbox_;
};

struct Worst {
    std::string screen;
    double ratio = 0;
};

class Bench {
public:
    Bench() : sdl_(hasDisplay(), false), headless_(host::HostOptions{.echoLog = false}) {
        log_.setEcho(false);
        missed_ = ScreenshotTour::visit(headless_, [this](const std::string& name) {
            Screen& screen = screens_.emplace_back();
            screen.name = name;
            for (int f = 0; f < kFramesPerScreen; ++f) {
                if (f > 0) headless_.frame();
                screen.frames.push_back(headless_.host().drawList());
            }
        });
    }
    static bool hasDisplay() { return std::getenv("DISPLAY") || std::getenv("WAYLAND_DISPLAY"); }

    const std::vector<Screen>& screens() const { return screens_; }
    const std::vector<std::string>& missed() const { return missed_; }
    std::map<std::string, Worst>& worst() { return worst_; }

    // The output by name, made when first asked for; null where it cannot be made here.
    Output* output(const std::string& name) {
        auto [it, added] = outputs_.try_emplace(name);
        if (!added) return it->second.get();
        const auto art = headless_.host().resources().root() / "art";
        if (name == "offscreen") {
            it->second = std::make_unique<Offscreen>(art, log_);
        } else if (hasDisplay()) {
            auto window = std::make_unique<Window>(name == "window" ? "software" : "opengl", art, log_);
            if (window->ok()) it->second = std::move(window);
        }
        return it->second.get();
    }

private:
    host::sdl::SdlLibraries sdl_;
    host::headless::HeadlessHost headless_;
    host::Log log_;
    std::vector<Screen> screens_;
    std::vector<std::string> missed_;
    std::map<std::string, std::unique_ptr<Output>> outputs_;
    std::map<std::string, Worst> worst_;
};

Bench* bench = nullptr;

void drawScreen(benchmark::State& state, const std::string& outputName, const Screen* shown) {
    const Screen& screen = *shown;
    Output* output = bench->output(outputName);
    if (!output) {
        state.SkipWithError("no such output here (the windows need a display: run under xvfb-run)");
        return;
    }
    // Once through first, as the game has drawn the screen's way in: the art and texts made.
    for (const host::DrawList& frame : screen.frames) output->draw(frame);
    using clock = std::chrono::steady_clock;
    double floor = 0, drawing = 0;
    std::size_t f = 0;
    for (auto _ : state) {
        const auto a = clock::now();
        output->presentEmpty();
        const auto b = clock::now();
        output->draw(screen.frames[f++ % screen.frames.size()]);
        output->present();
        const auto c = clock::now();
        floor += std::chrono::duration<double>(b - a).count();
        drawing += std::chrono::duration<double>(c - b).count();
        state.SetIterationTime(std::chrono::duration<double>(c - b).count());
    }
    const double ratio = drawing / floor;
    state.counters["items"] = static_cast<double>(screen.frames.front().items().size());
    state.counters["floor_us"] = floor / static_cast<double>(state.iterations()) * 1e6;
    state.counters["ratio"] = ratio;
    Worst& worst = bench->worst()[outputName];
    if (ratio > worst.ratio) worst = {screen.name, ratio};
}

void worstScreen(benchmark::State& state, const std::string& outputName) {
    for (auto _ : state) benchmark::DoNotOptimize(outputName);
    const auto it = bench->worst().find(outputName);
    if (it == bench->worst().end()) {
        state.SkipWithError("no screen drawn");
        return;
    }
    state.SetLabel(it->second.screen);
    state.counters["ratio"] = it->second.ratio;
}

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    Bench tour;
    bench = &tour;
    for (const std::string& screen : tour.missed()) std::cerr << "screen \"" << screen << "\" did not show\n";
    const std::vector<std::string> outputs{"window", "window-opengl", "offscreen"};
    for (const std::string& output : outputs)
        for (const Screen& screen : tour.screens())
            benchmark::RegisterBenchmark(("Draw/" + output + "/" + screen.name).c_str(), drawScreen, output, &screen)
                ->UseManualTime()
                ->Iterations(kDraws)
                ->Unit(benchmark::kMicrosecond);
    for (const std::string& output : outputs)
        benchmark::RegisterBenchmark(("WorstScreen/" + output).c_str(), worstScreen, output)->Iterations(1);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    bench = nullptr;
    return tour.missed().empty() ? 0 : 1;
}
