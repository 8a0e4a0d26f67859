// Every stage played through by its recorded solution, frame by frame: the cost of a real stage's
// frames, simulated only and then drawn at 1280x720, with the worst frame and the allocations
// made in frames (loading a stage is left out). Each play-through plays a fresh copy of the
// replay from the stage's start, and must end where a headless run of it ends (cleared or not,
// the player's place), so what is timed is the stage played, not a player standing still.
// StageSolution/NAME/plays times a first drawn play of a new process and a second one after it:
// the median and worst frame of each (a first play used to paint its pictures as they came).
#include "app/headless.h"
#include "app/options.h"
#include "app/runtime.h"
#include "app/summary.h"
#include "platform/input/replay.h"
#include "platform/render/render_system.h"

#include <benchmark/benchmark.h>
#include <nlohmann/json.hpp>

#include "alloc_counter.h"
#include "bench_prefs.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <memory>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using Json = nlohmann::ordered_json;

fs::path solutionsDir() { return fs::path(GLOAM_SOURCE_ASSETS) / ".." / "tests" / "e2e" / "solutions"; }
fs::path replayOf(const std::string& scene) { return solutionsDir() / (scene + ".replay.json"); }

/// Where a play ended: cleared or not, and the player's place.
struct Ending {
    bool cleared = false;
    double x = 0, y = 0;
    bool operator==(const Ending&) const = default;
    std::string text() const
    {
        std::ostringstream out;
        out << (cleared ? "cleared" : "not cleared") << " at (" << x << ", " << y << ")";
        return out.str();
    }
};

Ending endingOf(const Json& summary)
{
    Ending e;
    e.cleared = summary.value("stage_cleared", false);
    if (summary.contains("player")) {
        e.x = summary["player"].value("x", 0.0);
        e.y = summary["player"].value("y", 0.0);
    }
    return e;
}

/// The ending of the same solution played by the headless runner in a process of its own.
bool headlessEnding(const std::string& scene, Ending& out, std::string& error)
{
    gloam::Options options;
    options.mode = gloam::Options::Mode::Headless;
    options.scene = scene;
    options.replayFile = replayOf(scene).string();
    options.prefsDir = (fs::temp_directory_path() / ("gloam-bench-headless-" + scene)).string();
    fs::remove_all(options.prefsDir);
    fs::create_directories(options.prefsDir);
    std::ostringstream summary, err;
    int status = gloam::runHeadless(options, summary, err);
    fs::remove_all(options.prefsDir);
    if (status != 0) {
        error = "the headless run failed: " + err.str();
        return false;
    }
    Json j = Json::parse(summary.str(), nullptr, false);
    if (j.is_discarded()) {
        error = "the headless run's summary cannot be read";
        return false;
    }
    out = endingOf(j);
    return true;
}

/// One play-through of a stage by its solution, restarted when the stage is done.
struct PlayThrough {
    std::string scene;
    bool drawn = false;
    gloam::Replay recorded;
    /// The copy being played: its cursor moves on as it feeds the frames.
    gloam::Replay replay;
    fs::path prefs;
    std::unique_ptr<gloam::Runtime> runtime;
    long frame = 0;
    long frames = 0;

    bool load(std::string& error)
    {
        if (!gloam::Replay::load(replayOf(scene).string(), recorded, error))
            return false;
        // As long as the headless runner plays it.
        frames = recorded.frames > 0 ? recorded.frames : recorded.lastFrame() + 1 + static_cast<long>(recorded.fps);
        prefs = fs::temp_directory_path() / ("gloam-bench-prefs-" + scene);
        fs::remove_all(prefs);
        fs::create_directories(prefs);
        return true;
    }

    bool start(std::string& error)
    {
        // One runtime for every play-through, so pictures painted once stay painted, as they do
        // in a game that goes from stage to stage.
        if (!runtime) {
            runtime = std::make_unique<gloam::Runtime>();
            gloam::RuntimeConfig config;
            config.prefsDir = prefs.string();
            config.drawEveryFrame = drawn;
            if (!runtime->init(config, error))
                return false;
        }
        runtime->renderer()->setDrawEnabled(drawn);
        if (!runtime->startScene(scene, error))
            return false;
        replay = recorded;
        frame = 0;
        return true;
    }

    bool running() const { return frame < frames; }

