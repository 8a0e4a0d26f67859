#pragma once
// Value types of the 2D physics: body types, world bounds, ray hits and collision reports.
#include "platform/core/math.h"

#include <optional>
#include <string_view>

namespace gloam {

class Collider2D;
class GameObject;
class Rigidbody2D;

enum class BodyType { Dynamic, Kinematic, Static };

/// "dynamic", "kinematic" or "static": the scene-file spelling.
std::string_view bodyTypeName(BodyType type);
std::optional<BodyType> parseBodyType(std::string_view name);

/// An axis-aligned box in world space. A 2D collider's bounds have no depth: z of the centre is
/// the object's world z and z of the size is 0.
struct Bounds {
    Vec3 center;
    Vec3 size;

    Vec3 extents() const { return size * 0.5f; }
    Vec3 min() const { return center - extents(); }
    Vec3 max() const { return center + extents(); }
};

/// The answer to one ray cast; false when nothing was hit.
struct RaycastHit2D {
    Collider2D* collider = nullptr;
    Vec2 point;
    /// Surface normal at the hit; minus the ray's direction when the ray started inside.
    Vec2 normal;
    /// World units from the origin; 0 when the ray started inside the collider.
    float distance = 0;
    /// distance / the cast's length.
    float fraction = 0;
    /// The collider's body, or nullptr for a collider without one.
    Rigidbody2D* rigidbody = nullptr;

    GameObject* gameObject() const;
    explicit operator bool() const { return collider != nullptr; }
};

/// A solid contact as one side sees it.
struct Collision2D {
    /// The other side's collider.
    Collider2D* collider = nullptr;
    /// This side's collider.
    Collider2D* otherCollider = nullptr;
    /// The other side's body (nullptr for a collider without one).
    Rigidbody2D* rigidbody = nullptr;
    /// The other side's object.
    GameObject* gameObject = nullptr;
    /// Unit normal at the contact, pointing from the other collider towards this one; zero when
    /// the contact had no points (an exit after the shapes parted).
    Vec2 normal;
    /// The other side's velocity minus this side's, at the contact.
    Vec2 relativeVelocity;
};

} // namespace gloam
