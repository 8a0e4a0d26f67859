// Every stage played through by its recorded solution, frame by frame: the cost of a real stage's
// frames, simulated only and then drawn at 1280x720, with the worst frame and the allocations
// made in frames (loading a stage is left out, and so is the first play-through, which paints
// the stage's pictures). The heaviest stage is the one to watch.
#include "app/runtime.h"
#include "platform/input/replay.h"
#include "platform/render/render_system.h"

#include <benchmark/benchmark.h>

#include "alloc_counter.h"
#include "bench_prefs.h"

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <memory>
#include <regex>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

fs::path solutionsDir() { return fs::path(GLOAM_SOURCE_ASSETS) / ".." / "tests" / "e2e" / "solutions"; }

/// One play-through of a stage by its solution, restarted when the stage is done.
struct PlayThrough {
    std::string scene;
    bool drawn = false;
    gloam::Replay replay;
    fs::path prefs;
    std::unique_ptr<gloam::Runtime> runtime;
    long frame = 0;
    long frames = 0;

    bool start(std::string& error)
    {
        // One runtime for every play-through, so pictures painted once stay painted, as they do
        // in a game that goes from stage to stage.
        if (!runtime) {
            runtime = std::make_unique<gloam::Runtime>();
            gloam::RuntimeConfig config;
            config.prefsDir = prefs.string();
            if (!runtime->init(config, error))
                return false;
        }
        if (!runtime->startScene(scene, error))
            return false;
        runtime->renderer()->setDrawEnabled(drawn);
        frame = 0;
        step(); // the first frame paints the art the stage uses
        return true;
    }

    /// Until the solution runs out or the stage has handed over to the next scene.
    bool running() { return frame < frames && runtime->engine().activeScene().name() == scene; }

    void step()
    {
        gloam::Engine& engine = runtime->engine();
        engine.input().beginFrame();
        replay.feed(frame, engine.input(), engine.screen().width, engine.screen().height);
        engine.frame(1.0 / replay.fps);
        ++frame;
    }
};

void stageFrames(benchmark::State& state, const std::string& scene, bool drawn)
{
    PlayThrough play;
    play.scene = scene;
    play.drawn = drawn;
    std::string error;
    if (!gloam::Replay::load((solutionsDir() / (scene + ".replay.json")).string(), play.replay, error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    play.frames = play.replay.lastFrame() + 1;
    play.prefs = fs::temp_directory_path() / ("gloam-bench-prefs-" + scene);
    fs::create_directories(play.prefs);
    // Played through once untimed first: every picture the stage shows is painted by then.
    if (!play.start(error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    while (play.running())
        play.step();
    if (!play.start(error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    double worst = 0;
    long allocations = 0;
    long counted = 0;
    for (auto _ : state) {
        if (!play.running()) {
            state.PauseTiming();
            if (!play.start(error)) {
                state.SkipWithError(error.c_str());
                break;
            }
            state.ResumeTiming();
        }
        // The first second of a stage fills caches and wakes sounds: counted for time, not for
        // allocations, which steady play must not make.
        const long before = gloam::bench::allocations.load(std::memory_order_relaxed);
        const auto t0 = std::chrono::steady_clock::now();
        play.step();
        const double took = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
        worst = std::max(worst, took);
        if (play.frame > 50) {
            allocations += gloam::bench::allocations.load(std::memory_order_relaxed) - before;
            ++counted;
        }
    }
    state.counters["worst_ms"] = worst;
    state.counters["allocs_per_frame"] = counted ? static_cast<double>(allocations) / static_cast<double>(counted) : 0.0;
    fs::remove_all(play.prefs);
}

} // namespace

int main(int argc, char** argv)
{
    std::vector<std::string> stages;
    {
        gloam::Runtime probe;
        gloam::RuntimeConfig config;
        config.prefsDir = gloam::bench::prefsDir();
        std::string error;
        const std::regex stage("[1-4]-[1-6]");
        if (probe.init(config, error))
            for (const std::string& name : probe.engine().buildList())
                if (std::regex_match(name, stage) && fs::exists(solutionsDir() / (name + ".replay.json")))
                    stages.push_back(name);
    }
    // Each benchmark times the whole solution once, every frame of it, from the stage's start.
    for (const std::string& scene : stages) {
        gloam::Replay replay;
        std::string error;
        if (!gloam::Replay::load((solutionsDir() / (scene + ".replay.json")).string(), replay, error))
            continue;
        const long frames = replay.frames > 0 ? replay.frames : replay.lastFrame() + 1;
        benchmark::RegisterBenchmark(("StageSolution/" + scene + "/simulated").c_str(), stageFrames, scene, false)
            ->Unit(benchmark::kMicrosecond)
            ->Iterations(frames);
        benchmark::RegisterBenchmark(("StageSolution/" + scene + "/drawn").c_str(), stageFrames, scene, true)
            ->Unit(benchmark::kMicrosecond)
            ->Iterations(frames);
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
