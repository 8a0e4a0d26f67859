#pragma once
// The frame loop and everything a component reaches through it: time, random numbers, input,
// delayed routines, the scenes with the build list, and the platform systems.
//
// One frame: pending starts; physics steps (0..n of 0.02 s game time), each the components'
// fixedUpdate then the systems' fixedStep (world step and contact reports); the systems'
// preUpdate; frame ticks; due routines; the systems' postUpdate (animation); late ticks; the
// systems' postLateUpdate; pre-cull hooks and drawing; end-of-frame routines; deferred destroys;
// a requested scene load.
#include "platform/core/engine_system.h"
#include "platform/core/random.h"
#include "platform/core/routines.h"
#include "platform/core/scene.h"
#include "platform/core/time.h"
#include "platform/input/input.h"

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <typeinfo>
#include <vector>

namespace gloam {

/// Fills a scene with its objects; the data layer provides the real one.
class SceneSource {
public:
    virtual ~SceneSource() = default;
    /// False (after logging what went wrong) when the scene cannot be built.
    virtual bool build(Scene& scene) = 0;
};

struct Screen {
    int width = 1280;
    int height = 720;
    /// The bands along each edge that a notch, rounded corners or the system's bars cover, in
    /// pixels: the UI keeps its buttons inside them. A desktop window has none.
    int safeLeft = 0;
    int safeTop = 0;
    int safeRight = 0;
    int safeBottom = 0;
};

struct SceneLoadRecord {
    std::string name;
    long frame;
};

class Engine {
public:
    Engine();
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    Time& time() { return time_; }
    Random& random() { return random_; }
    Input& input() { return input_; }
    Routines& routines() { return routines_; }
    Screen& screen() { return screen_; }

    // Scenes.
    void setBuildList(std::vector<std::string> names) { buildList_ = std::move(names); }
    const std::vector<std::string>& buildList() const { return buildList_; }
    int buildIndexOf(std::string_view name) const;
    void setSceneSource(SceneSource* source) { source_ = source; }
    /// Requests a load at the end of the frame; an unknown name or index is logged and ignored.
    bool loadScene(std::string_view name);
    bool loadScene(int buildIndex);
    /// Loads at once (start-up and tests); false when unknown or the scene cannot be built.
    bool loadSceneNow(std::string_view name);
    Scene& activeScene() { return *active_; }
    /// Scene of the objects that survive scene loads.
    Scene& persistentScene() { return *persistent_; }
    void dontDestroyOnLoad(GameObject& object);
    const std::vector<SceneLoadRecord>& sceneLoads() const { return sceneLoads_; }

    /// The first active object with this name in the active scene, then among the survivors.
    GameObject* find(std::string_view name) const;
    template <class T>
    void findComponents(std::vector<T*>& out, bool includeInactive = false) const
    {
        persistent_->findComponents(out, includeInactive);
        active_->findComponents(out, includeInactive);
    }
    template <class T>
    T* findComponent(bool includeInactive = false) const
    {
        if (T* t = active_->findComponent<T>(includeInactive))
            return t;
        return persistent_->findComponent<T>(includeInactive);
    }

    // Systems.
    EngineSystem& addSystem(std::unique_ptr<EngineSystem> system);
    template <class S>
    S* system() const
    {
        for (const auto& s : systems_)
            if (auto* typed = dynamic_cast<S*>(s.get()))
                return typed;
        return nullptr;
    }

    /// Runs one frame that took realDt seconds of real time.
    void frame(double realDt);
    /// Application pause and resume notifications reach every component.
    void applicationPause(bool paused);

    void quit() { quitRequested_ = true; }
    bool quitRequested() const { return quitRequested_; }
    bool headless() const { return headless_; }
    void setHeadless(bool headless) { headless_ = headless; }

    /// Every live engine registers itself here; Etc-style static helpers use it.
    static Engine* current() { return current_; }

private:
    void runStarts(Scene& scene);
    /// Calls fn on every started, enabled and active component.
    template <class Fn>
    void forEachTicking(Fn&& fn);
    /// The same for one tick (fixed 0, update 1, late 2, pre-cull 3), leaving out the components
    /// whose type does not take it.
    template <class Fn>
    void forEachTicking(int tick, Fn&& fn);
    void performSceneLoad();
    bool buildScene(const std::string& name);

    Time time_;
    Random random_;
    Input input_;
    Routines routines_;
    Screen screen_;
    std::vector<std::string> buildList_;
    SceneSource* source_ = nullptr;
    std::unique_ptr<Scene> persistent_;
    std::unique_ptr<Scene> active_;
    std::optional<std::string> pendingLoad_;
    std::vector<SceneLoadRecord> sceneLoads_;
    std::vector<std::unique_ptr<EngineSystem>> systems_;
    bool quitRequested_ = false;
    bool headless_ = true;
    Engine* previous_ = nullptr;
    static Engine* current_;
};

} // namespace gloam
