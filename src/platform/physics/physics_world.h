#pragma once
// The 2D physics world: steps Box2D at the engine's fixed step, keeps it in line with the scene's
// transforms, answers queries and delivers contact reports. Add it to the engine before scenes
// load (engine.addSystem(std::make_unique<PhysicsWorld>())); physics components find it through
// engine.system<PhysicsWorld>() when they are enabled.
//
// A step (fixedStep, after the components' fixedUpdate): moved transforms are pushed into the
// world, Box2D steps 0.02 s, dynamic bodies write back, trigger overlaps are worked out, and
// every report of the step is delivered. No game code runs while Box2D is locked.
//
// Reports go to every active, enabled component of the collider's object and, when the
// collider's body sits on another object, of the body's object too.
// - Collisions (onCollisionEnter2D/Exit2D): solid pairs that Box2D touches, which needs at least
//   one dynamic body.
// - Triggers (onTriggerEnter2D/Stay2D/Exit2D): every pair of overlapping colliders of which at
//   least one is a trigger and at least one has a kinematic or dynamic body — kinematic against
//   static or kinematic included, which Box2D itself never reports. Overlaps are computed after
//   each step from the shapes where they now stand: Enter in the first step of an overlap, Stay
//   in every later step while it lasts, Exit in the first step without it.
// - Within a step the collision reports come first, then the trigger reports by the colliders'
//   order of entry into the world. Exit reports caused outside a step (a collider switched off, a
//   body type changed) wait for the next report point: after the frame ticks (postUpdate), after
//   the late ticks (postLateUpdate), before drawing (render) or the next step; when they arise
//   while reports are being delivered they follow the ones already queued.
//
// The layer switch (ignoreLayerCollision) is global for the world and stops both contacts and
// trigger reports between two layers; queries are filtered by their mask only.
#include "platform/core/engine_system.h"
#include "platform/core/layer_mask.h"
#include "platform/core/math.h"
#include "platform/physics/physics_types.h"

#include <array>
#include <cstddef>
#include <memory>
#include <vector>

namespace gloam {

namespace physics_detail {
class WorldCore;
}

/// A collider's outline in world space, for debug drawing.
struct ColliderOutline {
    const Collider2D* collider = nullptr;
    bool circle = false;
    /// Circles.
    Vec2 center;
    float radius = 0;
    /// Boxes, counter-clockwise.
    std::array<Vec2, 4> corners{};
};

class PhysicsWorld : public EngineSystem {
public:
    static constexpr LayerMask kAllLayers{0xffffffffu};

    PhysicsWorld();
    ~PhysicsWorld() override;
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    /// (0, -9.81) unless set.
    Vec2 gravity() const;
    void setGravity(Vec2 gravity);

    /// The first collider on a layer of mask along the ray, triggers included. A ray that starts
    /// inside a collider reports it at distance 0 with the normal against the ray (the one
    /// entered first when it starts inside several). The direction need not be unit length; a
    /// zero direction only tests the origin.
    RaycastHit2D raycast(Vec2 origin, Vec2 direction, float distance, LayerMask mask = kAllLayers);
    /// A collider on a layer of mask that overlaps the box (triggers included), the one entered
    /// first when several do; nullptr when none.
    Collider2D* overlapBox(Vec2 center, Vec2 size, float angleDegrees, LayerMask mask = kAllLayers);

    /// Stops (or restores) contacts and trigger reports between two layers (0..31).
    void ignoreLayerCollision(int layerA, int layerB, bool ignore = true);
    bool getIgnoreLayerCollision(int layerA, int layerB) const;

    /// Pushes moved transforms into the world now. Queries and steps do it themselves.
    void syncTransforms();

    /// Every collider in the world with its shape where it now stands.
    void outlines(std::vector<ColliderOutline>& out);
    std::size_t colliderCount() const;
    std::size_t bodyCount() const;

    void fixedStep() override;
    void postUpdate() override;
    void postLateUpdate() override;
    void render() override;

    /// The physics components reach the world through this.
    physics_detail::WorldCore& core() { return *core_; }

private:
    std::unique_ptr<physics_detail::WorldCore> core_;
};

} // namespace gloam
