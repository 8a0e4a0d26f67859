#pragma once
// Base of the 2D colliders. A collider belongs to the nearest active, enabled Rigidbody2D on its
// own object or an ancestor and moves with that body; with none it is static and follows its own
// transform. Its layer is its object's layer.
//
// World shape: the offset goes through the object's full world matrix, sizes are scaled by the
// absolute world (lossy) scale, and the rotation is the world rotation about z.
//
// Enabling puts it into the world; disabling it, deactivating or destroying its object takes it
// out. Leaving the world while overlapping or touching something ends those contacts with exit
// reports (trigger and collision), delivered at the next report point (after the frame tick, the
// late tick, before drawing or after the next step), so nothing stays "inside" after a collider
// is switched off. Colliders taken out by a scene unload send nothing.
#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/physics/physics_types.h"

#include <array>
#include <cstdint>

class b2Body;
class b2Fixture;

namespace gloam {

namespace physics_detail {
class WorldCore;
}

/// A collider's shape in world space.
struct WorldShape {
    Vec2 center;
    /// Radians about z.
    float angle = 0;
    /// Box half size (boxes).
    Vec2 halfSize;
    /// Circles.
    float radius = 0;
    bool circle = false;
};

class Collider2D : public Component {
public:
    bool isTrigger() const { return isTrigger_; }
    void setIsTrigger(bool trigger);
    /// Centre of the shape in the object's local space.
    Vec2 offset() const { return offset_; }
    void setOffset(Vec2 offset);
    float friction() const { return friction_; }
    void setFriction(float friction);
    float bounciness() const { return bounciness_; }
    void setBounciness(float bounciness);

    /// World axis-aligned bounds of the shape where the transform is now.
    Bounds bounds() const;
    /// The body this collider moves with, or nullptr (static, or not in a world).
    Rigidbody2D* attachedRigidbody() const { return attached_; }
    int layer() const;

    virtual WorldShape worldShape() const = 0;

    void onEnable() override;
    void onDisable() override;
    void onDestroy() override;

protected:
    /// The shape's size changed: the world refits the fixture.
    void shapeChanged();

private:
    friend class physics_detail::WorldCore;

    bool isTrigger_ = false;
    Vec2 offset_;
    float friction_ = 0.4f;
    float bounciness_ = 0;

    physics_detail::WorldCore* world_ = nullptr;
    b2Fixture* fixture_ = nullptr;
    /// The static body of a collider without a Rigidbody2D.
    b2Body* ownBody_ = nullptr;
    Rigidbody2D* attached_ = nullptr;
    /// Order of entry into the world; orders reports and breaks ties in queries.
    std::uint32_t id_ = 0;
    std::uint32_t slot_ = 0;
    int layer_ = 0;
    /// Shape placement in its body's frame, as last given to Box2D.
    Vec2 fitCenter_;
    float fitAngle_ = 0;
    Vec2 fitHalf_;
    float fitRadius_ = 0;
    /// What the fit was made from: the x and y columns of the world matrix, the world turn about
    /// z and the lossy scale. Unchanged, a collider on its body's own object moved with the body.
    std::array<float, 7> fitBasis_{};
};

} // namespace gloam
