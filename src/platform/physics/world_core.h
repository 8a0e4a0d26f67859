#pragma once
// Inside of the physics world (physics module only): the Box2D world, the bodies and colliders
// in it, transform sync, trigger overlaps and the report queue.
#include "platform/core/layer_mask.h"
#include "platform/core/math.h"
#include "platform/physics/collider2d.h"
#include "platform/physics/physics_types.h"
#include "platform/physics/rigidbody2d.h"

#include <box2d/b2_distance.h>
#include <box2d/box2d.h>

#include <array>
#include <cstdint>
#include <vector>

namespace gloam {

class Transform;
struct ColliderOutline;

namespace physics_detail {

struct Pose {
    Vec2 position;
    float angle = 0; // radians
};

/// World position and z rotation of a transform.
Pose poseOf(const Transform& t);

/// Whether two shapes overlap or touch, measured on their exact outlines (without the skin that
/// Box2D keeps around polygons for contacts).
bool shapesOverlap(const b2Shape& a, const b2Transform& xa, const b2Shape& b, const b2Transform& xb);

inline b2Vec2 toB2(Vec2 v) { return {v.x, v.y}; }
inline Vec2 fromB2(b2Vec2 v) { return {v.x, v.y}; }

enum class ReportKind : std::uint8_t { CollisionEnter, CollisionExit, TriggerEnter, TriggerStay, TriggerExit };

struct Report {
    ReportKind kind;
    bool dead = false;
    Collider2D* a = nullptr;
    Collider2D* b = nullptr;
    /// The colliders' bodies when the report was made (they receive it too).
    Rigidbody2D* bodyA = nullptr;
    Rigidbody2D* bodyB = nullptr;
    /// Collisions: contact normal from a towards b, and b's velocity minus a's.
    Vec2 normal;
    Vec2 relativeVelocity;
};

/// Two overlapping colliders of which one is a trigger; a entered the world before b.
struct OverlapPair {
    std::uint32_t idA;
    std::uint32_t idB;
    Collider2D* a;
    Collider2D* b;
};

class WorldCore final : public b2ContactListener, public b2ContactFilter {
public:
    /// A kinematic body moved by its transform further than this in one step jumps there
    /// instead of sweeping, so a reset does not fling what stands on it.
    static constexpr float kTeleportDistance = 0.5f;
    static constexpr float kTeleportAngle = kPi / 4;

    WorldCore();
    ~WorldCore() override;
    WorldCore(const WorldCore&) = delete;
    WorldCore& operator=(const WorldCore&) = delete;

    b2World& world() { return world_; }

    // Membership, driven by the components' enable, disable and destroy.
    void addBody(Rigidbody2D& rb);
    /// notify: exit reports for what its colliders touched (false when it is destroyed).
    void removeBody(Rigidbody2D& rb, bool notify);
    void addCollider(Collider2D& c);
    void removeCollider(Collider2D& c, bool notify);
    /// Reports waiting for delivery must not reach a destroyed component.
    void forgetCollider(const Collider2D& c);
    void forgetBody(const Rigidbody2D& rb);

    // Changes made through the components' setters.
    /// Fits the fixture after its transform moved, or after its size or offset changed (reshaped).
    void refit(Collider2D& c, bool reshaped = false);
    void triggerChanged(Collider2D& c);
    void materialChanged(Collider2D& c);
    void bodyTypeChanged(Rigidbody2D& rb);

    // Layers.
    void ignoreLayerCollision(int a, int b, bool ignore);
    bool ignored(int a, int b) const { return (ignore_[static_cast<std::size_t>(a)] >> b) & 1u; }

    // Steps and sync.
    /// Pushes moved transforms into Box2D; with a step's length, also readies kinematic bodies
    /// to sweep to where their transforms took them.
    void sync(float stepDt = 0);
    void step(float dt);

    // Queries.
    RaycastHit2D raycast(Vec2 origin, Vec2 direction, float distance, LayerMask mask);
    Collider2D* overlapBox(Vec2 center, Vec2 size, float angleDegrees, LayerMask mask);
    void outlines(std::vector<ColliderOutline>& out) const;

    // Reports.
    void deliverPending();
    bool hasPending() const { return !queue_.empty(); }

    /// The body stands where its transform is (nothing moved it since the last sync).
    bool inSync(const Rigidbody2D& rb) const;

    // Sleep. Box2D wakes what an awake body runs into; what it cannot see (a static collider
    // moved, a collider taken away, a filter changed) is woken here.
    /// Wakes a dynamic or kinematic body.
    static void wake(b2Body* body)
    {
        if (body->GetType() != b2_staticBody)
            body->SetAwake(true);
    }
    /// The body was moved or changed: wakes it, and for a static body (which Box2D never
    /// treats as moving) also what touches it or overlaps it where it now stands.
    void touched(b2Body* body);
    /// Wakes the bodies touching the fixture (or any of the body's fixtures when f is null).
    void wakeContacts(b2Body* body, const b2Fixture* f);
    void wakeAll();

