/*
 * Holds a radius clamped to 0 or more and turns it into a world shape from the object's transform.
 */
#include "platform/physics/circle_collider2d.h"

#include "platform/core/transform.h"

#include <algorithm>
#include <cmath>

namespace gloam {

void CircleCollider2D::setRadius(float radius)
{
    radius_ = std::max(radius, 0.0f);
    shapeChanged();
}

WorldShape CircleCollider2D::worldShape() const
{
    const Transform& t = transform();
    Vec3 scale = t.lossyScale();
    WorldShape ws;
    ws.center = t.transformPoint(Vec3(offset())).xy();
    ws.angle = t.rotation().eulerAngles().z * kDeg2Rad;
    // The shape stays a circle under uneven scale: radius 0.5 at scale (2, -3) gives 1.5.
    ws.radius = radius_ * std::max(std::fabs(scale.x), std::fabs(scale.y));
    ws.circle = true;
    return ws;
}

} // namespace gloam
