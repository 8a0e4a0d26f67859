// Whole headless frames of a stage: the walking sandbox (slopes, walls, a ledge, a plank, a
// ceiling) with 50 crates stacked on shelves above the course and 20 trigger areas along it,
// while the player walks and jumps back and forth across it. Simulated frames leave drawing
// out; drawn frames rasterise the landed sandboxes at three screen sizes.
#include "app/runtime.h"
#include "platform/physics/physics.h"
#include "platform/render/render_system.h"

#include <benchmark/benchmark.h>

#include "alloc_counter.h"
#include "bench_prefs.h"

#include <string>
#include <vector>

namespace {

using namespace gloam;

GameObject& addBox(Scene& scene, const std::string& name, Vec2 at, Vec2 size, int layer, bool trigger = false)
{
    GameObject& o = scene.createObject(name);
    o.setLayer(layer);
    o.transform().setPosition(Vec3(at));
    auto& box = o.addComponent<BoxCollider2D>();
    box.setSize(size);
    box.setIsTrigger(trigger);
    return o;
}

/// Five shelves of ten crates (two stacks of five) over the course, and twenty switch and
/// water areas on the walkway.
void addStageContent(Scene& scene)
{
    for (int s = 0; s < 5; ++s) {
        float x = -1.5f + 5.5f * static_cast<float>(s);
        addBox(scene, "Shelf " + std::to_string(s), {x, 3.5f}, {3, 0.3f}, 0);
        for (int k = 0; k < 10; ++k) {
            float cx = x - 0.6f + 1.2f * static_cast<float>(k / 5);
            float cy = 3.65f + 0.25f + 0.5f * static_cast<float>(k % 5);
            addBox(scene, "Crate " + std::to_string(s * 10 + k), {cx, cy}, {0.48f, 0.48f}, 17).addComponent<Rigidbody2D>();
        }
    }
    for (int i = 0; i < 20; ++i)
        addBox(scene, "Area " + std::to_string(i), {-3 + 1.3f * static_cast<float>(i), 0.8f}, {0.8f, 1.2f}, i % 2 ? 4 : 10,
               true);
}

/// Holds right until the player nears the right wall, then left back to the start, and jumps
/// every 37 frames.
struct Walker {
    bool right = true;
    long frame = 0;

    void feed(Engine& engine)
    {
        Input& input = engine.input();
        GameObject* player = engine.find("Player");
        float x = player ? player->transform().position().x : 0;
        if (right && x > 23)
            right = false;
        else if (!right && x < -2.5f)
            right = true;
        if (frame == 0 || input.key(right ? Key::Left : Key::Right)) {
            input.keyEvent(right ? Key::Left : Key::Right, false);
            input.keyEvent(right ? Key::Right : Key::Left, true);
        }
        if (frame % 37 == 0)
            input.keyEvent(Key::Space, true);
        else if (frame % 37 == 1)
            input.keyEvent(Key::Space, false);
        ++frame;
    }
};

void BM_StageFrameSimulated(benchmark::State& state)
{
    Runtime runtime;
    RuntimeConfig config;
    config.prefsDir = gloam::bench::prefsDir();
    std::string error;
    if (!runtime.init(config, error) || !runtime.startScene("sandbox-walk", error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    Engine& engine = runtime.engine();
    addStageContent(engine.activeScene());
    Walker walker;
    for (int i = 0; i < 150; ++i) { // crates settle, caches fill
        engine.input().beginFrame();
        walker.feed(engine);
        engine.frame(0.02);
    }
    long before = bench::allocations.load();
    long frames = 0;
    for (auto _ : state) {
        engine.input().beginFrame();
        walker.feed(engine);
        engine.frame(0.02);
        ++frames;
    }
    state.counters["allocations_per_frame"] =
        benchmark::Counter(static_cast<double>(bench::allocations.load() - before) / static_cast<double>(frames));
    std::vector<Rigidbody2D*> bodies;
    engine.activeScene().findComponents(bodies);
    long sleeping = 0;
    for (Rigidbody2D* rb : bodies)
        sleeping += rb->isSleeping() ? 1 : 0;
    state.counters["sleeping"] = benchmark::Counter(static_cast<double>(sleeping));
    auto* world = engine.system<PhysicsWorld>();
    state.counters["bodies"] = benchmark::Counter(static_cast<double>(world ? world->bodyCount() : 0));
    state.counters["colliders"] = benchmark::Counter(static_cast<double>(world ? world->colliderCount() : 0));
}
BENCHMARK(BM_StageFrameSimulated)->Unit(benchmark::kMicrosecond);

/// A drawn frame of a landed sandbox at a screen size, the player walking where there is one.
void BM_SandboxFrameDrawn(benchmark::State& state, const char* scene, int width, int height)
{
    Runtime runtime;
    RuntimeConfig config;
    config.prefsDir = gloam::bench::prefsDir();
    config.width = width;
    config.height = height;
    std::string error;
    if (!runtime.init(config, error) || !runtime.startScene(scene, error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    Engine& engine = runtime.engine();
    runtime.renderer()->setDrawEnabled(true);
    Walker walker;
    for (int i = 0; i < 100; ++i) { // pictures painted, crates settled
        engine.input().beginFrame();
        walker.feed(engine);
        engine.frame(0.02);
    }
    long before = bench::allocations.load();
    long frames = 0;
    long painted = 0;
    for (auto _ : state) {
        engine.input().beginFrame();
        walker.feed(engine);
        engine.frame(0.02);
        painted += runtime.renderer()->lastFrame().picturesPainted;
        ++frames;
    }
    state.counters["allocations_per_frame"] =
        benchmark::Counter(static_cast<double>(bench::allocations.load() - before) / static_cast<double>(frames));
    state.counters["pictures_painted"] = benchmark::Counter(static_cast<double>(painted));
}

BENCHMARK_CAPTURE(BM_SandboxFrameDrawn, walk_1280x720, "sandbox-walk", 1280, 720)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_SandboxFrameDrawn, systems_1280x720, "sandbox-systems", 1280, 720)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_SandboxFrameDrawn, core_1280x720, "sandbox-core", 1280, 720)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_SandboxFrameDrawn, walk_1920x1080, "sandbox-walk", 1920, 1080)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_SandboxFrameDrawn, systems_1920x1080, "sandbox-systems", 1920, 1080)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_SandboxFrameDrawn, core_1920x1080, "sandbox-core", 1920, 1080)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_SandboxFrameDrawn, walk_2400x1080, "sandbox-walk", 2400, 1080)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_SandboxFrameDrawn, systems_2400x1080, "sandbox-systems", 2400, 1080)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_SandboxFrameDrawn, core_2400x1080, "sandbox-core", 2400, 1080)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
