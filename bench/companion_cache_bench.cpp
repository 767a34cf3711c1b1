// The bounded write of the session cache. Each session is serialized once however many are
// dropped, so trimming a 20 MB cache to the 10 MB bound should cost little more than writing
// the cache's JSON once (target: within 3x). The plain loop -- drop the oldest, serialize
// everything again, measure again -- is the second baseline, on a smaller cache so it finishes.
//
// After the runs the ratios are printed, each against a baseline measured in the same run.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "companion/managers/ZemApp.hpp"
#include "companion/managers/ZemSaveCache.hpp"
#include "companion/utils/OrvexSerialization.hpp"

namespace {

using Orvex::Framework::Managers::ZemApp;
using Orvex::Framework::Managers::ZemSaveCache;
using Orvex::Framework::Utils::OrvexSerialization;

// Sessions of about 10 kB, like a long stretch of play with many levels, until the cache's
// JSON measures `bytes` UTF-16 bytes.
ZemApp::ReportSessionsData makeCache(std::int64_t bytes) {
    ZemApp::ReportSessionsData cache;
    std::int64_t size = 40;
    for (int i = 0; size < bytes; ++i) {
        ZemApp::GameSessionData s;
        s.player_id = "1234";
        s.game_id = 7;
        for (int level = 0; level < 40; ++level)
            s.game_info.push_back(R"({"level":)" + std::to_string(level) +
                                  R"(,"stars":3,"time":41.5,"errors":1,"nombre":"Niño \"ñ\""})");
        s.game_data =
            R"({"BestScore":)" + std::to_string(i) + R"(,"SelectedLanguage":"Español"})" + std::string(6000, 'x');
        s.date_start = "2024-05-01 10:00:00";
        s.date_end = "2024-05-01 10:30:00";
        s.user_agent = "Linux 6.1 x86_64 Debian GNU/Linux 12";
        size += ZemSaveCache::Utf16Size(OrvexSerialization::ToJson(s)) + 2;
        cache.game_sessions.push_back(std::move(s));
    }
    return cache;
}

const ZemApp::ReportSessionsData& bigCache() {
    static const auto cache = makeCache(ZemSaveCache::CACHE_SIZE_20MB);
    return cache;
}

// Just over the 1 MB step, so the loop drops a dozen sessions.
constexpr std::int64_t kSmallLimit = ZemSaveCache::CACHE_SIZE_1MB;
const ZemApp::ReportSessionsData& smallCache() {
    static const auto cache = makeCache(kSmallLimit + kSmallLimit / 8);
    return cache;
}

std::string textLoop(ZemApp::ReportSessionsData& cache, std::int64_t limit) {
    std::string text = OrvexSerialization::ToJson(cache);
    while (ZemSaveCache::Utf16Size(text) > limit) {
        cache.game_sessions.erase(cache.game_sessions.begin());
        text = OrvexSerialization::ToJson(cache);
    }
    return text;
}

void BM_SerializeOnce20MB(benchmark::State& state) {
    const auto& cache = bigCache();
    for (auto _ : state) benchmark::DoNotOptimize(OrvexSerialization::ToJson(cache));
    state.SetBytesProcessed(state.iterations() * ZemSaveCache::CACHE_SIZE_20MB);
}
BENCHMARK(BM_SerializeOnce20MB)->Unit(benchmark::kMillisecond);

void BM_BoundedWrite20MB(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        auto cache = bigCache();
        state.ResumeTiming();
        benchmark::DoNotOptimize(ZemSaveCache::BoundedSessionsJson(cache));
    }
    state.SetBytesProcessed(state.iterations() * ZemSaveCache::CACHE_SIZE_20MB);
}
BENCHMARK(BM_BoundedWrite20MB)->Unit(benchmark::kMillisecond);

void BM_BoundedWriteSmall(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        auto cache = smallCache();
        state.ResumeTiming();
        benchmark::DoNotOptimize(ZemSaveCache::BoundedSessionsJson(cache, kSmallLimit));
    }
}
BENCHMARK(BM_BoundedWriteSmall)->Unit(benchmark::kMillisecond);

void BM_TextLoopSmall(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        auto cache = smallCache();
        state.ResumeTiming();
        benchmark::DoNotOptimize(textLoop(cache, kSmallLimit));
    }
}
BENCHMARK(BM_TextLoopSmall)->Unit(benchmark::kMillisecond);

// The console output, plus each benchmark's time per iteration for the ratios.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs)
            if (run.run_type == Run::RT_Iteration && !run.error_occurred)
                seconds_[run.run_name.function_name] = run.GetAdjustedRealTime();
    }

    void printRatio(const char* what, const std::string& measured, const std::string& baseline) const {
        const auto m = seconds_.find(measured);
        const auto b = seconds_.find(baseline);
        if (m == seconds_.end() || b == seconds_.end() || b->second <= 0) return;
        std::printf("%s: %.2fx\n", what, m->second / b->second);
    }

private:
    std::map<std::string, double> seconds_;
};

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.printRatio("bounded write of 20 MB / serializing it once (target <= 3)", "BM_BoundedWrite20MB",
                        "BM_SerializeOnce20MB");
    reporter.printRatio("the text's loop / the bounded write, 1.125 MB to 1 MB", "BM_TextLoopSmall",
                        "BM_BoundedWriteSmall");
    benchmark::Shutdown();
    return 0;
}
