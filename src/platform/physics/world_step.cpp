// Transforms into Box2D, the step, and simulated bodies back into transforms.
#include "platform/physics/world_core.h"

#include "platform/core/game_object.h"
#include "platform/core/transform.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace gloam::physics_detail {
namespace {

int depthOf(const GameObject& o)
{
    int depth = 0;
    for (const GameObject* p = o.parent(); p; p = p->parent())
        ++depth;
    return depth;
}

} // namespace

bool WorldCore::carriedByKinematicParent(const Rigidbody2D& rb, const Pose& pose) const
{
    // A dynamic body on a kinematic carrier that is also its parent is carried twice over: by
    // the parent's drag and by the contact with the carrier's sweep. The sweep alone moves it,
    // so it keeps its own velocity on the carrier and can still slide, fall or be pushed off.
    if (rb.bodyType_ != BodyType::Dynamic)
        return false;
    const Rigidbody2D* carrier = nullptr;
    for (const GameObject* o = rb.gameObject().parent(); o && !carrier; o = o->parent())
        if (const auto* body = o->getComponent<Rigidbody2D>(); body && body->body_)
            carrier = body;
    if (!carrier || carrier->bodyType_ != BodyType::Kinematic || carrier->teleport_)
        return false; // a carrier that jumps takes it along by its transform
    // Only a body that rests on its carrier is moved by the sweep; one merely parented to a
    // kinematic body without touching it (a box held by the player) goes with the drag.
    bool touching = false;
    for (const b2ContactEdge* e = rb.body_->GetContactList(); e && !touching; e = e->next)
        touching = e->other == carrier->body_ && e->contact->IsTouching() && !e->contact->GetFixtureA()->IsSensor() &&
                   !e->contact->GetFixtureB()->IsSensor();
    if (!touching)
        return false;
    Vec2 carrierMove = poseOf(carrier->transform()).position - carrier->stepPosition_;
    Vec2 ownMove = pose.position - fromB2(rb.body_->GetPosition());
    // Moved by code as well (or turned with its carrier): placed where the transform says.
    return carrierMove.sqrLength() > 0 && (ownMove - carrierMove).sqrLength() < 1e-8f &&
           std::fabs(std::remainder(pose.angle - rb.body_->GetAngle(), 2 * kPi)) < 1e-4f;
}

void WorldCore::sync(float stepDt)
{
    bool forStep = stepDt > 0;
    // A query with nothing moved anywhere since the last sync skips the scan.
    std::uint64_t latest = Transform::latestVersion();
    if (!forStep && latest == syncedVersion_)
        return;
    raysStale();
    // Every body whose transform moved stands where the transform now is: static and kinematic
    // ones because the transform is their truth, dynamic ones because code or a moving parent
    // placed them. A kinematic body is taken back for the step below, which sweeps it there.
    // Queries run this often, so the common case (nothing moved) is a tight scan; fitting a
    // collider never adds or removes slots.
    for (BodySlot *s = bodies_.data(), *end = s + bodies_.size(); s != end; ++s) {
        std::uint64_t version = s->transform->worldVersion();
        if (version == s->version)
            continue;
        s->version = version;
        Pose pose = poseOf(*s->transform);
        if (carriedByKinematicParent(*s->rb, pose))
            continue;
        b2Body* body = s->rb->body_;
        if (body->GetPosition() != toB2(pose.position) || body->GetAngle() != pose.angle) {
            body->SetTransform(toB2(pose.position), pose.angle);
            touched(body);
        }
    }
    for (ColliderSlot *s = colliders_.data(), *end = s + colliders_.size(); s != end; ++s) {
        std::uint64_t version = s->transform->worldVersion();
        if (version == s->version)
            continue;
        s->version = version;
        refit(*s->collider);
    }
    syncedVersion_ = latest;
    if (!forStep)
        return;
    for (ColliderSlot& s : colliders_) {
        Collider2D& c = *s.collider;
        int layer = c.gameObject().layer();
        if (layer != c.layer_) {
            c.layer_ = layer;
            s.dirty = true;
            wakeContacts(c.fixture_->GetBody(), c.fixture_);
            c.fixture_->Refilter();
            touched(c.fixture_->GetBody());
        }
    }
    for (BodySlot& s : bodies_) {
        Rigidbody2D& rb = *s.rb;
        if (rb.bodyType_ != BodyType::Kinematic)
            continue;
        b2Body* body = rb.body_;
        Vec2 target = fromB2(body->GetPosition());
        float targetAngle = body->GetAngle();
        Vec2 move = target - rb.stepPosition_;
        float turn = std::remainder(targetAngle - rb.stepAngle_, 2 * kPi);
        Vec2 velocity = rb.velocity_;
        float angular = rb.angularVelocity_;
        bool moved = move.x != 0 || move.y != 0 || turn != 0;
        bool jump = std::exchange(rb.teleport_, false);
        if (moved && !jump && move.length() <= kTeleportDistance && std::fabs(turn) <= kTeleportAngle) {
            body->SetTransform(toB2(rb.stepPosition_), rb.stepAngle_);
            velocity += move / stepDt;
            angular += turn / stepDt;
        }
        body->SetLinearVelocity(toB2(velocity));
        body->SetAngularVelocity(angular);
    }
}