    std::size_t colliderCount() const { return colliders_.size(); }
    std::size_t bodyCount() const { return bodies_.size(); }

    // b2ContactListener, b2ContactFilter.
    void BeginContact(b2Contact* contact) override;
    void EndContact(b2Contact* contact) override;
    bool ShouldCollide(b2Fixture* fixtureA, b2Fixture* fixtureB) override;

private:
    struct BodySlot {
        Rigidbody2D* rb;
        const Transform* transform;
        /// Transform version when last pushed into the body or written back.
        std::uint64_t version;
    };
    struct ColliderSlot {
        Collider2D* collider;
        const Transform* transform;
        std::uint64_t version;
        /// Where its body stood when the trigger overlaps were last worked out.
        b2Transform seen{};
        /// Changed since then in a way its overlaps must see (new, reshaped, its trigger flag,
        /// layer or body type), or moved in the last step.
        bool dirty = true;
        bool moved = false;
    };

public:
    static std::uint32_t idOf(const Collider2D& c) { return c.id_; }

private:
    static Collider2D* colliderOf(b2Fixture* f)
    {
        return reinterpret_cast<Collider2D*>(f->GetUserData().pointer);
    }

    Rigidbody2D* nearestBody(const Collider2D& c) const;
    void attach(Collider2D& c, Rigidbody2D* rb);
    void detach(Collider2D& c, bool notify);
    void reattach(Collider2D& c, Rigidbody2D* rb);
    /// Fits the fixture to the collider's current world shape; true when it changed.
    bool fitShape(Collider2D& c, bool force);

    void writeBack();
    /// The body's transform moved only with its kinematic parent carrier's sweep.
    bool carriedByKinematicParent(const Rigidbody2D& rb, const Pose& pose) const;
    void updateTriggers();
    /// The overlap of one trigger with another collider, when it counts (as nextOverlaps_).
    void testOverlap(Collider2D& trigger, Collider2D& other);
    void collectCandidates(const b2AABB& box);
    /// The shapes moved, came or went: rays look the tree up again.
    void raysStale() { rayAreaValid_ = false; }
    /// The first hit of a short ray among the fixtures around it, gathered once for rays that
    /// follow nearby.
    RaycastHit2D nearbyRaycast(Vec2 origin, Vec2 unit, float reach, LayerMask mask);
    void changed(const Collider2D& c) { colliders_[c.slot_].dirty = true; }

    // Report queue.
    void push(const Report& r) { queue_.push_back(r); }
    /// Queues an exit unless the matching enter is still waiting, in which case both vanish.
    void queueExit(ReportKind exitKind, Collider2D* a, Collider2D* b, Vec2 normal, Vec2 relativeVelocity);
    /// Ends c's trigger overlaps, with exit reports when notify.
    void retireOverlaps(Collider2D& c, bool notify);
    /// Waiting enter and stay reports of c are stale once it has left the world.
    void dropWaiting(const Collider2D& c);
    Report contactReport(ReportKind kind, b2Contact* contact) const;
    void deliver(const Report& r);

    b2World world_;
    std::vector<BodySlot> bodies_;
    /// Transform::latestVersion() when the slots were last brought up to date.
    std::uint64_t syncedVersion_ = 0;
    std::vector<ColliderSlot> colliders_;
    std::uint32_t nextId_ = 0;
    std::array<std::uint32_t, 32> ignore_{};

    // Scratch buffers, kept between steps so that steady steps allocate nothing.
    std::vector<b2Fixture*> candidates_;
    /// The fixtures around the last short rays (see raycast), and the box they were gathered
    /// for; good until anything in the world moves, is added, taken away or reshaped.
    std::vector<b2Fixture*> rayCandidates_;
    b2AABB rayArea_{};
    bool rayAreaValid_ = false;
    std::vector<std::uint32_t> writeOrder_;
    std::vector<Collider2D*> moving_;
    std::vector<OverlapPair> overlaps_;
    std::vector<OverlapPair> nextOverlaps_;
    std::vector<Collider2D*> moved_;
    /// Every overlap is worked out anew at the next step (the layers' switches changed).
    bool allChanged_ = true;

    std::vector<Report> queue_;
    std::size_t cursor_ = 0; // next report to deliver while delivering
    bool delivering_ = false;
    bool suppressContacts_ = false;
};

} // namespace physics_detail
} // namespace gloam
