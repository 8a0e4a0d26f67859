/*
 * Converts body types to and from their scene-file names and leads from a ray hit to the object it
 * struck.
 */
#include "platform/physics/physics_types.h"

#include "platform/physics/collider2d.h"

namespace gloam {

std::string_view bodyTypeName(BodyType type)
{
    switch (type) {
    case BodyType::Dynamic: return "dynamic";
    case BodyType::Kinematic: return "kinematic";
    case BodyType::Static: return "static";
    }
    return "dynamic";
}

std::optional<BodyType> parseBodyType(std::string_view name)
{
    // Compares with bodyTypeName, so both directions share one spelling; case matters, and a new
    // type must be added to this list too.
    for (BodyType t : {BodyType::Dynamic, BodyType::Kinematic, BodyType::Static})
        if (bodyTypeName(t) == name)
            return t;
    return std::nullopt;
}

GameObject* RaycastHit2D::gameObject() const { return collider ? &collider->gameObject() : nullptr; }

} // namespace gloam
