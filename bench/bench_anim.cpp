// The animation pass over 200 looping clip players and 50 animators, and what it allocates.
#include "app/registration.h"
#include "platform/anim/animatable.h"
#include "platform/anim/animation.h"
#include "platform/anim/animation_system.h"
#include "platform/core/engine.h"
#include "platform/data/scene_library.h"
#include "platform/data/schema.h"

#include <benchmark/benchmark.h>

#include "alloc_counter.h"

namespace {
using namespace gloam;

// Gives the clips something to drive: a colour for the "color.a" curves and an op for the events,
// which find it by the name "hit".
class Tint : public Component, public ColorTarget {
public:
    Color c;
    int hits = 0;
    Color animColor() const override { return c; }
    void setAnimColor(Color v) override { c = v; }
    void hit() { ++hits; }
};

void BM_AnimationPass(benchmark::State& state)
{
    registerComponentTypes();
    // The registry is global, while the benchmark library may call this function several times to
    // settle on an iteration count, so Tint is added only when it is not there yet.
    if (!ComponentRegistry::global().find("Tint"))
        ComponentRegistry::global().add(Schema<Tint>("Tint").op<&Tint::hit>("hit"));
    Engine engine;
    engine.addSystem(std::make_unique<AnimationSystem>(engine));
    SceneLibrary library(GLOAM_SOURCE_ASSETS);
    std::string objects;
    for (int i = 0; i < 200; ++i) {
        objects += std::string(objects.empty() ? "" : ",") + R"({"name": "a)" + std::to_string(i) + R"(", "components": [{"type": "Tint"},
          {"type": "Animation", "defaultClip": "spin", "clips": [{"name": "spin", "length": 0.3, "wrap": "loop",
           "curves": [{"property": "localPosition.x", "keys": [[0, 0], [0.15, 1], [0.3, 0]]},
                      {"property": "localEulerAngles.z", "keys": [[0, 0], [0.3, 360]]},
                      {"property": "color.a", "keys": [[0, 1], [0.3, 0]]}],
           "events": [[0, "hit"], [0.1, "hit"], [0.3, "hit"]]}]}]})";
    }
    // The leading comma needs no check here, since the 200 players above have already filled the
    // string. The two states are numbered 0 and 1, the values the timed loop gives to "State".
    for (int i = 0; i < 50; ++i) {
        objects += R"(,{"name": "p)" + std::to_string(i) + R"(", "components": [{"type": "Tint"}, {"type": "Animator", "states": [
          {"state": 0, "clip": {"name": "idle", "length": 0.5, "wrap": "loop", "curves": [{"property": "localScale.y", "keys": [[0, 1], [0.5, 2]]}], "events": [[0.25, "hit"]]}},
          {"state": 1, "clip": {"name": "walk", "length": 0.2, "wrap": "loop", "curves": [{"property": "localScale.x", "keys": [[0, 1], [0.2, 2]]}], "events": [[0.1, "hit"]]}}]}]})";
    }
    auto errors = library.buildText(R"({"objects": [)" + objects + "]}", "bench.json", engine.activeScene());
    if (!errors.empty()) {
        state.SkipWithError(errors[0].text().c_str());
        return;
    }
    engine.activeScene().awakeLoaded();
    std::vector<Animator*> animators;
    engine.findComponents(animators);
    // Ten frames, 0.2 s in all, keep the work of starting up out of both the timing and the count.
    for (int i = 0; i < 10; ++i)
        engine.frame(0.02);
    long before = bench::allocations.load();
    long frames = 0;
    // "State" is set on frames 0, 7, 14 and so on: 0 / 7 % 2 gives 0, 7 / 7 % 2 gives 1, and 14 /
    // 7 % 2 gives 0 again.
    for (auto _ : state) {
        // The State flips every 7 frames, as a player's does when it starts and stops walking.
        if (frames % 7 == 0)
            for (Animator* a : animators)
                a->setInteger("State", (frames / 7) % 2);
        engine.frame(0.1); // several events per player per frame
        ++frames;
    }
    // The counter is never reset, so the result is its growth since the reading before the loop,
    // shared over the timed frames alone.
    state.counters["allocations_per_frame"] =
        benchmark::Counter(static_cast<double>(bench::allocations.load() - before) / static_cast<double>(frames));
}
BENCHMARK(BM_AnimationPass)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
