#include "platform/light/light2d.h"

#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/light/light_system.h"
#include "platform/physics/physics.h"
#include "platform/render/render_system.h"

#include <algorithm>
#include <cmath>

namespace gloam {
namespace {

// Corners are pulled this far towards the centre, so that a ray aimed at a corner of a caster
// lying on the ground is not stopped by the ground's top edge.
constexpr float kCornerInset = 0.9f;
// A hit this close to the aimed point counts as reaching it.
constexpr float kReachSlack = 1e-4f;

bool contains(const std::vector<GameObject*>& objects, const GameObject* object)
{
    return std::find(objects.begin(), objects.end(), object) != objects.end();
}

} // namespace

void Light2D::awake()
{
    seen_.reserve(16);
    seenNow_.reserve(16);
    reports_.reserve(32);
    // Rays across the cone, each with a fan triangle and three quads of glow bands.
    reach_.reserve(256);
    mesh_.reserve(static_cast<std::size_t>(std::clamp(rays, 2, 256)) * 21);
}

void Light2D::onEnable()
{
    physics_ = engine().system<PhysicsWorld>();
    if (!system_) {
        system_ = engine().system<LightSystem>();
        if (system_)
            system_->add(*this);
    }
    if (!renderer_) {
        renderer_ = engine().system<RenderSystem>();
        if (renderer_)
            renderer_->addWorld(this);
    }
}

void Light2D::onDisable()
{
    forget();
    if (system_)
        system_->remove(*this);
    system_ = nullptr;
    if (renderer_)
        renderer_->removeWorld(this);
    renderer_ = nullptr;
}

void Light2D::onDestroy() { onDisable(); }

void Light2D::forget()
{
    seen_.clear();
    seenNow_.clear();
    // Ends a report run that is going out, when a listener switches this light off.
    reports_.clear();
}

Vec2 Light2D::origin() const { return transform().position().xy(); }

Vec2 Light2D::direction() const
{
    Vec2 d = transform().rotation().rotate(Vec3(0, -1, 0)).xy().normalized();
    // Turned edge-on about x or y: fall back to straight down rather than to no direction.
    return d.sqrLength() > 0 ? d : Vec2{0, -1};
}

Light2D::Aim Light2D::aim() const
{
    Aim a;
    a.origin = origin();
    a.direction = direction();
    a.range2 = range * range;
    a.allRound = coneAngle >= 360;
    a.cosHalf = std::cos(0.5f * coneAngle * kDeg2Rad);
    return a;
}

bool Light2D::Aim::covers(Vec2 point) const
{
    Vec2 d = point - origin;
    float dist2 = d.sqrLength();
    if (dist2 > range2)
        return false;
    if (allRound || dist2 < 1e-10f)
        return true;
    return Vec2::dot(d, direction) >= cosHalf * std::sqrt(dist2);
}

bool Light2D::inCone(Vec2 point) const { return aim().covers(point); }

bool Light2D::sees(const GameObject& object) const { return contains(seen_, &object); }

void Light2D::look(std::span<const ColliderOutline> colliders, PhysicsWorld& physics)
{
    seenNow_.clear();
    const Aim a = aim();
    for (const ColliderOutline& outline : colliders) {
        const Collider2D& collider = *outline.collider;
        // A report to an earlier light this frame may have switched it off.
        if (!collider.isActiveAndEnabled())
            continue;
        GameObject& object = collider.gameObject();
        if (!casterLayers.contains(object.layer()) || contains(seenNow_, &object))
            continue;
        if (seesCollider(collider, a, physics))
            seenNow_.push_back(&object);
    }

    reports_.clear();
    for (GameObject* object : seen_) {
        if (contains(seenNow_, object))
            continue;
        // Only an object that still has a collider in the world is known to be alive.
        bool inWorld = std::any_of(colliders.begin(), colliders.end(), [&](const ColliderOutline& o) {
            return o.collider->isActiveAndEnabled() && &o.collider->gameObject() == object;
        });
        if (inWorld)
            reports_.push_back({object, false});
    }
    for (GameObject* object : seenNow_)
        if (!contains(seen_, object))
            reports_.push_back({object, true});
    std::swap(seen_, seenNow_);

    // By index: a listener that switches this light off clears the list and ends the run.
    for (std::size_t i = 0; i < reports_.size(); ++i) {
        Report r = reports_[i];
        (r.enter ? onEnterEvent : onExitEvent).invoke(*r.object, *this);
    }
}

bool Light2D::seesCollider(const Collider2D& collider, const Aim& aim, PhysicsWorld& physics) const
{
    WorldShape shape = collider.worldShape();
    Vec2 points[5];
    points[0] = shape.center;
    if (shape.circle) {
        float r = shape.radius * kCornerInset;
        points[1] = shape.center + Vec2{r, 0};
        points[2] = shape.center + Vec2{0, r};
        points[3] = shape.center + Vec2{-r, 0};
        points[4] = shape.center + Vec2{0, -r};
    } else {
        float c = std::cos(shape.angle), s = std::sin(shape.angle);
        Vec2 ax = Vec2{c, s} * (shape.halfSize.x * kCornerInset);
        Vec2 ay = Vec2{-s, c} * (shape.halfSize.y * kCornerInset);
        points[1] = shape.center - ax - ay;
        points[2] = shape.center + ax - ay;
        points[3] = shape.center + ax + ay;
        points[4] = shape.center - ax + ay;
    }
    for (Vec2 p : points)
        if (aim.covers(p) && seesPoint(p, collider, aim, physics))
            return true;
    return false;
}

bool Light2D::seesPoint(Vec2 point, const Collider2D& collider, const Aim& aim, PhysicsWorld& physics) const
{
    Vec2 d = point - aim.origin;
    float dist = d.length();
    RaycastHit2D hit = physics.raycast(aim.origin, d, dist, occluderLayers);
    if (!hit)
        return true;
    if (&hit.collider->gameObject() == &collider.gameObject())
        return true;
    return hit.distance >= dist - kReachSlack;
}

float Light2D::sortDepth() const { return transform().position().z; }

void Light2D::worldBounds(Vec3& min, Vec3& max) const
{
    Vec2 o = origin();
    Vec2 lo = o, hi = o;
    auto take = [&](Vec2 p) {
        lo = {std::min(lo.x, p.x), std::min(lo.y, p.y)};
        hi = {std::max(hi.x, p.x), std::max(hi.y, p.y)};
    };
    // The cone's box: its two edge ends and every axis direction that falls inside it.
    Vec2 dir = direction();
    float base = std::atan2(dir.y, dir.x);
    float half = 0.5f * std::min(coneAngle, 360.0f) * kDeg2Rad;
    take(o + Vec2{std::cos(base - half), std::sin(base - half)} * range);
    take(o + Vec2{std::cos(base + half), std::sin(base + half)} * range);
    const Vec2 axes[4] = {{1, 0}, {0, 1}, {-1, 0}, {0, -1}};
    for (Vec2 a : axes)
        if (coneAngle >= 360 || Vec2::dot(a, dir) >= std::cos(half))
            take(o + a * range);
    float z = transform().position().z;
    min = Vec3(lo, z);
    max = Vec3(hi, z);
}

} // namespace gloam
