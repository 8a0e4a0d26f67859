/*
 * Builds a running game from the command's options: settings and player preferences first, then
 * the engine, its scene library and its systems, then the services, and last the starting scene.
 * open() is the way in and turns failures into messages and exit codes, while the methods below it
 * report through an error string. The engine owns the library and the renderer, and the runtime
 * keeps plain pointers to both. Game settings have to be in place before the services are set up,
 * and the build list before a scene is started.
 */
#include "app/runtime.h"

#include "app/registration.h"
#include "game/progress/assist_speed.h"
#include "game/progress/game_settings.h"
#include "game/progress/key_bindings.h"
#include "game/progress/progress_keeper.h"
#include "game/view/grain_setting.h"
#include "platform/anim/animation_system.h"
#include "platform/audio/audio.h"
#include "platform/core/log.h"
#include "platform/core/paths.h"
#include "platform/light/light_system.h"
#include "platform/physics/physics_world.h"
#include "platform/render/render_system.h"
#include "platform/services/prefs.h"
#include "platform/services/services.h"
#include "platform/ui/ui_system.h"

namespace gloam {

namespace {

/// The player's own settings stored beside the save: the film's grain, the assist speed (each
/// unless the run gives its own) and the keys.
void applyPlayerSettings(const RuntimeConfig& config)
{
    // Defaults go in first because reading the preferences may throw part of the way; whatever was
    // not reached then has its default, not a value left from before.
    GrainSetting::set(GrainSetting::kDefault);
    AssistSpeed::set(AssistSpeed::kDefault);
    KeyBindings::set(KeyBindings::defaults());
    try {
        const Prefs prefs(config.prefsDir.empty() ? Prefs::defaultFolder() : std::filesystem::path(config.prefsDir));
        // A value given for the run makes the stored one irrelevant, so it is not even loaded. The
        // keys have no such override.
        if (!config.grain)
            GrainSetting::set(GrainSetting::load(prefs));
        if (!config.assist)
            AssistSpeed::set(AssistSpeed::load(prefs));
        KeyBindings::set(KeyBindings::load(prefs));
    } catch (const std::exception& e) {
        log::warning(std::string("no stored preferences to read the settings from (") + e.what() +
                     "); using their defaults");
    }
    // Outside the try block, so the run's own values apply even when the preferences cannot be
    // read.
    if (config.grain)
        GrainSetting::set(*config.grain);
    if (config.assist)
        AssistSpeed::set(*config.assist);
}

} // namespace

Runtime::Runtime() = default;
Runtime::~Runtime() = default;

// Returns false with `error` filled at the first thing that fails; the runtime is then not ready
// to start a scene.
bool Runtime::init(const RuntimeConfig& config, std::string& error)
{
    try {
        // Comes first, since installServices() reads the settings applied here.
        applyGameSettings(loadGameSettings(defaultSettingsPath()));
    } catch (const SettingsError& e) {
        error = e.what();
        return false;
    }
    registerComponentTypes();
    applyPlayerSettings(config);
    engine_ = std::make_unique<Engine>();
    engine_->setHeadless(config.headless);
    engine_->random().setSeed(config.seed);
    engine_->screen() = {config.width, config.height};

    auto library = std::make_unique<SceneLibrary>(assetsDir());
    // Taken before ownership passes to the engine below; the pointer stays good as long as the
    // engine keeps the library.
    library_ = library.get();
    std::vector<std::string> buildList;
    if (!library_->readBuildList(buildList, error))
        return false;
    // startScene() takes the first entry when no scene is named, so an empty list has to stop
    // here.
    if (buildList.empty()) {
        error = library_->assetsDir() + "/scenes/build.json: the build list is empty";
        return false;
    }
    engine_->setBuildList(std::move(buildList));
    engine_->addSystem(std::move(library));
    engine_->setSceneSource(library_);
    return installSystems(config, error);
}

bool Runtime::installSystems(const RuntimeConfig& config, std::string& error)
{
    // Order is the order of each hook within a frame: the world steps before anything reads
    // contacts, the UI reads touches before the frame ticks, lights look after the late ticks,
    // drawing comes last.
    std::unique_ptr<RenderSystem> renderer;
    // Made before the other systems, so a window that cannot open ends the setup early, but added
    // after them to keep drawing last.
    if (config.headless) {
        renderer = RenderSystem::createHeadless(config.width, config.height);
        renderer->setDrawEnabled(config.drawEveryFrame); // else only screenshot frames are rasterised
    } else {
        renderer = RenderSystem::createWindowed("gloam", config.width, config.height, error);
        if (!renderer) {
            // Wraps the reason the renderer gave in a message that also names the way out.
            error = "cannot open the game window (" + error + "); without a display, run with --headless";
            return false;
        }
    }
    renderer->attach(*engine_);
    engine_->addSystem(std::make_unique<PhysicsWorld>());
    engine_->addSystem(std::make_unique<UISystem>(*engine_));
    engine_->addSystem(std::make_unique<AnimationSystem>(*engine_));
    engine_->addSystem(std::make_unique<LightSystem>(*engine_));
    std::string audioError; // the mixer logs it and falls back to silence
    engine_->addSystem(config.headless ? AudioSystem::createSilent(*engine_) : AudioSystem::createMixer(*engine_, audioError));
    // Has to be read before the move below empties `renderer`.
    renderer_ = renderer.get();
    engine_->addSystem(std::move(renderer));
    installServices(config);
    return true;
}

// Values from the run's options win over the game settings, and what neither gives keeps the
// default of ServicesConfig.
void Runtime::installServices(const RuntimeConfig& config)
{
    const ServiceOptions& o = config.services;
    ServicesConfig services;
    if (!config.prefsDir.empty()) {
        services.prefsFolder = config.prefsDir;
    } else {
        try {
            services.prefsFolder = Prefs::defaultFolder();
        } catch (const std::exception& e) {
            // Without a folder the services are left out altogether, yet the setup still succeeds
            // and the game runs without them.
            log::warning(std::string("No stored preferences, so no saving and no game services: ") + e.what());
            return;
        }
    }
    // Three cases: no user at all, the user given for the run, or the default left as it is. The
    // first wins if both options are set.
    if (o.noUser)
        services.userId.reset();
    else if (o.user)
        services.userId = *o.user;
    services.interactive = !config.headless;
    const GameSettings& settings = gameSettings();
    services.achievements.assign(settings.services.achievements.begin(), settings.services.achievements.end());
    services.sdkInt = o.sdk ? *o.sdk : settings.adverts.sdkInt;
    // The run can switch adverts off but not on when the settings disable them.
    services.adverts.enabled = settings.adverts.enabled && !o.advertsOff;
    if (o.interstitialLoads)
        services.adverts.interstitialLoads = *o.interstitialLoads;
    if (o.videoReady)
        services.adverts.videoReady = *o.videoReady;
    // Any other text leaves the default result in place.
    if (o.videoResult == "skipped")
        services.adverts.videoResult = ShowResult::Skipped;
    else if (o.videoResult == "failed")
        services.adverts.videoResult = ShowResult::Failed;
    engine_->addSystem(std::make_unique<Services>(*engine_, std::move(services)));
}

// As the game's first scene would: the keeper comes before the scene the run starts in.
void Runtime::placeKeeper(const ServiceOptions& options)
{
    // Does nothing if a keeper already exists, so a second one is not made.
    if (!options.keeper || MultiPlayMenuManager::Instance)
        return;
    GameObject& object = engine_->persistentScene().createObject("MultiPlayMenuManager");
    MultiPlayMenuManager& keeper = object.addComponent<MultiPlayMenuManager>();
    if (options.afterFirstAdvert)
        keeper.isFirstAD_Request = false;
}

// Returns 0 when the scene is running, 1 when the setup or the load fails, and 2, with the usage
// text, for a scene the build list does not have.
int Runtime::open(const Options& options, bool headless, std::ostream& err)
{
    RuntimeConfig config;
    config.headless = headless;
    config.prefsDir = options.prefsDir;
    config.grain = options.grain;
    config.assist = options.assist;
    // Has an effect in headless runs alone; a windowed run ignores the option.
    config.drawEveryFrame = headless && options.draw;
    config.width = options.width;
    config.height = options.height;
    config.seed = options.seed;
    config.services = options.services;
    std::string error;
    if (!init(config, error)) {
        err << "gloam: " << error << '\n';
        return 1;
    }
    // Checked apart from loading so that an unknown name gets its own status. The startScene()
    // call inside is made for its message: it fails at the name, before loading anything.
    if (!knowsScene(options.scene)) {
        startScene(options.scene, error); // names the scenes there are
        err << "gloam: " << error << "\n\n" << usageText();
        return 2;
    }
    placeKeeper(options.services);
    if (!startScene(options.scene, error)) {
        err << "gloam: " << error << '\n';
        return 1;
    }
    return 0;
}

// An empty name counts as known because startScene() reads it as the first scene of the build
// list.
bool Runtime::knowsScene(const std::string& name) const
{
    return name.empty() || engine_->buildIndexOf(name) >= 0;
}

bool Runtime::startScene(const std::string& name, std::string& error)
{
    // front() relies on init() having refused an empty build list.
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
