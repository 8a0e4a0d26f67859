#pragma once
// Everything both runners share: the settings, the component types, the scene library and build
// list, and the engine with its platform systems.
#include "platform/core/engine.h"
#include "app/options.h"
#include "platform/data/scene_library.h"

#include <memory>
#include <optional>
#include <ostream>
#include <string>

namespace gloam {

class RenderSystem;

struct RuntimeConfig {
    bool headless = true;
    std::string prefsDir;
    /// The film's grain in percent for this run; the stored setting when unset.
    std::optional<int> grain;
    /// The assist speed in percent for this run; the stored setting when unset.
    std::optional<int> assist;
    std::uint64_t seed = 1;
    /// Headless: rasterise every frame (to measure drawing), not only screenshots.
    bool drawEveryFrame = false;
    int width = 1280;
    int height = 720;
    ServiceOptions services;
};

class Runtime {
public:
    Runtime();
    ~Runtime();

    /// False with a message naming the file and field when the game cannot start.
    bool init(const RuntimeConfig& config, std::string& error);
    Engine& engine() { return *engine_; }
    SceneLibrary& library() { return *library_; }
    RenderSystem* renderer() const { return renderer_; }
    /// The scene to start in: `name`, or the first of the build list when empty.
    bool startScene(const std::string& name, std::string& error);
    /// Whether the name is one of the build list's (or empty, for the first).
    bool knowsScene(const std::string& name) const;
    /// init and startScene for a runner's options; 0, or the exit status after a message on err
    /// (2 for an unknown scene, with the usage text).
    int open(const Options& options, bool headless, std::ostream& err);

private:
    bool installSystems(const RuntimeConfig& config, std::string& error);
    void installServices(const RuntimeConfig& config);
    void placeKeeper(const ServiceOptions& options);

    std::unique_ptr<Engine> engine_;
    SceneLibrary* library_ = nullptr;
    RenderSystem* renderer_ = nullptr;
};

} // namespace gloam
