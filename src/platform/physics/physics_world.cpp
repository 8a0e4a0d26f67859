/*
 * Puts the public physics interface in front of WorldCore, which does the simulation and the
 * queries. The engine hooks set the order of work: a fixed step is enclosed by two report
 * deliveries, while the frame hooks only deliver what has queued up.
 */
#include "platform/physics/physics_world.h"

#include "platform/core/log.h"
#include "platform/core/time.h"
#include "platform/physics/world_core.h"

#include <string>

namespace gloam {

PhysicsWorld::PhysicsWorld() : core_(std::make_unique<physics_detail::WorldCore>()) {}

// Defined here, where WorldCore is a complete type, because unique_ptr needs that to delete it.
PhysicsWorld::~PhysicsWorld() = default;

Vec2 PhysicsWorld::gravity() const { return physics_detail::fromB2(core_->world().GetGravity()); }

void PhysicsWorld::setGravity(Vec2 gravity)
{
    core_->world().SetGravity(physics_detail::toB2(gravity));
    core_->wakeAll(); // resting bodies feel the new pull
}

RaycastHit2D PhysicsWorld::raycast(Vec2 origin, Vec2 direction, float distance, LayerMask mask)
{
    return core_->raycast(origin, direction, distance, mask);
}

Collider2D* PhysicsWorld::overlapBox(Vec2 center, Vec2 size, float angleDegrees, LayerMask mask)
{
    return core_->overlapBox(center, size, angleDegrees, mask);
}

void PhysicsWorld::ignoreLayerCollision(int layerA, int layerB, bool ignore)
{
    core_->ignoreLayerCollision(layerA, layerB, ignore);
}

bool PhysicsWorld::getIgnoreLayerCollision(int layerA, int layerB) const
{
    // A layer outside 0..31 is logged and answered as not ignored, and never reaches the core.
    if (layerA < 0 || layerA > 31 || layerB < 0 || layerB > 31) {
        log::error("getIgnoreLayerCollision: layers must lie in 0..31, got " + std::to_string(layerA) + " and " +
                   std::to_string(layerB));
        return false;
    }
    return core_->ignored(layerA, layerB);
}

void PhysicsWorld::syncTransforms() { core_->sync(); }

void PhysicsWorld::outlines(std::vector<ColliderOutline>& out)
{
    // Transforms moved since the last sync must be pushed in first, or the outlines would show old
    // places.
    core_->sync();
    core_->outlines(out);
}

std::size_t PhysicsWorld::colliderCount() const { return core_->colliderCount(); }

std::size_t PhysicsWorld::bodyCount() const { return core_->bodyCount(); }

void PhysicsWorld::fixedStep()
{
    // Reports left from before the step go out first, so listeners hear them before anything the
    // step causes; the second delivery sends the step's own reports.
    core_->deliverPending();
    core_->step(Time::kFixedDeltaTime);
    core_->deliverPending();
}

void PhysicsWorld::postUpdate() { core_->deliverPending(); }

void PhysicsWorld::postLateUpdate() { core_->deliverPending(); }

void PhysicsWorld::render() { core_->deliverPending(); }

} // namespace gloam
