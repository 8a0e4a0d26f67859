// A frame of the engine loop over 1,000 objects whose ticks do nothing, and what it allocates.
#include "platform/core/engine.h"

#include <benchmark/benchmark.h>

#include "alloc_counter.h"

#include <string>

namespace {

class Idle : public gloam::Component {
public:
    void fixedUpdate() override {}
    void update() override {}
    void lateUpdate() override {}
};

void BM_FrameOf1000IdleObjects(benchmark::State& state)
{
    gloam::Engine engine;
    gloam::Scene& scene = engine.activeScene();
    for (int i = 0; i < 1000; ++i) {
        std::string name = "object ";
        name += std::to_string(i);
        gloam::GameObject& o = scene.createObject(name);
        o.addComponent<Idle>();
    }
    for (int i = 0; i < 10; ++i) // starts and first steps out of the way
        engine.frame(0.02);
    long before = gloam::bench::allocations.load();
    long frames = 0;
    for (auto _ : state) {
        engine.frame(0.02); // one physics step, one frame tick, one late tick each
        ++frames;
    }
    state.counters["allocations_per_frame"] =
        benchmark::Counter(static_cast<double>(gloam::bench::allocations.load() - before) / static_cast<double>(frames));
}
BENCHMARK(BM_FrameOf1000IdleObjects)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
