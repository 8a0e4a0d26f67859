// Whole drawn frames of every scene in the build list at 1280x720, headless: the desktop's side
// of the browser build's frame-time figure (the page measures the same frames in Chromium).
#include "app/runtime.h"
#include "platform/render/render_system.h"
#include "bench_prefs.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

namespace {

void sceneFrames(benchmark::State& state, const std::string& scene)
{
    gloam::Runtime runtime;
    gloam::RuntimeConfig config;
    config.prefsDir = gloam::bench::prefsDir();
    std::string error;
    if (!runtime.init(config, error) || !runtime.startScene(scene, error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    gloam::Engine& engine = runtime.engine();
    runtime.renderer()->setDrawEnabled(true);
    for (int i = 0; i < 100; ++i) // the stage fades in, caches fill
        engine.frame(0.02);
    for (auto _ : state) {
        engine.input().beginFrame();
        engine.frame(0.02);
    }
}

} // namespace

int main(int argc, char** argv)
{
    std::vector<std::string> scenes;
    {
        gloam::Runtime probe;
        gloam::RuntimeConfig config;
        config.prefsDir = gloam::bench::prefsDir();
        std::string error;
        if (probe.init(config, error))
            scenes = probe.engine().buildList();
    }
    for (const std::string& scene : scenes)
        benchmark::RegisterBenchmark(("SceneFrame/" + scene).c_str(), sceneFrames, scene)->Unit(benchmark::kMillisecond);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
