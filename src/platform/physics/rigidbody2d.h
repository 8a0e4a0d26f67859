#pragma once
// A body of the 2D physics world. Colliders on its object and on descendants without a body of
// their own move with it.
//
// Who holds the truth: a dynamic body is simulated and writes its position and z rotation back
// to the transform after each step; when the transform moved since that write (set by code, or
// carried by a moving parent), the body is placed where the transform now is before the next
// step or query, keeping its velocity. A kinematic or static body follows its transform; a
// kinematic one moved by its transform gets, for each step, the velocity that covers the move,
// so that dynamic bodies resting on it are carried. A kinematic body also moves by a velocity
// set through setVelocity (it keeps the velocity it had when it became kinematic) and then writes
// back like a dynamic one.
//
// Bodies at rest fall asleep and cost nothing until something wakes them: a body or collider
// moved by its transform, one switched on or off, a change of velocity, gravity, mass, type or
// layer filter wakes what it touches.
//
// Without a PhysicsWorld in the engine the body only keeps its settings.
#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/physics/physics_types.h"

#include <cstdint>

class b2Body;

namespace gloam {

class GameObject;
class PhysicsWorld;
namespace physics_detail {
class WorldCore;
}

class Rigidbody2D : public Component {
public:
    BodyType bodyType() const { return bodyType_; }
    /// At run time too: touching contacts end (exit reports) and new ones begin in the next step.
    void setBodyType(BodyType type);

    /// World units per second.
    Vec2 velocity() const;
    void setVelocity(Vec2 v);
    /// Degrees per second, counter-clockwise.
    float angularVelocity() const;
    void setAngularVelocity(float degreesPerSecond);

    float gravityScale() const { return gravityScale_; }
    void setGravityScale(float scale);
    /// The whole body's mass, whatever its colliders' sizes (above 0).
    float mass() const { return mass_; }
    void setMass(float mass);
    float linearDrag() const { return linearDrag_; }
    void setLinearDrag(float drag);
    float angularDrag() const { return angularDrag_; }
    void setAngularDrag(float drag);
    bool fixedRotation() const { return fixedRotation_; }
    void setFixedRotation(bool fixed);

    /// A force in newtons at the centre of mass, applied in the next step (dynamic bodies only).
    void addForce(Vec2 force);
    /// A force at a world point: pushes and turns the body.
    void addForceAtPosition(Vec2 force, Vec2 point);

    /// The body's world position (its object's origin).
    Vec2 position() const;
    /// The body's rotation about z in degrees.
    float rotation() const;

    /// The next move of a kinematic body by its transform is a jump, however short: it does
    /// not sweep there, so it carries and shoves nothing on the way (a reset to its start).
    /// Nothing for dynamic and static bodies, which stand where their transforms are anyway.
    void teleport() { teleport_ = bodyType_ == BodyType::Kinematic; }

    /// In a physics world now.
    bool simulated() const { return body_ != nullptr; }
    /// At rest long enough that the world stopped simulating it. Whatever moves, switches off or
    /// changes it or what it touches wakes it; queries and trigger reports see it as it lies.
    bool isSleeping() const;

    void onEnable() override;
    void onDisable() override;
    void onDestroy() override;

private:
    friend class physics_detail::WorldCore;

    void applySettings();
    void applyMass();

    BodyType bodyType_ = BodyType::Dynamic;
    float mass_ = 1;
    float gravityScale_ = 1;
    float linearDrag_ = 0;
    float angularDrag_ = 0.05f;
    bool fixedRotation_ = false;
    // Held here until the body exists, and for kinematic bodies the velocity of their own.
    Vec2 velocity_;
    float angularVelocity_ = 0; // radians per second

    physics_detail::WorldCore* world_ = nullptr;
    b2Body* body_ = nullptr;
    std::uint32_t slot_ = 0;
    /// Where a kinematic body stood after the last step; the next step moves it from there.
    Vec2 stepPosition_;
    float stepAngle_ = 0;
    bool teleport_ = false;
};

/// teleport() for the bodies on root and on all its descendants, inactive ones included: what
/// a reset puts back moves as one piece.
void teleportBodies(GameObject& root);

} // namespace gloam
