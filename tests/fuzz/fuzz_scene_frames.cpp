// Scene text in, and when it loads, a few frames of it run: the physics, the animation, the
// lights and the game's components meet whatever values the loader let through. Nothing may
// crash, assert or misbehave in the sanitizers' eyes.
#include "app/runtime.h"
#include "platform/core/log.h"

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

#include <unistd.h>

namespace {

// Builds each input as the scene "fuzz".
class InputSource : public gloam::SceneSource {
public:
    explicit InputSource(const gloam::SceneLibrary& library) : library_(library) {}
    std::string text;
    bool build(gloam::Scene& scene) override { return library_.buildText(text, "fuzz.json", scene).empty(); }

private:
    const gloam::SceneLibrary& library_;
};

struct World {
    gloam::Runtime runtime;
    std::unique_ptr<InputSource> source;
};

World& world()
{
    static World* w = [] {
        gloam::log::setSink([](gloam::log::Level, std::string_view) {});
        auto* made = new World;
        std::string error;
        gloam::RuntimeConfig config;
        // A save made by a scene stays out of the real one, and out of the other fuzz jobs'.
        const std::filesystem::path prefs =
            std::filesystem::temp_directory_path() / ("gloam-fuzz-prefs-" + std::to_string(::getpid()));
        std::filesystem::create_directories(prefs);
        config.prefsDir = prefs.string();
        if (!made->runtime.init(config, error))
            __builtin_trap();
        made->source = std::make_unique<InputSource>(made->runtime.library());
        made->runtime.engine().setBuildList({"fuzz"});
        made->runtime.engine().setSceneSource(made->source.get());
        return made;
    }();
    return *w;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    World& w = world();
    w.source->text.assign(reinterpret_cast<const char*>(data), size);
    gloam::Engine& engine = w.runtime.engine();
    if (!engine.loadSceneNow("fuzz"))
        return 0;
    // Five frames: starts, physics steps, contacts, ticks, lights and a drawn frame's culling.
    for (int i = 0; i < 5 && !engine.quitRequested(); ++i) {
        engine.input().beginFrame();
        engine.frame(0.02);
    }
    return 0;
}
