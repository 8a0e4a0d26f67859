// The physics a stage leans on every frame: ray casts into a stage-sized world, and steps with
// fifty boxes in play; both with the allocations they make.
#include "platform/core/engine.h"
#include "platform/physics/physics.h"

#include <benchmark/benchmark.h>

#include "alloc_counter.h"

#include <memory>
#include <string>
#include <vector>

namespace {

using namespace gloam;

PhysicsWorld& addWorld(Engine& engine)
{
    return static_cast<PhysicsWorld&>(engine.addSystem(std::make_unique<PhysicsWorld>()));
}

GameObject& addBox(Scene& scene, const std::string& name, Vec2 at, Vec2 size, int layer = 0, bool trigger = false)
{
    GameObject& o = scene.createObject(name);
    o.setLayer(layer);
    o.transform().setPosition(Vec3(at));
    auto& box = o.addComponent<BoxCollider2D>();
    box.setSize(size);
    box.setIsTrigger(trigger);
    return o;
}

/// 200 colliders over 150 units: ground pieces, walls and ledges, slopes, water and switch
/// triggers, a few moving platforms and boxes.
void buildStage(Scene& scene)
{
    int n = 0;
    for (int i = 0; i < 60; ++i, ++n) // ground pieces
        addBox(scene, "ground" + std::to_string(i), {i * 2.5f, -0.5f}, {2.5f, 1});
    for (int i = 0; i < 40; ++i, ++n) // walls and ledges
        addBox(scene, "ledge" + std::to_string(i), {i * 3.7f + 1, 1.5f + (i % 4) * 0.8f}, {1.2f, 0.3f}, 11);
    for (int i = 0; i < 30; ++i, ++n) { // slopes
        GameObject& s = addBox(scene, "slope" + std::to_string(i), {i * 5 + 2.5f, 0.2f}, {2, 0.4f});
        s.transform().setEulerAngles({0, 0, 20.0f + i % 3 * 10});
    }
    for (int i = 0; i < 30; ++i, ++n) // water volumes and switch areas
        addBox(scene, "trigger" + std::to_string(i), {i * 5.0f + 1, 0.4f}, {1.5f, 0.8f}, i % 2 ? 4 : 10, true);
    for (int i = 0; i < 20; ++i, ++n) { // moving platforms
        GameObject& p = addBox(scene, "platform" + std::to_string(i), {i * 7.5f + 3, 3}, {2, 0.3f});
        p.addComponent<Rigidbody2D>().setBodyType(BodyType::Kinematic);
    }
    for (int i = 0; i < 20; ++i, ++n) // boxes
        addBox(scene, "box" + std::to_string(i), {i * 7.5f + 4, 0.5f}, {0.5f, 0.5f}).addComponent<Rigidbody2D>();
}

constexpr LayerMask kGroundMask{269223953u}; // layers 0, 4, 11, 18, 19 and 28

void BM_RaycastInAStage(benchmark::State& state)
{
    Engine engine;
    PhysicsWorld& world = addWorld(engine);
    buildStage(engine.activeScene());
    for (int i = 0; i < 50; ++i)
        engine.frame(0.02);
    // The character controller's casts: short rays down and sideways from all over the stage.
    std::vector<std::pair<Vec2, Vec2>> rays;
    for (int i = 0; i < 64; ++i)
        rays.push_back({{i * 2.3f + 0.4f, 0.6f + (i % 5) * 0.3f}, i % 3 ? Vec2{0, -1} : Vec2{i % 2 ? 1.0f : -1.0f, 0}});
    std::size_t next = 0;
    long hits = 0;
    long before = bench::allocations.load();
    long casts = 0;
    for (auto _ : state) {
        const auto& [origin, direction] = rays[next];
        next = (next + 1) & 63;
        RaycastHit2D hit = world.raycast(origin, direction, 1.5f, kGroundMask);
        hits += hit ? 1 : 0;
        benchmark::DoNotOptimize(hit);
        ++casts;
    }
    state.counters["allocations_per_cast"] =
        benchmark::Counter(static_cast<double>(bench::allocations.load() - before) / static_cast<double>(casts));
    state.counters["hit_share"] = benchmark::Counter(static_cast<double>(hits) / static_cast<double>(casts));
    state.counters["colliders"] = benchmark::Counter(static_cast<double>(world.colliderCount()));
}
BENCHMARK(BM_RaycastInAStage)->Unit(benchmark::kNanosecond);

void BM_RaycastAfterAPlatformMoved(benchmark::State& state)
{
    // A platform moved in the frame tick, then a cast in the late tick: the cast pushes it first.
    Engine engine;
    PhysicsWorld& world = addWorld(engine);
    buildStage(engine.activeScene());
    for (int i = 0; i < 50; ++i)
        engine.frame(0.02);
    Transform& platform = engine.find("platform3")->transform();
    float phase = 0;
    long before = bench::allocations.load();
    long casts = 0;
    for (auto _ : state) {
        phase += 0.01f;
        platform.setPosition({25.5f + (phase > 1 ? 2 - phase : phase), 3, 0});
        if (phase > 2)
            phase = 0;
        benchmark::DoNotOptimize(world.raycast({26, 4}, {0, -1}, 2, kGroundMask));
        ++casts;
    }
    state.counters["allocations_per_cast"] =
        benchmark::Counter(static_cast<double>(bench::allocations.load() - before) / static_cast<double>(casts));
}
BENCHMARK(BM_RaycastAfterAPlatformMoved)->Unit(benchmark::kNanosecond);

void BM_StepWith50DynamicBoxes(benchmark::State& state)
{
    Engine engine;
    PhysicsWorld& world = addWorld(engine);
    Scene& scene = engine.activeScene();
    addBox(scene, "ground", {0, -0.5f}, {60, 1});
    // Five stacks of ten, the heaviest case of contacts a stage could hold.
    for (int s = 0; s < 5; ++s)
        for (int k = 0; k < 10; ++k)
            addBox(scene, "box", {s * 3.0f - 6, 0.26f + k * 0.52f}, {0.5f, 0.5f}).addComponent<Rigidbody2D>();
    for (int i = 0; i < 200; ++i) // let the stacks settle
        engine.frame(0.02);
    long before = bench::allocations.load();
    long stepsRun = 0;
    for (auto _ : state) {
        world.fixedStep();
        ++stepsRun;
    }
    state.counters["allocations_per_step"] =
        benchmark::Counter(static_cast<double>(bench::allocations.load() - before) / static_cast<double>(stepsRun));
    state.counters["bodies"] = benchmark::Counter(static_cast<double>(world.bodyCount()));
}
BENCHMARK(BM_StepWith50DynamicBoxes)->Unit(benchmark::kMicrosecond);

void BM_StepWith50BoxesOnMovingPlatforms(benchmark::State& state)
{
    // Boxes riding kinematic platforms that move by their transforms, with a trigger over each:
    // transform sync, write-back and trigger overlaps every step.
    Engine engine;
    PhysicsWorld& world = addWorld(engine);
    Scene& scene = engine.activeScene();
    std::vector<Transform*> platforms;
    for (int p = 0; p < 10; ++p) {
        GameObject& platform = addBox(scene, "platform", {p * 6.0f, 0}, {4, 0.5f}, 3);
        platform.addComponent<Rigidbody2D>().setBodyType(BodyType::Kinematic);
        platforms.push_back(&platform.transform());
        addBox(scene, "area", {p * 6.0f, 1}, {4, 1.5f}, 10, true);
        for (int k = 0; k < 5; ++k)
            addBox(scene, "box", {p * 6.0f - 1.6f + k * 0.8f, 0.55f}, {0.5f, 0.5f}).addComponent<Rigidbody2D>();
    }
    for (int i = 0; i < 100; ++i)
        engine.frame(0.02);
    long before = bench::allocations.load();
    long stepsRun = 0;
    float dx = 0.01f;
    for (auto _ : state) {
        if (stepsRun % 200 == 0)
            dx = -dx;
        for (Transform* t : platforms)
            t->translate({dx, 0, 0});
        world.fixedStep();
        ++stepsRun;
    }
    state.counters["allocations_per_step"] =
        benchmark::Counter(static_cast<double>(bench::allocations.load() - before) / static_cast<double>(stepsRun));
}
BENCHMARK(BM_StepWith50BoxesOnMovingPlatforms)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
