// The player's share of a frame: one controller move through a stage of ground, slopes and
// walls, and whole frames with the player running back and forth and jumping; both with the
// allocations they make.
#include "app/registration.h"
#include "game/player/character_controller_2d.h"
#include "game/player/player.h"
#include "game/player/register.h"
#include "platform/audio/audio.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/paths.h"
#include "platform/data/scene_library.h"
#include "platform/data/schema.h"
#include "platform/physics/physics.h"

#include <benchmark/benchmark.h>

#include "alloc_counter.h"

#include <memory>
#include <string>

namespace {

using namespace gloam;

// Writes one scene object with a box collider as JSON, w and h being the full size and degrees the
// turn about z. The name goes in unescaped, so it must hold no quotes or backslashes.
std::string box(const std::string& name, float x, float y, float w, float h, float degrees = 0)
{
    return "{\"name\": \"" + name + "\", \"position\": [" + std::to_string(x) + ", " + std::to_string(y) +
           ", 0], \"rotation\": [0, 0, " + std::to_string(degrees) +
           "], \"components\": [{\"type\": \"BoxCollider2D\", \"size\": [" + std::to_string(w) + ", " +
           std::to_string(h) + "]}]}";
}

/// 30 units of ground with a gentle slope every 6 units and walls at both ends; the player in
/// the middle.
std::string stageJson()
{
    // With its centre at -0.5 and a height of 1, the ground has its top at y = 0 and spans x = -15
    // to 15. The walls, 1 wide and centred at 15.5 on either side, have their inner faces right at
    // those ends.
    std::string objects = box("Ground", 0, -0.5f, 30, 1) + "," + box("WallL", -15.5f, 2, 1, 5) + "," +
                          box("WallR", 15.5f, 2, 1, 5);
    // Slopes sit at x = -12, -6, 0, 6 and 12. Tilted by 20 degrees, a 2 by 1 box centred at -0.6
    // raises its upper corner to -0.6 + 0.34 + 0.47, about 0.21 above the ground. The tilt stays
    // well under the controller's slopeLimit of 50.
    for (int i = 0; i < 5; ++i)
        objects += "," + box("Slope" + std::to_string(i), -12.0f + i * 6, -0.6f, 2, 1, 20);
    // The scale of 0.25 turns the 1.6 by 3.2 collider into 0.4 by 0.8 units, and the offset of
    // half its height puts the feet at the object's origin, level with the top of the ground.
    objects += R"(, {"name": "Player", "tag": "Player", "layer": 9, "scale": [0.25, 0.25, 0.25], "components": [
        {"type": "Rigidbody2D", "bodyType": "kinematic"},
        {"type": "BoxCollider2D", "size": [1.6, 3.2], "offset": [0, 1.6]},
        {"type": "CharacterController2D", "platformMask": [0], "slopeLimit": 50},
        {"type": "Animator"},
        {"type": "AudioSource", "playOnAwake": false},
        {"type": "CPlayer", "sounds": ["footstep-land", "landing-land", "footstep-water", "landing-water",
            "footstep-metal", "landing-metal", "footstep-wood", "landing-wood", "key-pickup"]}],
        "children": [{"name": "selka"}, {"name": "BaseBody", "layer": 9, "components": [
            {"type": "CircleCollider2D", "radius": 0.8, "offset": [0, 0.8]}]}]},
        {"name": "Camera"}, {"name": "PlayerLightCollider", "layer": 8}, {"name": "door", "position": [14, 0, 0]})";
    return R"({"objects": [)" + objects + "]}";
}

// Owns an engine with the player's scene loaded and awake. The two pointers refer to components of
// that scene, so they must not be used after the engine is gone.
struct Stage {
    Engine engine;
    CPlayer* player = nullptr;
    CharacterController2D* controller = nullptr;

    Stage()
    {
        registerComponentTypes();
        // The registry outlives each Stage, and a new Stage is made on every call of a benchmark,
        // so the player's types are added only once.
        if (!ComponentRegistry::global().find("CPlayer"))
            registerPlayerComponents(ComponentRegistry::global());
        auto library = std::make_unique<SceneLibrary>(assetsDir());
        // The plain pointer is taken before the move, which leaves the unique_ptr empty; the
        // library itself stays at the same address under the engine's ownership.
        SceneLibrary* lib = library.get();
        engine.addSystem(std::move(library));
        engine.addSystem(std::make_unique<PhysicsWorld>());
        engine.addSystem(AudioSystem::createSilent(engine));
        for (const LoadError& e : lib->buildText(stageJson(), "bench.json", engine.activeScene()))
            log::error(e.text());
        engine.activeScene().awakeLoaded();
        GameObject* o = engine.find("Player");
        player = o->getComponent<CPlayer>();
        controller = o->getComponent<CharacterController2D>();
    }
};

void BM_ControllerMove(benchmark::State& state)
{
    Stage stage;
    for (int i = 0; i < 10; ++i)
        stage.engine.frame(0.02);
    // A run of 0.02 units a move with gravity pulling, turning at the walls.
    float dx = 0.02f;
    long before = bench::allocations.load();
    long moves = 0;
    for (auto _ : state) {
        // Calls the controller directly, with no engine frame in between, so the time is that of
        // the move alone.
        stage.controller->move({dx, -0.004f, 0}, false);
        // Read after the move, the state tells of a side hit in that very move, and the next one
        // goes the other way.
        if (stage.controller->collisionState.right || stage.controller->collisionState.left)
            dx = -dx;
        ++moves;
    }
    state.counters["allocations_per_move"] =
        benchmark::Counter(static_cast<double>(bench::allocations.load() - before) / static_cast<double>(moves));
}
BENCHMARK(BM_ControllerMove)->Unit(benchmark::kNanosecond);

void BM_PlayerFrame(benchmark::State& state)
{
    Stage stage;
    for (int i = 0; i < 10; ++i)
        stage.engine.frame(0.02);
    long before = bench::allocations.load();
    long frames = 0;
    for (auto _ : state) {
        // Runs 1.5 s each way and jumps every 0.8 s: footsteps, landings, slopes and turns.
        stage.player->setMove((frames / 75) % 2 == 0);
        // Jumps fall on frames 10, 50, 90 and so on; 40 frames of 0.02 s make the 0.8 s. The first
        // ten timed frames are plain running.
        if (frames % 40 == 10)
            stage.player->setJump();
        stage.engine.input().beginFrame();
        stage.engine.frame(0.02);
        ++frames;
    }
    // Covers everything in the loop body, the move, jump and input calls as well as the engine's
    // frame.
    state.counters["allocations_per_frame"] =
        benchmark::Counter(static_cast<double>(bench::allocations.load() - before) / static_cast<double>(frames));
}
BENCHMARK(BM_PlayerFrame)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
