#include "app/runtime.h"

#include "app/registration.h"
#include "game/progress/game_settings.h"
#include "platform/core/paths.h"

namespace gloam {

Runtime::Runtime() = default;
Runtime::~Runtime() = default;

bool Runtime::init(const RuntimeConfig& config, std::string& error)
{
    try {
        applyGameSettings(loadGameSettings(defaultSettingsPath()));
    } catch (const SettingsError& e) {
        error = e.what();
        return false;
    }
    registerComponentTypes();
    engine_ = std::make_unique<Engine>();
    engine_->setHeadless(config.headless);
    engine_->random().setSeed(config.seed);
    engine_->screen() = {config.width, config.height};

    auto library = std::make_unique<SceneLibrary>(assetsDir());
    library_ = library.get();
    std::vector<std::string> buildList;
    if (!library_->readBuildList(buildList, error))
        return false;
    if (buildList.empty()) {
        error = library_->assetsDir() + "/scenes/build.json: the build list is empty";
        return false;
    }
    engine_->setBuildList(std::move(buildList));
    engine_->addSystem(std::move(library));
    engine_->setSceneSource(library_);
    installSystems(config);
    return true;
}

void Runtime::installSystems(const RuntimeConfig& /*config*/) {}

bool Runtime::startScene(const std::string& name, std::string& error)
{
    std::string scene = name.empty() ? engine_->buildList().front() : name;
    if (engine_->buildIndexOf(scene) < 0) {
        error = "unknown scene \"" + scene + "\"; the build list has:";
        for (const std::string& n : engine_->buildList())
            error += " \"" + n + "\"";
        return false;
    }
    if (!engine_->loadSceneNow(scene)) {
        error = "scene \"" + scene + "\" could not be loaded (see the errors above)";
        return false;
    }
    return true;
}

} // namespace gloam
