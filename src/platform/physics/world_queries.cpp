// Ray casts, box overlaps and collider outlines.
#include "platform/physics/physics_world.h"
#include "platform/physics/world_core.h"

#include "platform/core/game_object.h"

#include <algorithm>
#include <cmath>

namespace gloam::physics_detail {
namespace {

// Rays longer than this are cut to it: Box2D's tree needs a finite segment.
constexpr float kMaxRayLength = 100000.0f;
// Rays whose box is at most this on a side are short: the controller's dozen and a half a frame,
// the footsteps' and the carrying checks. The fixtures around one are gathered for this much more
// on every side, so that the rays that follow nearby test those alone.
constexpr float kShortRaySpan = 2.0f;
constexpr float kRayAreaMargin = 0.75f;
// Smallest half extent overlapBox passes to SetAsBox, so a size of 0 still makes a polygon whose
// corners do not coincide.
constexpr float kMinQueryHalfSize = 1e-6f;

// Appends to a vector the caller owns and must have emptied. Box2D matches against the enlarged
// boxes in its tree, so the result is a superset that still needs an exact test.
struct CandidateQuery final : b2QueryCallback {
    std::vector<b2Fixture*>* out = nullptr;
    bool ReportFixture(b2Fixture* fixture) override
    {
        out->push_back(fixture);
        // Returning true keeps the query going; false would end it at the first fixture.
        return true;
    }
};

// One walk of the broad-phase tree along the ray: the first shape crossed, unless the ray starts
// inside one (Box2D's own casts pass over those), which then wins at distance 0.
struct FirstHitQuery {
    const b2BroadPhase* broadPhase = nullptr;
    LayerMask mask;
    b2Vec2 origin;
    b2Fixture* best = nullptr;
    std::uint32_t bestId = 0;
    bool inside = false;
    b2Vec2 normal;
    // Above any fraction a ray cast can return (at most 1), so the first crossing is accepted
    // without a separate check for an empty best.
    float fraction = 2;

