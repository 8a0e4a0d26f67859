#pragma once
// A 2D light: a cone from the object's position that reports the objects it sees and draws
// itself as a soft glow cut off by whatever blocks it.
//
// Aim: the light points along the object's local −y turned by its world rotation, so a lamp
// hanging from a ceiling shines straight down at rotation 0 and a mover that turns the object
// sweeps the cone.
//
// Seeing: once a frame, after the late ticks (the LightSystem, where the player has made its
// move), every collider on casterLayers is tested at five points: its centre and its four
// corners pulled slightly inwards (for a circle, four points just inside its rim). A point
// counts when it lies within range and within the cone, and a ray from the light towards it on
// occluderLayers reaches it or meets the caster itself first. An object is seen when any point
// of any of its colliders counts. Occluder layers block with every collider on them, triggers
// included, and a light whose origin sits inside an occluder sees nothing.
//
// Reports: onEnterEvent when an object comes into view, onExitEvent when it drops out; in one
// frame the leave reports go out before the enter reports, each in the order the colliders
// joined the physics world. A light that is disabled (or whose object is deactivated) reports
// nothing, sends no leave reports and forgets what it saw, so when it shines again everything
// in view enters anew. An object whose colliders all leave the physics world (switched off,
// deactivated, destroyed) is forgotten without a leave report.
#include "platform/core/component.h"
#include "platform/core/layer_mask.h"
#include "platform/core/math.h"
#include "platform/light/light_event.h"
#include "platform/render/draw.h"

#include <span>
#include <vector>

namespace gloam {

class Collider2D;
class LightSystem;
class PhysicsWorld;
class RenderSystem;
struct ColliderOutline;

class Light2D : public Component, public WorldDrawable {
public:
    /// Full opening of the cone in degrees; 360 shines all round.
    float coneAngle = 60;
    /// World units from the light to the end of the cone.
    float range = 6;
    Color color{1.0f, 0.93f, 0.75f, 1.0f};
    /// Brightness of the glow at the light; scales the colour's alpha.
    float intensity = 0.8f;
    /// Colliders on these layers are what the light looks for (the player's light collider).
    LayerMask casterLayers = LayerMask::of(8);
    /// Colliders on these layers block the light.
    LayerMask occluderLayers = LayerMask::of(0);
    /// Rays across the cone that shape the drawn glow around occluders.
    int rays = 48;
    /// Scene field "sortingOrder".
    int order = 0;

    LightEvent onEnterEvent;
    LightEvent onExitEvent;

    /// The enabled flag that switches the light on and off.
    bool lightEnabled() const { return enabled(); }

    /// The light's origin in world space.
    Vec2 origin() const;
    /// Unit vector along the middle of the cone, in world space.
    Vec2 direction() const;
    /// Whether the point is within range and within the cone (occluders aside).
    bool inCone(Vec2 point) const;
    /// Whether the object was in view at the last look.
    bool sees(const GameObject& object) const;
    std::span<GameObject* const> seenObjects() const { return seen_; }

    void awake() override;
    void onEnable() override;
    void onDisable() override;
    void onDestroy() override;

    void drawWorld(DrawContext& ctx) override;
    int sortingOrder() const override { return order; }
    float sortDepth() const override;
    void worldBounds(Vec3& min, Vec3& max) const override;

private:
    friend class LightSystem;

    struct Report {
        GameObject* object;
        bool enter;
    };
    /// Where the light stands and points, worked out once per look.
    struct Aim {
        Vec2 origin;
        Vec2 direction;
        float range2 = 0;
        float cosHalf = 1;
        bool allRound = false;
        bool covers(Vec2 point) const;
    };
    Aim aim() const;

    /// One look at the colliders in the world; sends the reports.
    void look(std::span<const ColliderOutline> colliders, PhysicsWorld& physics);
    bool seesCollider(const Collider2D& collider, const Aim& aim, PhysicsWorld& physics) const;
    bool seesPoint(Vec2 point, const Collider2D& collider, const Aim& aim, PhysicsWorld& physics) const;
    void forget();
    /// The glow's triangles for this frame into mesh_.
    void buildMesh(PhysicsWorld* physics);

    LightSystem* system_ = nullptr;
    PhysicsWorld* physics_ = nullptr;
    RenderSystem* renderer_ = nullptr;
    // Reserved at awake so that a look allocates nothing while few objects are in view.
    std::vector<GameObject*> seen_;
    std::vector<GameObject*> seenNow_;
    std::vector<Report> reports_;
    std::vector<float> reach_;
    std::vector<DrawVertex> mesh_;
};

} // namespace gloam
