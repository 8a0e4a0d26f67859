// One software-rendered 1280x720 frame of a busy stage: the lit background and fog, about a
// hundred sprites, light cones, text, and the full-screen film layers. Reports allocations per
// frame, which must be zero once the pictures are painted.
#include "app/registration.h"
#include "platform/core/engine.h"
#include "platform/data/scene_library.h"
#include "platform/render/material.h"
#include "platform/render/render_system.h"

#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <new>
#include <string>

namespace {

// Counts for the whole process, on whatever thread the allocation happens, so the benchmark reads
// it before and after its loop and uses the difference.
std::atomic<long> allocations{0};

} // namespace

// Counting replacements of the global allocation functions; GCC cannot see that they pair up.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

void* operator new(std::size_t size)
{
    // Relaxed order is enough, since only the total matters and no other data is published through
    // the counter.
    allocations.fetch_add(1, std::memory_order_relaxed);
    // malloc(0) may return null, which would look like a failure here, while operator new must
    // give a real pointer even for size 0; asking for 1 byte avoids that.
    if (void* p = std::malloc(size ? size : 1))
        return p;
    throw std::bad_alloc();
}
// Memory from the replaced operator new comes from malloc, so it must go back through free. The
// array forms need no replacement: the standard ones call these.
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }

namespace gloam {
namespace {

/// coverAlpha: the scene-change cover, 0 while a stage plays, between 0 and 1 during a fade.
std::string busyStage(float coverAlpha)
{
    // Sorting orders stack the picture: background at -100, fog at -40, light cones at 5, player
    // at 10, and the film layers from 100 up to the scene-change cover at 103. COVER is a
    // placeholder for the cover's alpha, filled in at the end.
    std::string objects = R"(
    {"name": "Camera", "tag": "MainCamera", "position": [0, 0, -10], "components": [{"type": "Camera", "orthographicSize": 5}],
     "children": [
       {"name": "bg", "position": [0, 0, 60], "components": [{"type": "SpriteRenderer", "sprite": "bg", "size": [18.4, 10.4], "sortingOrder": -100}]},
       {"name": "NoiseAndGrain", "position": [0.3, -0.2, 5], "rotation": [0, 0, 41], "components": [{"type": "SpriteRenderer", "sprite": "noise", "size": [21, 21], "sortingOrder": 100}]},
       {"name": "Scratch", "position": [-2, 0, 4], "components": [{"type": "SpriteRenderer", "sprite": "scratch", "size": [0.07, 10.4], "sortingOrder": 101}]},
       {"name": "filter1", "position": [0, 0, 3], "components": [{"type": "SpriteRenderer", "sprite": "filter", "size": [18.2, 10.4], "sortingOrder": 102}]},
       {"name": "SceneChangeBackGround", "position": [0, 0, 2], "components": [{"type": "SpriteRenderer", "sprite": "SceneChangeBackGround", "size": [18.4, 10.4], "sortingOrder": 103, "color": [0, 0, 0, COVER]}]}
     ]},
    {"name": "fog", "position": [0, -2.6, 30], "components": [{"type": "SpriteRenderer", "sprite": "fog", "size": [18.4, 4], "sortingOrder": -40}]},
    {"name": "Ground", "position": [0, -4.2, 0], "components": [{"type": "SpriteRenderer", "sprite": "ground", "size": [18.4, 1.8]}]},
    {"name": "selka", "position": [-5, -2.7, 0], "rotation": [0, 90, 0], "components": [{"type": "SpriteRenderer", "sprite": "player", "size": [0.8, 1.2], "sortingOrder": 10, "material": "player-dissolve"}]})";
    const char* sprites[] = {"box", "cart", "platform", "key", "battery", "lever", "floor-button", "chain", "gear", "spikes"};
    // Six rows of 16 props, from x = -8.5 to 8 and from y = -2.8 to 3.7. Prop 17, for example, has
    // column 1 and row 1 and lands at (-7.4, -1.5).
    for (int i = 0; i < 96; ++i) {
        float x = -8.5f + static_cast<float>(i % 16) * 1.1f, y = -2.8f + static_cast<float>(i / 16) * 1.3f;
        // Tilts props 0, 7, 14 and so on up to 91, so that 14 of the 96 are drawn turned and the
        // others upright.
        float rot = (i % 7 == 0) ? 20.0f : 0.0f;
        objects += ",\n    {\"name\": \"prop" + std::to_string(i) + "\", \"position\": [" + std::to_string(x) + ", " + std::to_string(y) +
                   ", 0], \"rotation\": [0, 0, " + std::to_string(rot) + "], \"components\": [{\"type\": \"SpriteRenderer\", \"sprite\": \"" +
                   sprites[i % 10] + "\", \"size\": [0.9, 0.9]}]}";
    }
    for (int i = 0; i < 3; ++i)
        objects += ",\n    {\"name\": \"cone" + std::to_string(i) + "\", \"position\": [" + std::to_string(-5 + i * 5) +
                   ", 4.5, 0], \"scale\": [3.5, 6, 1], \"components\": [{\"type\": \"MeshRenderer\", \"mesh\": \"light-cone\", \"sortingOrder\": 5}]}";
    std::string cover = std::to_string(coverAlpha);
    // Replaces the first match only, so the word must appear once in the text. An alpha of 0.5 is
    // written as 0.500000.
    objects.replace(objects.find("COVER"), 5, cover);
    return "{\"objects\": [" + objects + "]}";
}

// Stands in for a stage's interface: three texts and three icons. The renderer is given its
// address, so it has to be removed there before it is destroyed.
class Labels : public UiDrawable {
public:
    void drawUi(DrawContext& ctx) override
    {
        // Text takes its size as an argument and keeps a scale of 1, while the icons below carry
        // their size in the matrix. The positions stay within 640 across and 360 up or down of
        // zero, half of the 1280x720 frame.
        auto at = [](float x, float y) { return Mat4::trs({x, y, 0}, Quat::identity(), {1, 1, 1}); };
        ctx.text("STAGE 2-4", at(-560, 310), 32, Color::white(), TextAlign::Left);
        ctx.text("RESTART", at(0, -40), 28, Color::white(), TextAlign::Center);
        ctx.text("CONTINUE", at(0, -90), 28, Color::white(), TextAlign::Center);
        auto icon = [](float x, float y, float s) { return Mat4::trs({x, y, 0}, Quat::identity(), {s, s, 1}); };
        ctx.sprite("jump", icon(560, -270, 120), Color::white());
        ctx.sprite("action", icon(420, -290, 110), Color::white());
        ctx.sprite("pause", icon(600, 310, 64), Color::white());
    }
};

void busyFrame(benchmark::State& state, float coverAlpha)
{
    registerComponentTypes();
    Engine engine;
    auto system = RenderSystem::createHeadless(1280, 720);
    // Both references are taken while the unique_ptrs still own the systems; once moved, the
    // pointers are empty but the objects live on in the engine.
    RenderSystem& render = *system;
    auto library = std::make_unique<SceneLibrary>(std::string(GLOAM_SOURCE_ASSETS));
    SceneLibrary& lib = *library;
    engine.addSystem(std::move(library));
    engine.addSystem(std::move(system));
    auto errors = lib.buildText(busyStage(coverAlpha), "bench.json", engine.activeScene());
    if (!errors.empty()) {
        state.SkipWithError(errors.front().text().c_str());
        return;
    }
    engine.activeScene().awakeLoaded();
    Labels labels;
    render.addUi(&labels);
    // The material library is global, so a value set on it outlasts this engine. Setting it here
    // starts each run from the same cut.
    MaterialLibrary::global().get("player-dissolve").setFloat("_Cut", 0);
    // Three frames before the count is read let the pictures be painted and the buffers grow, work
    // that later frames do not repeat.
    for (int i = 0; i < 3; ++i)
        engine.frame(0.02);

    long before = allocations.load();
    long frames = 0;
    for (auto _ : state) {
        engine.frame(0.02);
        ++frames;
    }
    state.counters["allocs_per_frame"] = static_cast<double>(allocations.load() - before) / static_cast<double>(frames);
    // This and the pixel count describe the last frame only and are not averages, which serves
    // because the scene is the same in each frame.
    state.counters["drawn"] = render.lastFrame().worldDrawn + render.lastFrame().uiDrawn;
    // In millions; covering the whole 1280x720 frame once would be 0.92.
    state.counters["Mpixels"] = static_cast<double>(render.lastFrame().pixels) / 1e6;
    // Has to come before the end of the function, where labels is destroyed ahead of the engine
    // that owns the renderer. The early return above needs no such call, as nothing has been added
    // by then.
    render.removeUi(&labels);
}
void BM_BusyStageFrame(benchmark::State& state) { busyFrame(state, 0); }
BENCHMARK(BM_BusyStageFrame)->Unit(benchmark::kMillisecond);

// The same frame halfway through the fade of the scene-change cover.
void BM_BusyStageFrameDuringFade(benchmark::State& state) { busyFrame(state, 0.5f); }
BENCHMARK(BM_BusyStageFrameDuringFade)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace gloam

BENCHMARK_MAIN();
