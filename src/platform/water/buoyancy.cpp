/*
 * Turns each overlap the physics reports into one force on the overlapping body, lift and drag
 * added together. The water's collider is looked up once in awake, but its bounds are read on each
 * push.
 */
#include "platform/water/buoyancy.h"

#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/physics/box_collider2d.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigidbody2d.h"

#include <algorithm>
#include <cmath>

namespace gloam {

void WaterBuoyancy::awake() { water_ = gameObject().getComponent<BoxCollider2D>(); }

void WaterBuoyancy::push(Collider2D& other)
{
    Rigidbody2D* body = other.attachedRigidbody();
    if (!water_ || !body || body->bodyType() != BodyType::Dynamic || &other == water_)
        return;
    Bounds box = other.bounds();
    float height = box.size.y;
    if (height <= 0)
        return;
    float top = water_->bounds().max().y;
    // With the top at 5 and a box from 4 to 6, 1 of its 2 units is under, so share becomes 0.5.
    float under = std::clamp(top - box.min().y, 0.0f, height);
    if (under <= 0)
        return;
    PhysicsWorld* world = engine().system<PhysicsWorld>();
    float g = world ? std::fabs(world->gravity().y) : 9.81f;
    float share = under / height;
    Vec2 lift{0, density * box.size.x * under * g * body->gravityScale()};
    Vec2 slow = body->velocity() * (-drag * body->mass() * share);
    body->addForce(lift + slow);
}

} // namespace gloam
