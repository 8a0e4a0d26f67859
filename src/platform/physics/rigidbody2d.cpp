/*
 * Keeps a body's settings on the component and passes them to a Box2D body while one exists.
 * WorldCore makes that body on enable and destroys it on disable, setting world_ and body_
 * together, so a null check on either tells whether there is anything to forward to. Settings made
 * without a body wait in the fields until addBody copies them. Position and rotation come from
 * whichever of body and transform is newer.
 */
#include "platform/physics/rigidbody2d.h"

#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/world_core.h"

#include <algorithm>

namespace gloam {

using physics_detail::fromB2;
using physics_detail::toB2;

namespace {
constexpr float kMinMass = 0.0001f;
}

void Rigidbody2D::onEnable()
{
    if (auto* world = engine().system<PhysicsWorld>())
        world->core().addBody(*this);
}

void Rigidbody2D::onDisable()
{
    if (world_)
        world_->removeBody(*this, true);
}

void Rigidbody2D::onDestroy()
{
    if (world_)
        world_->removeBody(*this, false);
    // Runs even when world_ is already null: a body disabled earlier can still be named in reports
    // waiting for delivery.
    if (auto* world = engine().system<PhysicsWorld>())
        world->core().forgetBody(*this);
}

void Rigidbody2D::setBodyType(BodyType type)
{
    if (type == bodyType_)
        return;
    // Stored before the call, because bodyTypeChanged reads the new type from the component.
    bodyType_ = type;
    if (world_)
        world_->bodyTypeChanged(*this);
}

Vec2 Rigidbody2D::velocity() const
{
    return body_ ? fromB2(body_->GetLinearVelocity()) : velocity_;
}

void Rigidbody2D::setVelocity(Vec2 v)
{
    velocity_ = v;
    if (!body_)
        return;
    // Compared before the write, so that sending zero to a resting body every frame does not wake
    // it.
    if (fromB2(body_->GetLinearVelocity()) != v)
        physics_detail::WorldCore::wake(body_);
    body_->SetLinearVelocity(toB2(v));
}

float Rigidbody2D::angularVelocity() const
{
    return (body_ ? body_->GetAngularVelocity() : angularVelocity_) * kRad2Deg;
}

void Rigidbody2D::setAngularVelocity(float degreesPerSecond)
{
    angularVelocity_ = degreesPerSecond * kDeg2Rad;
    if (!body_)
        return;
    if (body_->GetAngularVelocity() != angularVelocity_)
        physics_detail::WorldCore::wake(body_);
    body_->SetAngularVelocity(angularVelocity_);
}

void Rigidbody2D::setGravityScale(float scale)
{
    // Box2D does not wake a body for a new gravity scale, so a sleeping one would not react to it.
    if (body_ && body_->GetGravityScale() != scale)
        physics_detail::WorldCore::wake(body_);
    gravityScale_ = scale;
    if (body_)
        body_->SetGravityScale(scale);
}

void Rigidbody2D::setMass(float mass)
{
    mass_ = std::max(mass, kMinMass);
    applyMass();
}

void Rigidbody2D::setLinearDrag(float drag)
{
    linearDrag_ = std::max(drag, 0.0f);
    if (body_)
        body_->SetLinearDamping(linearDrag_);
}

void Rigidbody2D::setAngularDrag(float drag)
{
    angularDrag_ = std::max(drag, 0.0f);
    if (body_)
        body_->SetAngularDamping(angularDrag_);
}

void Rigidbody2D::setFixedRotation(bool fixed)
{
    fixedRotation_ = fixed;
    if (body_) {
        physics_detail::WorldCore::wake(body_);
        body_->SetFixedRotation(fixed);
        applyMass(); // Box2D recomputes the mass from the shapes
    }
}

void Rigidbody2D::addForce(Vec2 force)
{
    // Without a body the force is dropped, not kept for later as a velocity is.
    if (body_ && bodyType_ == BodyType::Dynamic)
        body_->ApplyForceToCenter(toB2(force), true);
}

void Rigidbody2D::addForceAtPosition(Vec2 force, Vec2 point)
{
    if (body_ && bodyType_ == BodyType::Dynamic)
        body_->ApplyForce(toB2(force), toB2(point), true);
}

bool Rigidbody2D::isSleeping() const { return body_ && bodyType_ != BodyType::Static && !body_->IsAwake(); }

Vec2 Rigidbody2D::position() const
{
    // Out of sync means the transform moved after the last push or write-back, so the body's
    // position is stale.
    if (body_ && world_->inSync(*this))
        return fromB2(body_->GetPosition());
    return transform().position().xy();
}

float Rigidbody2D::rotation() const
{
    if (body_ && world_->inSync(*this))
        return body_->GetAngle() * kRad2Deg;
    return transform().eulerAngles().z;
}

void Rigidbody2D::applyMass()
{
    if (!body_ || bodyType_ != BodyType::Dynamic)
        return;
    // The colliders' areas give the centre of mass and the spread of the inertia; the body's own
    // mass gives the amount.
    body_->ResetMassData();
    b2MassData data;
    body_->GetMassData(&data);
    float around = b2Dot(data.center, data.center);
    float centralInertia = data.I - data.mass * around;
    float scale = data.mass > 0 ? mass_ / data.mass : 0.0f;
    // Box2D gives and takes inertia about the body's origin, so only the part about the centre of
    // mass is scaled. A 1 by 1 box centred at (2, 0) has mass 1 and I = 1/6 + 4; with mass_ 3 this
    // becomes 0.5 + 12 = 12.5.
    data.I = std::max(centralInertia * scale, 0.0f) + mass_ * around;
    data.mass = mass_;
    body_->SetMassData(&data);
    body_->SetAwake(true); // a new mass or shape changes how it rests
}

void teleportBodies(GameObject& root)
{
    if (Rigidbody2D* body = root.getComponent<Rigidbody2D>())
        body->teleport();
    for (GameObject* child : root.children())
        teleportBodies(*child);
}

} // namespace gloam