    // The result tells Box2D how far the rest of the walk may reach: input.maxFraction leaves the
    // ray as it is, and a smaller value shortens it. Returning out.fraction after a hit at 0.4
    // therefore drops subtrees that lie wholly beyond 0.4.
    float RayCastCallback(const b2RayCastInput& input, int32 proxyId)
    {
        auto* proxy = static_cast<b2FixtureProxy*>(broadPhase->GetUserData(proxyId));
        b2Fixture* f = proxy->fixture;
        const auto* c = reinterpret_cast<const Collider2D*>(f->GetUserData().pointer);
        if (!mask.contains(c->layer()))
            return input.maxFraction; // passes through
        std::uint32_t id = WorldCore::idOf(*c);
        if (f->TestPoint(origin)) {
            if (!inside || id < bestId) {
                inside = true;
                best = f;
                bestId = id;
                fraction = 0;
            }
            return kInsideFraction; // only shapes around the origin from here on
        }
        b2RayCastOutput out;
        // Once a shape holds the origin, a mere crossing can no longer win, so the exact cast is
        // skipped.
        if (inside || !f->RayCast(&out, input, proxy->childIndex))
            return input.maxFraction;
        if (out.fraction < fraction || (out.fraction == fraction && id < bestId)) {
            best = f;
            bestId = id;
            normal = out.normal;
            fraction = out.fraction;
        }
        return out.fraction;
    }
    // Has to be positive, because Box2D ends the walk on 0. This shrinks the ray to practically
    // its origin, so other shapes around it are still visited and one with a lower id can replace
    // the first.
    static constexpr float kInsideFraction = 1e-30f;
};

} // namespace

// Measures the gap between the bare shapes with radii switched off, then allows for circle radii
// by hand, which leaves out the skin Box2D puts around polygons. A circle of radius 0.5 whose
// centre is 0.4 from a box overlaps it, since 0.4 <= 0.5. Only child 0 is used, so both shapes
// must have a single child.
bool shapesOverlap(const b2Shape& a, const b2Transform& xa, const b2Shape& b, const b2Transform& xb)
{
    b2DistanceInput input;
    input.proxyA.Set(&a, 0);
    input.proxyB.Set(&b, 0);
    input.transformA = xa;
    input.transformB = xb;
    input.useRadii = false;
    b2SimplexCache cache;
    // b2Distance reads the cache as a starting guess; a count of 0 tells it there is none.
    cache.count = 0;
    b2DistanceOutput output;
    b2Distance(&output, &cache, &input);
    // Polygons count with their exact outline, circles with their radius.
    float ra = a.GetType() == b2Shape::e_circle ? a.m_radius : 0.0f;
    float rb = b.GetType() == b2Shape::e_circle ? b.m_radius : 0.0f;
    // The small tolerance absorbs rounding, so shapes that just touch count as overlapping.
    return output.distance <= ra + rb + 10.0f * b2_epsilon;
}

// Overwrites the shared candidates_ list, so a loop over that list must not call this again before
// it ends.
void WorldCore::collectCandidates(const b2AABB& box)
{
    candidates_.clear();
    CandidateQuery query;
    query.out = &candidates_;
    world_.QueryAABB(&query, box);
}

// Picks one of three paths by the ray's size. Direction (3, 4) has unit (0.6, 0.8): with distance
// 10 it spans 6 by 8 and walks the tree, with distance 2 it spans 1.2 by 1.6 and goes to
// nearbyRaycast, and with distance 0 it only tests the origin.
RaycastHit2D WorldCore::raycast(Vec2 origin, Vec2 direction, float distance, LayerMask mask)
{
    RaycastHit2D hit;
    // An infinite distance is let through on purpose of the test: only NaN is refused, and the cut
    // to kMaxRayLength makes the reach finite.
    if (!std::isfinite(origin.x) || !std::isfinite(origin.y) || !std::isfinite(direction.x) ||
        !std::isfinite(direction.y) || std::isnan(distance))
        return hit;
    // Brings moved transforms into Box2D first; otherwise the ray would meet colliders where they
    // last stood.
    sync();
    float length = direction.length();
    Vec2 unit = length > 0 ? direction / length : Vec2{};
    b2Vec2 p = toB2(origin);

    if (!(length > 0) || !(distance > 0)) {
        // No ray to speak of: only what the origin lies in.
        collectCandidates({p, p});
        const Collider2D* inside = nullptr;
        for (b2Fixture* f : candidates_) {
            const Collider2D* c = colliderOf(f);
            if (mask.contains(c->layer()) && (!inside || c->id_ < inside->id_) && f->TestPoint(p))
                inside = c;
        }
        if (inside) {
            hit.collider = const_cast<Collider2D*>(inside);
            hit.point = origin;
            hit.normal = -unit;
            hit.rigidbody = inside->attached_;
        }
        return hit;
    }

    float reach = std::min(distance, kMaxRayLength);
    if (std::fabs(unit.x) * reach <= kShortRaySpan && std::fabs(unit.y) * reach <= kShortRaySpan)
        return nearbyRaycast(origin, unit, reach, mask);
    FirstHitQuery query;
    query.broadPhase = &world_.GetContactManager().m_broadPhase;
    query.mask = mask;
    query.origin = p;
    b2RayCastInput input;
    input.p1 = p;
    input.p2 = toB2(origin + unit * reach);
    input.maxFraction = 1;
    query.broadPhase->RayCast(&query, input);
    if (!query.best)
        return hit;
    Collider2D* c = colliderOf(query.best);
    hit.collider = c;
    hit.rigidbody = c->attached_;
    // Fraction and distance keep the defaults of RaycastHit2D here, and the normal points back
    // along the ray because no surface was crossed.
    if (query.inside) {
        hit.point = origin;
        hit.normal = -unit;
        return hit;
    }
    hit.point = origin + unit * (query.fraction * reach);
    hit.normal = fromB2(query.normal);
    hit.fraction = query.fraction;
    hit.distance = query.fraction * reach;
    return hit;
}

RaycastHit2D WorldCore::nearbyRaycast(Vec2 origin, Vec2 unit, float reach, LayerMask mask)
{
    b2Vec2 p = toB2(origin), q = toB2(origin + unit * reach);
    b2AABB ray;
    ray.lowerBound = b2Min(p, q);
    ray.upperBound = b2Max(p, q);
    if (!rayAreaValid_ || !rayArea_.Contains(ray)) {
        rayArea_.lowerBound = ray.lowerBound - b2Vec2(kRayAreaMargin, kRayAreaMargin);
        rayArea_.upperBound = ray.upperBound + b2Vec2(kRayAreaMargin, kRayAreaMargin);
        rayCandidates_.clear();
        CandidateQuery gather;
        gather.out = &rayCandidates_;
        world_.QueryAABB(&gather, rayArea_);
        rayAreaValid_ = true;
    }
    // What a walk of the tree along the ray finds: a shape around the origin wins at distance 0
    // (the first entered among several), else the nearest crossing, the first entered on a tie.
    const Collider2D* inside = nullptr;
    const Collider2D* best = nullptr;
    float fraction = 2;
    b2Vec2 normal(0, 0);
    b2RayCastInput input;
    input.p1 = p;
    input.p2 = q;
    input.maxFraction = 1;
    for (b2Fixture* f : rayCandidates_) {
        const Collider2D* c = colliderOf(f);
        if (!mask.contains(c->layer()))
            continue;
        // The list covers more than this ray, so shapes whose box misses the ray's box are dropped
        // before the exact tests.
        const b2AABB& box = f->GetAABB(0);
        if (box.lowerBound.x > ray.upperBound.x || box.upperBound.x < ray.lowerBound.x || box.lowerBound.y > ray.upperBound.y ||
            box.upperBound.y < ray.lowerBound.y)
            continue;
        if (f->TestPoint(p)) {
            if (!inside || c->id_ < inside->id_)
                inside = c;
            continue;
        }
        // The loop goes on after an inside hit, since a later candidate with a lower id may also
        // hold the origin.
        if (inside)
            continue;
        b2RayCastOutput out;
        if (!f->RayCast(&out, input, 0))
            continue;
        // The tie branch can read best safely: fraction starts at 2, so equality means an earlier
        // hit has set both.
        if (out.fraction < fraction || (out.fraction == fraction && c->id_ < best->id_)) {
            best = c;
            fraction = out.fraction;
            normal = out.normal;
        }
    }
    RaycastHit2D hit;
    if (inside) {
        hit.collider = const_cast<Collider2D*>(inside);
        hit.rigidbody = inside->attached_;
        hit.point = origin;
        hit.normal = -unit;
        return hit;
    }
    if (!best)
        return hit;
    hit.collider = const_cast<Collider2D*>(best);
    hit.rigidbody = best->attached_;
    hit.point = origin + unit * (fraction * reach);
    hit.normal = fromB2(normal);
    hit.fraction = fraction;
    hit.distance = fraction * reach;
    return hit;
}

// Returns the matching collider with the lowest id_, not the nearest one, or null when nothing
// matches. Touching counts as overlap, and a negative size acts like its absolute value.
Collider2D* WorldCore::overlapBox(Vec2 center, Vec2 size, float angleDegrees, LayerMask mask)
{
    if (!std::isfinite(center.x) || !std::isfinite(center.y) || !std::isfinite(size.x) || !std::isfinite(size.y) ||
        !std::isfinite(angleDegrees))
        return nullptr;
    sync();
    b2PolygonShape box;
    box.SetAsBox(std::max(std::fabs(size.x) * 0.5f, kMinQueryHalfSize), std::max(std::fabs(size.y) * 0.5f, kMinQueryHalfSize),
                 toB2(center), angleDegrees * kDeg2Rad);
    // Centre and angle are already in the polygon's vertices, so the box is in world space and
    // takes no further transform.
    b2Transform identity;
    identity.SetIdentity();
    b2AABB aabb;
    box.ComputeAABB(&aabb, identity, 0);
    collectCandidates(aabb);
    Collider2D* best = nullptr;
    for (b2Fixture* f : candidates_) {
        Collider2D* c = colliderOf(f);
        // Skipping candidates that entered later than best saves their exact test and lets the
        // assignment below go without comparing ids.
        if (!mask.contains(c->layer()) || (best && best->id_ < c->id_))
            continue;
        if (shapesOverlap(box, identity, *f->GetShape(), f->GetBody()->GetTransform()))
            best = c;
    }
    return best;
}

void WorldCore::outlines(std::vector<ColliderOutline>& out) const
{
    out.clear();
    for (const ColliderSlot& s : colliders_) {
        WorldShape ws = s.collider->worldShape();
        ColliderOutline o;
        o.collider = s.collider;
        o.center = ws.center;
        if (ws.circle) {
            o.circle = true;
            o.radius = ws.radius;
        } else {
            float c = std::cos(ws.angle), sn = std::sin(ws.angle);
            // Half axes of the turned box. With half size (2, 1) at 90 degrees, ax is (0, 2) and
            // ay is (-1, 0), and the corners run counter-clockwise from (1, -2) relative to the
            // centre.
            Vec2 ax{c * ws.halfSize.x, sn * ws.halfSize.x};
            Vec2 ay{-sn * ws.halfSize.y, c * ws.halfSize.y};
            o.corners = {ws.center - ax - ay, ws.center + ax - ay, ws.center + ax + ay, ws.center - ax + ay};
        }
        out.push_back(o);
    }
}

} // namespace gloam::physics_detail
