// The lights' look and their glow over a stage-sized scene, and the water surface's step: time
// and what they allocate per frame once running.
#include "app/registration.h"
#include "platform/core/engine.h"
#include "platform/data/scene_library.h"
#include "platform/light/light2d.h"
#include "platform/light/light_system.h"
#include "platform/physics/physics.h"
#include "platform/water/water_surface.h"

#include <benchmark/benchmark.h>

#include "alloc_counter.h"

#include <string>

namespace {
using namespace gloam;

/// Takes the triangles and throws them away.
class NullContext : public DrawContext {
public:
    // Sums the vertices of each triangles call over the whole life of the context, warm-up round
    // included.
    long vertices = 0;
    void triangles(std::span<const DrawVertex> v, std::string_view) override { vertices += static_cast<long>(v.size()); }
    void sprite(std::string_view, const Mat4&, Color, SpriteStyle) override {}
    void text(std::string_view, const Mat4&, float, Color, TextAlign) override {}
    Vec2 measureText(std::string_view, float) override { return {}; }
    // A constant time keeps anything drawn from the clock at one moment, so rounds can be
    // compared.
    float time() const override { return 0; }
};

/// A stage's worth: 12 lamps over a floor, 150 boxes and platforms that block them, the
/// player's light collider walking back and forth underneath, and a pool.
std::string stage()
{
    // Layers decide who plays which part: the eye is on layer 8, which the lamps list as their
    // caster layer, while the floor and the boxes name no layer and the lamps list 0 as the
    // occluder layer.
    std::string objects = R"({"name": "Floor", "position": [30, -1, 0], "components": [{"type": "BoxCollider2D", "size": [80, 1]}]},
      {"name": "Eye", "layer": 8, "position": [0, 0, 0], "components": [
        {"type": "Rigidbody2D", "bodyType": "kinematic"}, {"type": "BoxCollider2D", "isTrigger": true, "size": [0.4, 0.8]}]},
      {"name": "Water", "layer": 4, "position": [30, -3, 0], "components": [
        {"type": "BoxCollider2D", "isTrigger": true, "size": [20, 3]}, {"type": "WaterSurface"}]})";
    // Lamps hang at height 6, from x = 0 to x = 55 in steps of 5, over the stretch that the eye
    // walks.
    for (int i = 0; i < 12; ++i)
        objects += R"(,{"name": "Lamp)" + std::to_string(i) + R"(", "position": [)" + std::to_string(i * 5) +
                   R"(, 6, 0], "components": [{"type": "Light2D", "coneAngle": 50, "range": 9, "casterLayers": [8], "occluderLayers": [0]}]})";
    // Boxes run from x = 0.2 to 59.8 in five repeating heights, 1.5 to 4.3, which puts them
    // between the eye at 0 and the lamps at 6.
    for (int i = 0; i < 150; ++i)
        objects += R"(,{"name": "Box)" + std::to_string(i) + R"(", "position": [)" + std::to_string(i * 0.4 + 0.2) + ", " +
                   std::to_string(1.5 + (i % 5) * 0.7) + R"(, 0], "components": [{"type": "BoxCollider2D", "size": [0.3, 0.3]}]})";
    return R"({"objects": [)" + objects + "]}";
}

// Holds a built scene with its physics and light systems. A benchmark must look at error first: if
// it is not empty, the constructor stopped early, the objects were not woken and eye is still
// null.
struct Stage {
    Engine engine;
    SceneLibrary library{GLOAM_SOURCE_ASSETS};
    GameObject* eye = nullptr;
    std::string error;

    Stage()
    {
        // The component types must be known before buildText, which looks them up by the names in
        // the JSON.
        registerComponentTypes();
        engine.addSystem(std::make_unique<PhysicsWorld>());
        engine.addSystem(std::make_unique<LightSystem>(engine));
        auto errors = library.buildText(stage(), "bench.json", engine.activeScene());
        if (!errors.empty()) {
            error = errors[0].text();
            return;
        }
        engine.activeScene().awakeLoaded();
        eye = engine.find("Eye");
    }
    /// The eye walks across the lamps and back, so that lights see it come and go.
    void walk(long frame)
    {
        // A triangle wave with a period of 600 frames. Frame 150 gives x = 15 and position 30,
        // frame 300 gives 30 and the far end at 60, and frame 450 gives 45 and position 30 again.
        // Frame 599 ends at about 0.2, so the next lap starts without a jump.
        float x = static_cast<float>(frame % 600) * 0.1f;
        eye->transform().setPosition({x < 30 ? x * 2 : 120 - x * 2, 0, 0});
    }
};

void BM_LightsLookAndWaterSteps(benchmark::State& state)
{
    Stage s;
    if (!s.error.empty()) {
        state.SkipWithError(s.error.c_str());
        return;
    }
    long frame = 0, enters = 0;
    std::vector<Light2D*> lights;
    s.engine.findComponents(lights);
    // The lambda counts through a reference to the local enters, which goes on counting through
    // the warm-up walk and the timed loop.
    for (Light2D* l : lights)
        l->onEnterEvent.subscribe([&enters](GameObject&, Light2D&) { ++enters; });
    // A full walk first, so that every buffer has grown to its size.
    for (; frame < 600; ++frame) {
        s.walk(frame);
        s.engine.frame(0.02);
    }
    long before = bench::allocations.load();
    long frames = 0;
    for (auto _ : state) {
        // The frame number carries on from 600, so the timed walk begins a new lap just where the
        // warm-up left the eye.
        s.walk(frame++);
        s.engine.frame(0.02);
        ++frames;
    }
    state.counters["allocations_per_frame"] =
        benchmark::Counter(static_cast<double>(bench::allocations.load() - before) / static_cast<double>(frames));
    // Divided by frame, not frames, because enters also holds those of the 600 warm-up frames.
    state.counters["enters_per_frame"] = benchmark::Counter(static_cast<double>(enters) / static_cast<double>(frame));
}
BENCHMARK(BM_LightsLookAndWaterSteps)->Unit(benchmark::kMicrosecond);

void BM_GlowOf12Lamps(benchmark::State& state)
{
    Stage s;
    if (!s.error.empty()) {
        state.SkipWithError(s.error.c_str());
        return;
    }
    std::vector<Light2D*> lights;
    s.engine.findComponents(lights);
    std::vector<WaterSurface*> water;
    s.engine.findComponents(water);
    NullContext ctx;
    // One untimed round of drawing lets buffers grow before the count is read. No engine frame
    // runs in this benchmark, so the eye stays where the stage put it.
    for (Light2D* l : lights)
        l->drawWorld(ctx);
    water[0]->drawWorld(ctx);
    long before = bench::allocations.load();
    long frames = 0;
    for (auto _ : state) {
        for (Light2D* l : lights)
            l->drawWorld(ctx);
        water[0]->drawWorld(ctx);
        ++frames;
    }
    state.counters["allocations_per_frame"] =
        benchmark::Counter(static_cast<double>(bench::allocations.load() - before) / static_cast<double>(frames));
    // The context also counted the warm-up round, hence the extra one: 9 timed rounds are divided
    // by 10.
    state.counters["vertices_per_frame"] = benchmark::Counter(static_cast<double>(ctx.vertices) / static_cast<double>(frames + 1));
}
BENCHMARK(BM_GlowOf12Lamps)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
