/*
 * Holds a box size clamped to 0 or more and turns it into a world shape from the object's
 * transform.
 */
#include "platform/physics/box_collider2d.h"

#include "platform/core/transform.h"

#include <algorithm>
#include <cmath>

namespace gloam {

void BoxCollider2D::setSize(Vec2 size)
{
    size_ = {std::max(size.x, 0.0f), std::max(size.y, 0.0f)};
    shapeChanged();
}

WorldShape BoxCollider2D::worldShape() const
{
    const Transform& t = transform();
    Vec3 scale = t.lossyScale();
    WorldShape ws;
    ws.center = t.transformPoint(Vec3(offset())).xy();
    ws.angle = t.rotation().eulerAngles().z * kDeg2Rad;
    // Absolute scale keeps mirrored boxes positive: size 2 at scale -3 gives 2 * 3 * 0.5 = 3.
    ws.halfSize = {size_.x * std::fabs(scale.x) * 0.5f, size_.y * std::fabs(scale.y) * 0.5f};
    return ws;
}

} // namespace gloam
