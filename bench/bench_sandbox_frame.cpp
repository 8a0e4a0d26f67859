// Whole frames of the systems sandbox, headless: physics, lights, animation, UI and the software
// rasteriser drawing 1280x720, and what a steady frame allocates.
#include "app/runtime.h"
#include "platform/render/render_system.h"

#include <benchmark/benchmark.h>

#include "alloc_counter.h"
#include "bench_prefs.h"

namespace {

void runFrames(benchmark::State& state, bool draw)
{
    gloam::Runtime runtime;
    gloam::RuntimeConfig config;
    config.prefsDir = gloam::bench::prefsDir();
    std::string error;
    if (!runtime.init(config, error) || !runtime.startScene("sandbox-systems", error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    gloam::Engine& engine = runtime.engine();
    runtime.renderer()->setDrawEnabled(draw);
    for (int i = 0; i < 100; ++i) // crates settle, caches fill
        engine.frame(0.02);
    long before = gloam::bench::allocations.load();
    long frames = 0;
    for (auto _ : state) {
        engine.input().beginFrame();
        engine.frame(0.02);
        ++frames;
    }
    state.counters["allocations_per_frame"] =
        benchmark::Counter(static_cast<double>(gloam::bench::allocations.load() - before) / static_cast<double>(frames));
}

void BM_SandboxSystemsFrameDrawn(benchmark::State& state) { runFrames(state, true); }
void BM_SandboxSystemsFrameNotDrawn(benchmark::State& state) { runFrames(state, false); }

BENCHMARK(BM_SandboxSystemsFrameDrawn)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SandboxSystemsFrameNotDrawn)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