void WorldCore::step(float dt)
{
    raysStale();
    sync(dt);
    world_.Step(dt, 8, 3);
    writeBack();
    updateTriggers();
}

void WorldCore::writeBack()
{
    // Parents before children: a simulated child is placed after its parent has moved, so the
    // parent's simulated motion does not carry it as well.
    writeOrder_.clear();
    for (std::uint32_t i = 0; i < bodies_.size(); ++i) {
        Rigidbody2D& rb = *bodies_[i].rb;
        if (!rb.body_->IsAwake())
            continue; // asleep: it did not move, and sync placed it where its transform is
        if (rb.bodyType_ == BodyType::Kinematic) {
            rb.stepPosition_ = fromB2(rb.body_->GetPosition());
            rb.stepAngle_ = rb.body_->GetAngle();
            if (rb.velocity_.x == 0 && rb.velocity_.y == 0 && rb.angularVelocity_ == 0)
                continue; // moved only by its transform, which already stands there
        } else if (rb.bodyType_ == BodyType::Static) {
            continue;
        }
        writeOrder_.push_back(i);
    }
    if (writeOrder_.size() > 1) {
        // Depth in the high bits, slot in the low bits: a cheap stable order.
        for (std::uint32_t& entry : writeOrder_)
            entry |= static_cast<std::uint32_t>(std::min(depthOf(bodies_[entry].rb->gameObject()), 255)) << 24;
        std::sort(writeOrder_.begin(), writeOrder_.end());
    }
    for (std::uint32_t entry : writeOrder_) {
        BodySlot& s = bodies_[entry & 0xffffffu];
        Rigidbody2D& rb = *s.rb;
        b2Body* body = rb.body_;
        Transform& t = rb.transform();
        Vec2 p = fromB2(body->GetPosition());
        Vec3 world = t.position();
        bool move = world.x != p.x || world.y != p.y;
        bool turn = false;
        float degrees = 0;
        if (!rb.fixedRotation_) {
            degrees = body->GetAngle() * kRad2Deg;
            turn = std::fabs(std::remainder(t.eulerAngles().z - degrees, 360.0f)) > 1e-4f;
        }
        if (!move && !turn)
            continue;
        if (move && turn) {
            t.setPose2D(p, degrees);
        } else if (move) {
            t.setPosition({p.x, p.y, world.z});
        } else {
            Vec3 euler = t.eulerAngles();
            t.setEulerAngles({euler.x, euler.y, degrees});
        }
        s.version = t.worldVersion();
        // Its colliders moved with it and stand in the body's frame as before: nothing to refit.
        for (b2Fixture* f = body->GetFixtureList(); f; f = f->GetNext()) {
            ColliderSlot& cs = colliders_[colliderOf(f)->slot_];
            cs.version = cs.transform->worldVersion();
        }
    }
}

} // namespace gloam::physics_detail
