/*
 * Describes the loadable fields of Light2D to the component registry, with range checks on most of
 * the numeric ones. A checked value is read into a local and reaches the light only after it
 * passes, so a rejected one leaves the member as it was.
 */
#include "platform/data/schema.h"
#include "platform/light/light2d.h"
#include "platform/register.h"

#include <string>

namespace gloam {
namespace {

/// A number read into member that must lie in [low, high] (above low when lowOpen).
template <class M>
std::function<bool(Light2D&, const Json&, LoadContext&)> within(M Light2D::*member, M low, M high, bool lowOpen)
{
    return [=](Light2D& light, const Json& j, LoadContext& ctx) {
        M value{};
        if (!FieldTraits<M>::read(j, value, ctx))
            return false;
        // NaN fails these comparisons and is rejected too. For range, open at 0, a value of 0 is
        // refused and 1000 accepted.
        bool ok = (lowOpen ? value > low : value >= low) && value <= high;
        if (!ok)
            return ctx.error("expected a number " + std::string(lowOpen ? "above " : "from ") + describeJson(Json(low)) +
                             (lowOpen ? " up to " : " to ") + describeJson(Json(high)) + ", got " + describeJson(j));
        light.*member = value;
        return true;
    };
}

} // namespace

void registerLightComponents(ComponentRegistry& registry)
{
    // The limits of rays match the clamp in Light2D::buildMesh, which also divides by half the
    // cone angle, hence coneAngle above 0.
    registry.add(Schema<Light2D>("Light2D")
                     .field("coneAngle", within(&Light2D::coneAngle, 0.0f, 360.0f, true))
                     .field("range", within(&Light2D::range, 0.0f, 1000.0f, true))
                     .field("color", &Light2D::color)
                     .field("intensity", within(&Light2D::intensity, 0.0f, 10.0f, false))
                     .field("casterLayers", &Light2D::casterLayers)
                     .field("occluderLayers", &Light2D::occluderLayers)
                     .field("rays", within(&Light2D::rays, 2, 256, false))
                     .field("sortingOrder", &Light2D::order));
}

} // namespace gloam
