// One frame step of scenes of growing size: the cost per element should stay flat.
#include <benchmark/benchmark.h>

#include "host/DrawList.hpp"
#include "host/headless/HeadlessHost.hpp"

namespace {

struct Spinner : host::Component {
    float angle = 0;
    void onUpdate() override {
        angle += 90.0f * host().time().deltaTime();
        element().setLocalRotation(angle);
    }
    void draw(host::DrawList& list) const override {
        auto& item = list.add(host::DrawItem::Kind::Rectangle);
        item.color = host::Color::hex(0x4CC9F0);
    }
};

struct Ticker : host::Component {
    int ticks = 0;
    host::Task tick() {
        for (;;) {
            co_await host::seconds(0.05f);
            ++ticks;
        }
    }
    void onStart() override { startTask(tick()); }
};

// Groups of ten under a parent, as screens hold their widgets; every fifth element ticks.
void buildScene(host::Host& h, int elements) {
    host::Element* group = nullptr;
    for (int i = 0; i < elements; ++i) {
        if (i % 10 == 0) group = &h.createElement("group" + std::to_string(i));
        auto& e = group->addChild("e" + std::to_string(i));
        e.setLocalPosition({static_cast<float>(i % 1280), static_cast<float>(i % 720)});
        e.setSize({20, 20});
        e.add<Spinner>();
        if (i % 5 == 0) e.add<Ticker>();
    }
}

void BM_FrameStep(benchmark::State& state) {
    const int elements = static_cast<int>(state.range(0));
    host::headless::HeadlessHost headless{host::HostOptions{.echoLog = false}};
    buildScene(headless.host(), elements);
    headless.frame();  // starts and first task waits
    for (auto _ : state) headless.frame();
    state.SetItemsProcessed(state.iterations() * elements);
    // Seconds per element and frame; flat across sizes when the step scales linearly.
    state.counters["per_element"] = benchmark::Counter(
        static_cast<double>(elements), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_FrameStep)->Arg(500)->Arg(5000)->Arg(50000)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
