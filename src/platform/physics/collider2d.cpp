/*
 * Ties a collider component to the physics world. Enabling hands it to the world core, and the
 * setters store their value before telling the core, which can then read the new state. Without a
 * world the value just stays in its field.
 */
#include "platform/physics/collider2d.h"

#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/world_core.h"

#include <cmath>

namespace gloam {

void Collider2D::onEnable()
{
    if (auto* world = engine().system<PhysicsWorld>())
        world->core().addCollider(*this);
}

void Collider2D::onDisable()
{
    if (world_)
        world_->removeCollider(*this, true);
}

void Collider2D::onDestroy()
{
    if (world_)
        world_->removeCollider(*this, false);
    // Looked up through the engine instead of world_, so the core is also told about a collider
    // that is in no world at this point.
    if (auto* world = engine().system<PhysicsWorld>())
        world->core().forgetCollider(*this);
}

int Collider2D::layer() const { return gameObject().layer(); }

void Collider2D::setIsTrigger(bool trigger)
{
    if (trigger == isTrigger_)
        return;
    isTrigger_ = trigger;
    if (world_)
        world_->triggerChanged(*this);
}

void Collider2D::setOffset(Vec2 offset)
{
    offset_ = offset;
    shapeChanged();
}

void Collider2D::setFriction(float friction)
{
    friction_ = friction;
    if (world_)
        world_->materialChanged(*this);
}

void Collider2D::setBounciness(float bounciness)
{
    bounciness_ = bounciness;
    if (world_)
        world_->materialChanged(*this);
}

void Collider2D::shapeChanged()
{
    if (world_)
        world_->refit(*this, true);
}

Bounds Collider2D::bounds() const
{
    WorldShape ws = worldShape();
    Vec2 extents;
    if (ws.circle) {
        extents = {ws.radius, ws.radius};
    } else {
        // Projects the turned box onto the axes: half size (2, 1) at 90 degrees has c = 0 and s =
        // 1, giving extents (1, 2).
        float c = std::fabs(std::cos(ws.angle)), s = std::fabs(std::sin(ws.angle));
        extents = {c * ws.halfSize.x + s * ws.halfSize.y, s * ws.halfSize.x + c * ws.halfSize.y};
    }
    return {Vec3(ws.center, transform().position().z), Vec3(extents * 2.0f, 0.0f)};
}

} // namespace gloam
