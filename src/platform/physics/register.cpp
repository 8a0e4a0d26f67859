/*
 * Builds the scene-file schemas of the rigid body and the two colliders. Each field has a reader
 * that parses the JSON into a local, checks it where a limit applies and then calls the
 * component's setter. A failed read or check returns before the setter runs, so the component
 * keeps its earlier value.
 */
#include "platform/data/schema.h"
#include "platform/physics/physics.h"
#include "platform/register.h"

#include <cmath>
#include <string>
#include <type_traits>

namespace gloam {
namespace {

template <class T>
using Reader = std::function<bool(T&, const Json&, LoadContext&)>;

/// A field stored through the component's setter, so that a value set later at run time and one
/// read from a file take the same path.
template <class T, class C, class V>
Reader<T> through(void (C::*set)(V))
{
    // T is the component being registered and C the class that declares the setter. For
    // &BoxCollider2D::setOffset, C is deduced as Collider2D while T is BoxCollider2D, which is why
    // callers spell T out.
    static_assert(std::is_base_of_v<C, T>);
    return [set](T& c, const Json& j, LoadContext& ctx) {
        // decay_t drops const and reference from the setter's parameter type, leaving a plain
        // value to read into.
        std::decay_t<V> value{};
        if (!FieldTraits<std::decay_t<V>>::read(j, value, ctx))
            return false;
        (c.*set)(value);
        return true;
    };
}

/// A number that must stay at or above a limit (strictly above when strict).
template <class T, class C>
Reader<T> bounded(void (C::*set)(float), float limit, bool strict, const char* what)
{
    static_assert(std::is_base_of_v<C, T>);
    return [=](T& c, const Json& j, LoadContext& ctx) {
        float value = 0;
        if (!FieldTraits<float>::read(j, value, ctx))
            return false;
        // The negated comparisons also reject NaN, which compares false with everything. With
        // limit 0, a mass of 0 fails the strict test, while a friction of 0 passes.
        if (strict ? !(value > limit) : !(value >= limit))
            return ctx.error(std::string(what) + (strict ? " must be above " : " must not be below ") +
                             describeJson(Json(limit)) + ", got " + describeJson(j));
        (c.*set)(value);
        return true;
    };
}

Reader<BoxCollider2D> boxSize()
{
    return [](BoxCollider2D& c, const Json& j, LoadContext& ctx) {
        Vec2 size;
        if (!FieldTraits<Vec2>::read(j, size, ctx))
            return false;
        // Tested before setSize, which would quietly clamp: (-1, 2) is reported here instead of
        // becoming a box of size (0, 2).
        if (size.x < 0 || size.y < 0)
            return ctx.error("a box size must not be negative, got " + describeJson(j));
        c.setSize(size);
        return true;
    };
}

template <class T>
Schema<T>& colliderFields(Schema<T>& schema)
{
    // Adds the fields both colliders share and hands the schema back, so the caller can chain its
    // own field.
    return schema.field("isTrigger", through<T>(&T::setIsTrigger))
        .field("offset", through<T>(&T::setOffset))
        .field("friction", bounded<T>(&T::setFriction, 0, false, "friction"))
        .field("bounciness", bounded<T>(&T::setBounciness, 0, false, "bounciness"));
}

} // namespace

bool FieldTraits<BodyType>::read(const nlohmann::ordered_json& j, BodyType& out, LoadContext& ctx)
{
    // The type is tested first because get<std::string> throws on a JSON value that is not a
    // string.
    if (!j.is_string())
        return ctx.error("expected a body type (\"dynamic\", \"kinematic\" or \"static\"), got " + describeJson(j));
    std::optional<BodyType> type = parseBodyType(j.get<std::string>());
    if (!type)
        return ctx.error("unknown body type " + describeJson(j) + " (expected \"dynamic\", \"kinematic\" or \"static\")");
    out = *type;
    return true;
}

void registerPhysicsComponents(ComponentRegistry& registry)
{
    // Gravity scale and the velocities have no limit and may be negative; drags may be 0, but mass
    // must be above it.
    registry.add(Schema<Rigidbody2D>("Rigidbody2D")
                     .field("bodyType", through<Rigidbody2D>(&Rigidbody2D::setBodyType))
                     .field("mass", bounded<Rigidbody2D>(&Rigidbody2D::setMass, 0, true, "mass"))
                     .field("gravityScale", through<Rigidbody2D>(&Rigidbody2D::setGravityScale))
                     .field("linearDrag", bounded<Rigidbody2D>(&Rigidbody2D::setLinearDrag, 0, false, "linearDrag"))
                     .field("angularDrag", bounded<Rigidbody2D>(&Rigidbody2D::setAngularDrag, 0, false, "angularDrag"))
                     .field("fixedRotation", through<Rigidbody2D>(&Rigidbody2D::setFixedRotation))
                     .field("velocity", through<Rigidbody2D>(&Rigidbody2D::setVelocity))
                     .field("angularVelocity", through<Rigidbody2D>(&Rigidbody2D::setAngularVelocity)));

    // Named variables are needed here, since colliderFields takes a non-const reference, which
    // cannot bind to a temporary.
    Schema<BoxCollider2D> box("BoxCollider2D");
    colliderFields(box).field("size", boxSize());
    registry.add(box);

    Schema<CircleCollider2D> circle("CircleCollider2D");
    colliderFields(circle).field("radius", bounded<CircleCollider2D>(&CircleCollider2D::setRadius, 0, false, "radius"));
    registry.add(circle);
}

} // namespace gloam
