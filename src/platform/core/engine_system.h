#pragma once
// A platform system driven by the frame loop (physics, animation, lights, UI, audio, drawing).
// Systems run in the order they were added.

namespace gloam {

class Scene;

class EngineSystem {
public:
    virtual ~EngineSystem() = default;
    /// A scene finished loading and its objects are awake.
    virtual void sceneLoaded(Scene&) {}
    /// Objects of a scene are about to be destroyed.
    virtual void sceneUnloading(Scene&) {}
    /// After the components' physics step: step the world and deliver reports.
    virtual void fixedStep() {}
    /// Before the frame ticks (input dispatch).
    virtual void preUpdate() {}
    /// After frame ticks and due routines, before late ticks (animation).
    virtual void postUpdate() {}
    /// After late ticks (lights, cameras).
    virtual void postLateUpdate() {}
    /// Drawing.
    virtual void render() {}
};

} // namespace gloam