    void step()
    {
        gloam::Engine& engine = runtime->engine();
        engine.input().beginFrame();
        replay.feed(frame, engine.input(), engine.screen().width, engine.screen().height);
        engine.frame(1.0 / replay.fps);
        ++frame;
    }

    Ending ending() { return endingOf(gloam::summaryJson(runtime->engine(), scene, frame, replay.fps, 1)); }

    ~PlayThrough() { fs::remove_all(prefs); }
};

/// After a whole play-through: it must have ended where the headless run does.
bool checkEnding(PlayThrough& play, const Ending& expected, benchmark::State& state)
{
    Ending got = play.ending();
    if (got == expected)
        return true;
    std::string error = play.scene + " ended " + got.text() + ", but a headless run of its solution ends " + expected.text();
    state.SkipWithError(error.c_str());
    return false;
}

void stageFrames(benchmark::State& state, const std::string& scene, bool drawn)
{
    PlayThrough play;
    play.scene = scene;
    play.drawn = drawn;
    std::string error;
    Ending expected;
    if (!play.load(error) || !headlessEnding(scene, expected, error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    // Played through once untimed first: the sounds are made and the caches warm.
    if (!play.start(error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    while (play.running())
        play.step();
    if (!checkEnding(play, expected, state) || !play.start(error)) {
        if (!error.empty())
            state.SkipWithError(error.c_str());
        return;
    }
    double worst = 0;
    long allocations = 0;
    long counted = 0;
    for (auto _ : state) {
        if (!play.running()) {
            state.PauseTiming();
            if (!checkEnding(play, expected, state))
                break;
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
    if (!play.running())
        checkEnding(play, expected, state);
    state.counters["worst_ms"] = worst;
    state.counters["allocs_per_frame"] = counted ? static_cast<double>(allocations) / static_cast<double>(counted) : 0.0;
    state.counters["allocs"] = static_cast<double>(allocations);
}

double median(std::vector<double> v)
{
    if (v.empty())
        return 0;
    std::sort(v.begin(), v.end());
    std::size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

/// A first drawn play in a new runtime (its load and prepared pictures left out of the frames),
/// then a second: every frame of both timed.
void stagePlays(benchmark::State& state, const std::string& scene)
{
    std::string error;
    Ending expected;
    if (!headlessEnding(scene, expected, error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    std::vector<double> first, second;
    for (auto _ : state) {
        PlayThrough play;
        play.scene = scene;
        play.drawn = true;
        if (!play.load(error)) {
            state.SkipWithError(error.c_str());
            return;
        }
        for (std::vector<double>* times : {&first, &second}) {
            state.PauseTiming();
            if (!play.start(error)) {
                state.SkipWithError(error.c_str());
                return;
            }
            times->clear();
            times->reserve(static_cast<std::size_t>(play.frames));
            state.ResumeTiming();
            while (play.running()) {
                const auto t0 = std::chrono::steady_clock::now();
                play.step();
                times->push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count());
            }
            if (!checkEnding(play, expected, state))
                return;
        }
    }
    state.counters["first_median_ms"] = median(first);
    state.counters["first_worst_ms"] = first.empty() ? 0 : *std::max_element(first.begin(), first.end());
    state.counters["second_median_ms"] = median(second);
    state.counters["second_worst_ms"] = second.empty() ? 0 : *std::max_element(second.begin(), second.end());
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
                if (std::regex_match(name, stage) && fs::exists(replayOf(name)))
                    stages.push_back(name);
    }
    // Each benchmark times the whole solution once, every frame of it, from the stage's start.
    for (const std::string& scene : stages) {
        gloam::Replay replay;
        std::string error;
        if (!gloam::Replay::load(replayOf(scene).string(), replay, error))
            continue;
        const long frames = replay.frames > 0 ? replay.frames : replay.lastFrame() + 1 + static_cast<long>(replay.fps);
        benchmark::RegisterBenchmark(("StageSolution/" + scene + "/simulated").c_str(), stageFrames, scene, false)
            ->Unit(benchmark::kMicrosecond)
            ->Iterations(frames);
        benchmark::RegisterBenchmark(("StageSolution/" + scene + "/drawn").c_str(), stageFrames, scene, true)
            ->Unit(benchmark::kMicrosecond)
            ->Iterations(frames);
        benchmark::RegisterBenchmark(("StageSolution/" + scene + "/plays").c_str(), stagePlays, scene)
            ->Unit(benchmark::kMillisecond)
            ->Iterations(1);
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
