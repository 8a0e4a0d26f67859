#pragma once
// The 2D physics as the game sees it: bodies, box and circle colliders, the world with its
// queries and layer switch, and the value types they report with. Box2D stays behind these.
#include "platform/data/field_traits.h"
#include "platform/physics/box_collider2d.h"
#include "platform/physics/circle_collider2d.h"
#include "platform/physics/collider2d.h"
#include "platform/physics/physics_types.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigidbody2d.h"

namespace gloam {

/// A body type in a scene file: "dynamic", "kinematic" or "static".
template <>
struct FieldTraits<BodyType> {
    static bool read(const nlohmann::ordered_json& j, BodyType& out, LoadContext& ctx);
};

} // namespace gloam
