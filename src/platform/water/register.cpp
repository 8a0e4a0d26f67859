/*
 * Describes the water components to the registry: the fields they take and, for some, the range a
 * value must lie in. The reader factories return closures that parse a value, refuse one out of
 * range with an error, and store it only after it has passed, so a rejected value leaves the
 * component unchanged.
 */
#include "platform/data/schema.h"
#include "platform/register.h"
#include "platform/water/buoyancy.h"
#include "platform/water/water_surface.h"

#include <string>

namespace gloam {
namespace {

using Reader = std::function<bool(WaterSurface&, const Json&, LoadContext&)>;

/// A number in [low, high], stored through the surface's setter.
Reader within(void (WaterSurface::*set)(float), float low, float high)
{
    // The setter and bounds are captured by value, as the reader runs after this function has
    // returned. The setters clamp silently, so the test here is what reports a bad number.
    return [=](WaterSurface& water, const Json& j, LoadContext& ctx) {
        float value = 0;
        if (!FieldTraits<float>::read(j, value, ctx))
            return false;
        // Negated so that NaN, which fails both comparisons, is refused too.
        if (!(value >= low && value <= high))
            return ctx.error("expected a number from " + describeJson(Json(low)) + " to " + describeJson(Json(high)) +
                             ", got " + describeJson(j));
        (water.*set)(value);
        return true;
    };
}

// Writes straight to a public member, for fields without a setter. Zero is accepted and there is
// no upper bound.
template <class T>
std::function<bool(T&, const Json&, LoadContext&)> notNegative(float T::*member)
{
    return [=](T& water, const Json& j, LoadContext& ctx) {
        float value = 0;
        if (!FieldTraits<float>::read(j, value, ctx))
            return false;
        if (!(value >= 0))
            return ctx.error("must not be below 0, got " + describeJson(j));
        water.*member = value;
        return true;
    };
}

Reader boxSize()
{
    return [](WaterSurface& water, const Json& j, LoadContext& ctx) {
        Vec2 size;
        if (!FieldTraits<Vec2>::read(j, size, ctx))
            return false;
        // One bad side refuses the whole size, so {4, -1} changes nothing.
        if (!(size.x >= 0 && size.y >= 0))
            return ctx.error("a water size must not be negative, got " + describeJson(j));
        water.size = size;
        return true;
    };
}

} // namespace

void registerWaterComponents(ComponentRegistry& registry)
{
    // These limits match the clamps in the setters; a wider one here would accept numbers that the
    // setter then changes.
    registry.add(Schema<WaterSurface>("WaterSurface")
                     .field("damping", within(&WaterSurface::setDamping, 0, 1))
                     .field("springConstant", within(&WaterSurface::setSpringConstant, 0, 1))
                     .field("spread", within(&WaterSurface::setSpread, 0, WaterSurface::kMaxSpread))
                     .field("size", boxSize())
                     .field("splashScale", &WaterSurface::splashScale)
                     .field("splashWidth", notNegative(&WaterSurface::splashWidth))
                     .field("color", &WaterSurface::color)
                     .field("surfaceColor", &WaterSurface::surfaceColor)
                     .field("lineWidth", notNegative(&WaterSurface::lineWidth))
                     .field("sortingOrder", &WaterSurface::order));
    registry.add(Schema<WaterBuoyancy>("WaterBuoyancy")
                     .field("density", notNegative(&WaterBuoyancy::density))
                     .field("drag", notNegative(&WaterBuoyancy::drag)));
}

} // namespace gloam
