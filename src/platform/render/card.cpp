/*
 * Flattens an object's world matrix into an upright-facing card in the xy plane and finds the
 * world box such a card covers. Only roll, size, mirroring and position survive the flattening.
 */
#include "platform/render/card.h"

#include <algorithm>

namespace gloam {

Mat4 cardModel(const Mat4& world, Vec2 size, bool flipX)
{
    Vec3 t, s;
    Quat r;
    world.decompose(t, r, s);
    Vec3 up = r.rotate({0, 1, 0});
    Vec3 right = r.rotate({1, 0, 0});
    Vec3 forward = r.rotate({0, 0, 1});
    float roll = std::atan2(-up.x, up.y);
    // An up axis pointing along z has no direction in the plane, so its roll would be noise.
    if (Vec2{up.x, up.y}.sqrLength() < 1e-6f)
        roll = 0;
    Vec2 across{std::cos(roll), std::sin(roll)};
    float facing = Vec2::dot({forward.x, forward.y}, across);
    // Within about 6 degrees of yaw 0 or 180, forward has too little sideways part to trust its
    // sign, so the right axis decides.
    bool mirrored = std::fabs(facing) > 0.1f ? facing < 0 : Vec2::dot({right.x, right.y}, across) < 0;
    if (s.x < 0)
        mirrored = !mirrored;
    if (flipX)
        mirrored = !mirrored;
    // A negative width does the mirroring, and each negative x scale or flipX toggles it, so two
    // of them cancel out. The sign of the y scale is dropped.
    float w = std::fabs(s.x) * size.x * (mirrored ? -1.0f : 1.0f);
    float h = std::fabs(s.y) * size.y;
    Mat4 m;
    m.m[0][0] = across.x * w;
    m.m[0][1] = across.y * w;
    m.m[1][0] = -across.y * h;
    m.m[1][1] = across.x * h;
    m.m[3][0] = t.x;
    m.m[3][1] = t.y;
    m.m[3][2] = t.z;
    return m;
}

void cardBounds(const Mat4& model, Vec2 lo, Vec2 hi, Vec3& min, Vec3& max)
{
    min = {INFINITY, INFINITY, model.m[3][2]};
    max = {-INFINITY, -INFINITY, model.m[3][2]};
    // A rolled card can have its extremes at any corner, so all four are tried.
    for (int i = 0; i < 4; ++i) {
        Vec3 p = model.transformPoint({(i & 1) ? hi.x : lo.x, (i & 2) ? hi.y : lo.y, 0});
        min.x = std::min(min.x, p.x);
        min.y = std::min(min.y, p.y);
        max.x = std::max(max.x, p.x);
        max.y = std::max(max.y, p.y);
    }
}

void cardBounds(const Mat4& model, Vec3& min, Vec3& max) { cardBounds(model, {-0.5f, -0.5f}, {0.5f, 0.5f}, min, max); }

} // namespace gloam
