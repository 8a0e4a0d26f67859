/*
 * Drives the game one frame at a time and owns the two scenes it runs on: the active one, replaced
 * on each load, and a persistent one that outlives loads. A requested load only stores a name,
 * which the end of the frame turns into a new scene, while an immediate load builds it on the
 * spot. Each pass over components visits the persistent scene before the active one. Components
 * run only once started, so the pending starts are drained ahead of the first pass.
 */
#include "platform/core/engine.h"

#include "platform/core/log.h"

#include <algorithm>

namespace gloam {

Engine* Engine::current_ = nullptr;

Engine::Engine()
{
    // Engines nest: the newest is the current one, and its destructor hands the role back to the
    // one before, so they must be destroyed in reverse order of creation.
    previous_ = current_;
    current_ = this;
    persistent_ = std::make_unique<Scene>(*this, "DontDestroyOnLoad", -1);
    active_ = std::make_unique<Scene>(*this, "", -1);
}

Engine::~Engine()
{
    // Components may reach systems in onDestroy: scenes go first.
    if (active_)
        active_->destroyAll();
    if (persistent_)
        persistent_->destroyAll();
    active_.reset();
    persistent_.reset();
    systems_.clear();
    // Only now, so that onDestroy hooks run above still find this engine through current().
    current_ = previous_;
}

int Engine::buildIndexOf(std::string_view name) const
{
    // With duplicate names the first index wins.
    for (std::size_t i = 0; i < buildList_.size(); ++i)
        if (buildList_[i] == name)
            return static_cast<int>(i);
    return -1;
}

bool Engine::loadScene(std::string_view name)
{
    if (buildIndexOf(name) < 0) {
        log::error("scene \"" + std::string(name) + "\" is not in the build list; staying in \"" + active_->name() + "\"");
        return false;
    }
    // Only one request is kept: a second call in the same frame replaces the first.
    pendingLoad_ = std::string(name);
    return true;
}

bool Engine::loadScene(int buildIndex)
{
    if (buildIndex < 0 || buildIndex >= static_cast<int>(buildList_.size())) {
        log::error("scene build index " + std::to_string(buildIndex) + " is outside the build list (0.." +
                   std::to_string(static_cast<int>(buildList_.size()) - 1) + "); staying in \"" + active_->name() + "\"");
        return false;
    }
    pendingLoad_ = buildList_[static_cast<std::size_t>(buildIndex)];
    return true;
}

bool Engine::loadSceneNow(std::string_view name)
{
    if (buildIndexOf(name) < 0) {
        log::error("scene \"" + std::string(name) + "\" is not in the build list");
        return false;
    }
    return buildScene(std::string(name));
}

bool Engine::buildScene(const std::string& name)
{
    // The new scene is built beside the old one, so a failed build leaves the active scene
    // untouched. Without a source the new scene stays empty and the load still succeeds.
    auto next = std::make_unique<Scene>(*this, name, buildIndexOf(name));
    next->setLoading(true);
    if (source_ && !source_->build(*next)) {
        log::error("scene \"" + name + "\" could not be loaded; staying in \"" + active_->name() + "\"");
        return false;
    }
    // Systems hear of the unload while the old scene's objects still exist.
    for (const auto& s : systems_)
        s->sceneUnloading(*active_);
    active_->destroyAll();
    active_ = std::move(next);
    // Runs after the switch, so that awake hooks asking for the active scene get the new one.
    active_->awakeLoaded();
    for (const auto& s : systems_)
        s->sceneLoaded(*active_);
    sceneLoads_.push_back({name, time_.frameCount()});
    return true;
}

void Engine::performSceneLoad()
{
    if (!pendingLoad_)
        return;
    // The request is taken out before building: a load requested by an awake hook is then kept for
    // the end of the next frame instead of being wiped.
    std::string name = std::move(*pendingLoad_);
    pendingLoad_.reset();
    buildScene(name);
}

void Engine::dontDestroyOnLoad(GameObject& object)
{
    if (&object.scene() == persistent_.get())
        return;
    if (object.parent())
        object.setParent(nullptr, true);
    object.dontDestroyOnLoad_ = true;
    object.scene().moveSubtreeTo(object, *persistent_);
}

GameObject* Engine::find(std::string_view name) const
{
    if (GameObject* o = active_->find(name))
        return o;
    return persistent_->find(name);
}

EngineSystem& Engine::addSystem(std::unique_ptr<EngineSystem> system)
{
    systems_.push_back(std::move(system));
    return *systems_.back();
}

void Engine::runStarts(Scene& scene)
{
    // Start may enable further components: drain until empty.
    for (std::size_t i = 0; i < scene.pendingStart_.size(); ++i) {
        Component* c = scene.pendingStart_[i];
        if (!c || c->started_ || c->destroyed_ || !c->isActiveAndEnabled())
            continue;
        // Set before the call, so a component listed twice starts once.
        c->started_ = true;
        c->start();
    }
    scene.pendingStart_.clear();
}

template <class Fn>
void Engine::forEachTicking(Fn&& fn)
{
    for (Scene* scene : {persistent_.get(), active_.get()}) {
        // The count is fixed up front: if a call grows the list from 5 to 7, this pass still
        // visits only 0 to 4. The second bound covers a list that shrinks meanwhile.
        std::size_t count = scene->components_.size();
        for (std::size_t i = 0; i < count && i < scene->components_.size(); ++i) {
            Component* c = scene->components_[i];
            if (c && c->started_ && c->enabled_ && !c->destroyed_ && c->owner_->activeInHierarchy())
                fn(*c);
        }
    }
}

template <class Fn>
void Engine::forEachTicking(int tick, Fn&& fn)
{
    // Only the components whose type takes the tick: most leave most of them to the base.
    for (Scene* scene : {persistent_.get(), active_.get()}) {
        const std::vector<Component*>& list = scene->ticking(tick);
        std::size_t count = list.size();
        for (std::size_t i = 0; i < count && i < list.size(); ++i) {
            Component* c = list[i];
            if (c && c->started_ && c->enabled_ && !c->destroyed_ && c->owner_->activeInHierarchy())
                fn(*c);
        }
    }
}

void Engine::frame(double realDt)
{
    time_.beginFrame(realDt);
    routines_.setNow(time_.timeAsDouble());
    runStarts(*persistent_);
    runStarts(*active_);

    while (time_.nextFixedStep()) {
        time_.setInFixedStep(true);
        forEachTicking(0, [](Component& c) { c.fixedUpdate(); });
        for (const auto& s : systems_)
            s->fixedStep();
        time_.setInFixedStep(false);
    }

    for (const auto& s : systems_)
        s->preUpdate();
    forEachTicking(1, [](Component& c) { c.update(); });
    routines_.setNow(time_.timeAsDouble());
    routines_.runDue();
    for (const auto& s : systems_)
        s->postUpdate();
    forEachTicking(2, [](Component& c) { c.lateUpdate(); });
    for (const auto& s : systems_)
        s->postLateUpdate();
    forEachTicking(3, [](Component& c) { c.onPreCull(); });
    for (const auto& s : systems_)
        s->render();
    routines_.runEndOfFrame();

    persistent_->flushDestroyed();
    active_->flushDestroyed();
    // Last, so that a requested load cannot replace the active scene while a pass above is walking
    // its components.
    performSceneLoad();
}

void Engine::applicationPause(bool paused)
{
    // Pause is not one of the four ticks, so this takes the unfiltered pass; components not yet
    // started, disabled or inactive are not told.
    forEachTicking([paused](Component& c) { c.onApplicationPause(paused); });
}

} // namespace gloam
