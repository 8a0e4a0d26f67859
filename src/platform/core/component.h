#pragma once
// Base of every behaviour attached to a scene object. The engine calls the hooks at fixed moments;
// see Engine::frame for the order within a frame.
#include <concepts>
#include <cstdint>
#include <string_view>

namespace gloam {

class Engine;
class GameObject;
class Scene;
class Transform;
class Collider2D;
struct Collision2D;

class Component {
public:
    Component() = default;
    virtual ~Component() = default;
    Component(const Component&) = delete;
    Component& operator=(const Component&) = delete;

    GameObject& gameObject() const { return *owner_; }
    Transform& transform() const;
    Engine& engine() const;
    Scene& scene() const;

    bool enabled() const { return enabled_; }
    void setEnabled(bool enabled);
    bool isActiveAndEnabled() const;
    bool started() const { return started_; }
    bool destroyed() const { return destroyed_; }

    /// The name under which the type is registered for scene files ("" when not registered).
    std::string_view typeName() const { return typeName_; }

    /// Made as a T: the ticks that T leaves to the base's empty ones are not called from now on.
    template <class T>
    void madeAs()
    {
        idleTicks_ = idleTicksOf<T>();
    }

    // Lifecycle.
    virtual void awake() {}
    virtual void onEnable() {}
    virtual void start() {}
    virtual void fixedUpdate() {}
    virtual void update() {}
    virtual void lateUpdate() {}
    virtual void onDisable() {}
    virtual void onDestroy() {}
    /// Called on both the pause and the resume notification.
    virtual void onApplicationPause(bool /*paused*/) {}
    /// Just before the cameras cull and draw.
    virtual void onPreCull() {}

    // Contact reports, delivered after each physics step.
    virtual void onCollisionEnter2D(const Collision2D&) {}
    virtual void onCollisionExit2D(const Collision2D&) {}
    virtual void onTriggerEnter2D(Collider2D&) {}
    virtual void onTriggerStay2D(Collider2D&) {}
    virtual void onTriggerExit2D(Collider2D&) {}

private:
    // Bit i stands for tick i of the scene's lists.
    enum : std::uint8_t { kFixedUpdateTick = 1, kUpdateTick = 2, kLateUpdateTick = 4, kPreCullTick = 8 };
    // A tick is idle where T's own name for it is still the base's. One that T overrides out of
    // sight from here (private) counts as used.
    template <class T>
    static constexpr std::uint8_t idleTicksOf()
    {
        using Tick = void (Component::*)();
        std::uint8_t idle = 0;
        if constexpr (requires { { &T::fixedUpdate } -> std::same_as<Tick>; })
            idle |= kFixedUpdateTick;
        if constexpr (requires { { &T::update } -> std::same_as<Tick>; })
            idle |= kUpdateTick;
        if constexpr (requires { { &T::lateUpdate } -> std::same_as<Tick>; })
            idle |= kLateUpdateTick;
        if constexpr (requires { { &T::onPreCull } -> std::same_as<Tick>; })
            idle |= kPreCullTick;
        return idle;
    }

    friend class GameObject;
    friend class Scene;
    friend class Engine;
    friend class ComponentRegistry;

    GameObject* owner_ = nullptr;
    /// The ticks this object's type leaves to the base (see madeAs), which the engine skips.
    std::uint8_t idleTicks_ = 0;
    std::string_view typeName_;
    bool enabled_ = true;
    bool awoken_ = false;
    bool started_ = false;
    bool enableNotified_ = false; // onEnable sent without a matching onDisable
    bool destroyed_ = false;
};

} // namespace gloam
