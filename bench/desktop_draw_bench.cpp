// Drawing the busiest screen there is, the dispensing view of four machines with a glass
// filling and the amounts shown, with SDL's software renderer at 1280x720 ("ratio" against
// the floor of clearing and presenting an empty frame, in the same run; target within 4).
#include <benchmark/benchmark.h>

#include <string>

#include "host/Element.hpp"
#include "host/Image.hpp"
#include "host/Resources.hpp"
#include "host/Text.hpp"
#include "host/headless/HeadlessHost.hpp"
#include "host/sdl/OffscreenCanvas.hpp"
#include "host/sdl/SdlLibraries.hpp"
#include "scenes/GamePrefabs.hpp"
#include "scenes/prefabs/DispatcherTemplates.hpp"

namespace {

// The view in the middle of a pour: the 3-litre glass under the machines, every layer part
// full, the streams running and each machine showing its amount.
void pourInProgress(host::Host& h) {
    host::Element* view = h.instantiate(DispatcherTemplates::kFour);
    if (!view) return;
    if (host::Element* glass = view->find("Glass3L")) {
        glass->setActive(true);
        glass->setLocalPosition({0, glass->localPosition().y});
        for (int f = 0; f < 4; ++f)
            if (host::Element* layer = glass->find("Layer" + std::to_string(f)))
                if (auto* image = layer->get<host::Image>()) image->setFillAmount(0.15f * static_cast<float>(f + 1));
    }
    const char* amounts[] = {"1/8", "1/4", "3/8", "1/2"};
    for (int n = 0; n < 4; ++n) {
        host::Element* machine = view->find("Machine" + std::to_string(n));
        if (!machine) continue;
        if (host::Element* malt = machine->find("Malt")) malt->setActive(true);
        if (host::Element* marquee = machine->find("Marquee"))
            if (auto* label = marquee->get<host::Text>()) label->setText(amounts[n]);
    }
    host::Element& note = h.createElement("Order");
    note.setLocalPosition({640, 60});
    note.setSize({900, 100});
    auto& text = note.add<host::Text>();
    text.setFontSize(36);
    text.setText("Fresa 1/8 + Vainilla 1/4 + Chocolate 3/8 + Menta ? = 1 1/4");
}

class DrawBench {
public:
    DrawBench()
        : sdl_(false, false),
          headless_(host::HostOptions{.echoLog = false}),
          canvas_(1280, 720, headless_.host().resources().root() / "art", headless_.host().log()) {
        GamePrefabs::Register(headless_.host());
        pourInProgress(headless_.host());
        headless_.advance(0.5f);
    }
    host::sdl::OffscreenCanvas& canvas() { return canvas_; }
    const host::DrawList& list() { return headless_.host().drawList(); }

private:
    host::sdl::SdlLibraries sdl_;
    host::headless::HeadlessHost headless_;
    host::sdl::OffscreenCanvas canvas_;
};

void BM_DrawDispensingView(benchmark::State& state) {
    DrawBench bench;
    auto& canvas = bench.canvas();
    canvas.render(bench.list());  // rasterises the art and the texts once
    using clock = std::chrono::steady_clock;
    double floor = 0, drawing = 0;
    for (auto _ : state) {
        const auto a = clock::now();
        SDL_SetRenderDrawColor(canvas.renderer(), 0, 0, 0, 255);
        SDL_RenderClear(canvas.renderer());
        SDL_RenderPresent(canvas.renderer());
        SDL_RenderFlush(canvas.renderer());
        const auto b = clock::now();
        canvas.render(bench.list());
        SDL_RenderPresent(canvas.renderer());
        const auto c = clock::now();
        floor += std::chrono::duration<double>(b - a).count();
        drawing += std::chrono::duration<double>(c - b).count();
        state.SetIterationTime(std::chrono::duration<double>(c - b).count());
    }
    state.counters["items"] = static_cast<double>(bench.list().items().size());
    state.counters["floor_us"] = floor / static_cast<double>(state.iterations()) * 1e6;
    state.counters["ratio"] = drawing / floor;
}
BENCHMARK(BM_DrawDispensingView)->UseManualTime()->Unit(benchmark::kMicrosecond);

}  // namespace
BENCHMARK_MAIN();
