/*
 * Implements the rotation, matrix and easing arithmetic behind the transforms. Quaternions and
 * matrices both compose right to left: the right operand acts first. Mat4::trs builds a matrix
 * from translation, rotation and scale, and decompose takes one apart again. Degenerate input
 * mostly falls back to a plain value, such as the identity, instead of dividing by zero.
 */
#include "platform/core/math.h"

#include <cfloat>
#include <limits>

namespace gloam {

float Vec2::angle(Vec2 from, Vec2 to)
{
    float denominator = std::sqrt(from.sqrLength() * to.sqrLength());
    if (denominator < 1e-15f)
        return 0.0f;
    // Rounding can push the cosine slightly past 1, where acos would return NaN. For (1, 0) and
    // (0, 2) it is 0 / 2 = 0, giving 90 degrees.
    float c = std::clamp(dot(from, to) / denominator, -1.0f, 1.0f);
    return std::acos(c) * kRad2Deg;
}

Vec3 Vec3::moveTowards(Vec3 current, Vec3 target, float maxDelta)
{
    Vec3 d = target - current;
    float sq = d.sqrLength();
    // The zero test also protects the division below. A negative maxDelta never snaps to the
    // target and moves away from it.
    if (sq == 0.0f || (maxDelta >= 0 && sq <= maxDelta * maxDelta))
        return target;
    float dist = std::sqrt(sq);
    return current + d / dist * maxDelta;
}

Quat Quat::axisAngle(Vec3 axis, float degrees)
{
    Vec3 n = axis.normalized();
    // A quaternion stores half the angle: 90 degrees about z gives roughly (0, 0, 0.707, 0.707).
    float half = degrees * kDeg2Rad * 0.5f;
    float s = std::sin(half);
    return {n.x * s, n.y * s, n.z * s, std::cos(half)};
}

Quat Quat::euler(Vec3 d)
{
    Quat qx = axisAngle({1, 0, 0}, d.x);
    Quat qy = axisAngle({0, 1, 0}, d.y);
    Quat qz = axisAngle({0, 0, 1}, d.z);
    // The rightmost factor acts first, which yields the order z, x, y.
    return qy * qx * qz;
}

Quat Quat::operator*(const Quat& o) const
{
    return {w * o.x + x * o.w + y * o.z - z * o.y, w * o.y - x * o.z + y * o.w + z * o.x,
            w * o.z + x * o.y - y * o.x + z * o.w, w * o.w - x * o.x - y * o.y - z * o.z};
}

Vec3 Quat::rotate(Vec3 v) const
{
    // Shortcut for q * v * inverse(q), valid for unit quaternions only. Turning (1, 0, 0) by 90
    // degrees about z gives t = (0, 1.414, 0), then (1, 0, 0) + (0, 1, 0) + (-1, 0, 0) = (0, 1,
    // 0).
    Vec3 u{x, y, z};
    Vec3 t = Vec3::cross(u, v) * 2.0f;
    return v + t * w + Vec3::cross(u, t);
}

Quat Quat::normalized() const
{
    float l = std::sqrt(x * x + y * y + z * z + w * w);
    if (l < 1e-12f)
        return {};
    return {x / l, y / l, z / l, w / l};
}

Vec3 Quat::eulerAngles() const
{
    // Rotation matrix elements (row, column) of R = Ry * Rx * Rz.
    float m02 = 2 * (x * z + w * y);
    float m12 = 2 * (y * z - w * x);
    float m22 = 1 - 2 * (x * x + y * y);
    float m10 = 2 * (x * y + w * z);
    float m11 = 1 - 2 * (x * x + z * z);
    float m00 = 1 - 2 * (y * y + z * z);
    float m20 = 2 * (x * z - w * y);
    // In this order m12 is -sin(x). The clamp keeps rounding errors out of asin's undefined range.
    float sx = std::clamp(-m12, -1.0f, 1.0f);
    float ex = std::asin(sx);
    float ey, ez;
    // Both atan2 arguments carry the factor cos(x), which cancels as long as it is not close to
    // zero.
    if (std::fabs(sx) < 0.99999f) {
        ey = std::atan2(m02, m22);
        ez = std::atan2(m10, m11);
    } else {
        // With x near 90 or -90 degrees, y and z turn about the same axis and only their
        // combination is known. All of it goes to y: (90, 50, 20) comes back as (90, 30, 0).
        ey = std::atan2(-m20, m00);
        ez = 0;
    }
    return {wrapDegrees(ex * kRad2Deg), wrapDegrees(ey * kRad2Deg), wrapDegrees(ez * kRad2Deg)};
}

Mat4 Mat4::trs(Vec3 t, Quat q, Vec3 s)
{
    // Equals translation * rotation * scale: each of the first three columns is a rotated axis
    // times its scale. The bottom row stays as the identity left it.
    Mat4 r;
    float xx = q.x * q.x, yy = q.y * q.y, zz = q.z * q.z;
    float xy = q.x * q.y, xz = q.x * q.z, yz = q.y * q.z;
    float wx = q.w * q.x, wy = q.w * q.y, wz = q.w * q.z;
    r.m[0][0] = (1 - 2 * (yy + zz)) * s.x;
    r.m[0][1] = (2 * (xy + wz)) * s.x;
    r.m[0][2] = (2 * (xz - wy)) * s.x;
    r.m[1][0] = (2 * (xy - wz)) * s.y;
    r.m[1][1] = (1 - 2 * (xx + zz)) * s.y;
    r.m[1][2] = (2 * (yz + wx)) * s.y;
    r.m[2][0] = (2 * (xz + wy)) * s.z;
    r.m[2][1] = (2 * (yz - wx)) * s.z;
    r.m[2][2] = (1 - 2 * (xx + yy)) * s.z;
    r.m[3][0] = t.x;
    r.m[3][1] = t.y;
    r.m[3][2] = t.z;
    return r;
}

Mat4 Mat4::ortho(float l, float r, float b, float t, float n, float f)
{
    Mat4 o;
    o.m[0][0] = 2 / (r - l);
    o.m[1][1] = 2 / (t - b);
    // The sign flip makes the view look along -z: z = -n maps to -1 and z = -f to 1. Opposite
    // bounds must differ, or these divisions fail.
    o.m[2][2] = -2 / (f - n);
    o.m[3][0] = -(r + l) / (r - l);
    o.m[3][1] = -(t + b) / (t - b);
    o.m[3][2] = -(f + n) / (f - n);
    return o;
}

Mat4 Mat4::operator*(const Mat4& o) const
{
    // A separate result keeps both operands intact while they are still being read.
    Mat4 r;
    for (int c = 0; c < 4; ++c)
        for (int row = 0; row < 4; ++row) {
            float s = 0;
            for (int k = 0; k < 4; ++k)
                s += m[k][row] * o.m[c][k];
            r.m[c][row] = s;
        }
    return r;
}

Vec3 Mat4::transformPoint(Vec3 p) const
{
    // Takes w as 1 and does no perspective divide, so it suits affine matrices.
    return {m[0][0] * p.x + m[1][0] * p.y + m[2][0] * p.z + m[3][0],
            m[0][1] * p.x + m[1][1] * p.y + m[2][1] * p.z + m[3][1],
            m[0][2] * p.x + m[1][2] * p.y + m[2][2] * p.z + m[3][2]};
}

Vec3 Mat4::transformVector(Vec3 v) const
{
    // Leaves out the translation column but keeps scale, so the length may change.
    return {m[0][0] * v.x + m[1][0] * v.y + m[2][0] * v.z, m[0][1] * v.x + m[1][1] * v.y + m[2][1] * v.z,
            m[0][2] * v.x + m[1][2] * v.y + m[2][2] * v.z};
}

Mat4 Mat4::inverse() const
{
    // General inverse by cofactors; the matrices here are small in number, not in a hot loop.
    const float* a = &m[0][0];
    float inv[16];
    inv[0] = a[5] * a[10] * a[15] - a[5] * a[11] * a[14] - a[9] * a[6] * a[15] + a[9] * a[7] * a[14] +
             a[13] * a[6] * a[11] - a[13] * a[7] * a[10];
    inv[4] = -a[4] * a[10] * a[15] + a[4] * a[11] * a[14] + a[8] * a[6] * a[15] - a[8] * a[7] * a[14] -
             a[12] * a[6] * a[11] + a[12] * a[7] * a[10];
    inv[8] = a[4] * a[9] * a[15] - a[4] * a[11] * a[13] - a[8] * a[5] * a[15] + a[8] * a[7] * a[13] +
             a[12] * a[5] * a[11] - a[12] * a[7] * a[9];
    inv[12] = -a[4] * a[9] * a[14] + a[4] * a[10] * a[13] + a[8] * a[5] * a[14] - a[8] * a[6] * a[13] -
              a[12] * a[5] * a[10] + a[12] * a[6] * a[9];
    inv[1] = -a[1] * a[10] * a[15] + a[1] * a[11] * a[14] + a[9] * a[2] * a[15] - a[9] * a[3] * a[14] -
             a[13] * a[2] * a[11] + a[13] * a[3] * a[10];
    inv[5] = a[0] * a[10] * a[15] - a[0] * a[11] * a[14] - a[8] * a[2] * a[15] + a[8] * a[3] * a[14] +
             a[12] * a[2] * a[11] - a[12] * a[3] * a[10];
    inv[9] = -a[0] * a[9] * a[15] + a[0] * a[11] * a[13] + a[8] * a[1] * a[15] - a[8] * a[3] * a[13] -
             a[12] * a[1] * a[11] + a[12] * a[3] * a[9];
    inv[13] = a[0] * a[9] * a[14] - a[0] * a[10] * a[13] - a[8] * a[1] * a[14] + a[8] * a[2] * a[13] +
              a[12] * a[1] * a[10] - a[12] * a[2] * a[9];
    inv[2] = a[1] * a[6] * a[15] - a[1] * a[7] * a[14] - a[5] * a[2] * a[15] + a[5] * a[3] * a[14] +
             a[13] * a[2] * a[7] - a[13] * a[3] * a[6];
    inv[6] = -a[0] * a[6] * a[15] + a[0] * a[7] * a[14] + a[4] * a[2] * a[15] - a[4] * a[3] * a[14] -
             a[12] * a[2] * a[7] + a[12] * a[3] * a[6];
    inv[10] = a[0] * a[5] * a[15] - a[0] * a[7] * a[13] - a[4] * a[1] * a[15] + a[4] * a[3] * a[13] +
              a[12] * a[1] * a[7] - a[12] * a[3] * a[5];
    inv[14] = -a[0] * a[5] * a[14] + a[0] * a[6] * a[13] + a[4] * a[1] * a[14] - a[4] * a[2] * a[13] -
              a[12] * a[1] * a[6] + a[12] * a[2] * a[5];
    inv[3] = -a[1] * a[6] * a[11] + a[1] * a[7] * a[10] + a[5] * a[2] * a[11] - a[5] * a[3] * a[10] -
             a[9] * a[2] * a[7] + a[9] * a[3] * a[6];
    inv[7] = a[0] * a[6] * a[11] - a[0] * a[7] * a[10] - a[4] * a[2] * a[11] + a[4] * a[3] * a[10] +
             a[8] * a[2] * a[7] - a[8] * a[3] * a[6];
    inv[11] = -a[0] * a[5] * a[11] + a[0] * a[7] * a[9] + a[4] * a[1] * a[11] - a[4] * a[3] * a[9] -
              a[8] * a[1] * a[7] + a[8] * a[3] * a[5];
    inv[15] = a[0] * a[5] * a[10] - a[0] * a[6] * a[9] - a[4] * a[1] * a[10] + a[4] * a[2] * a[9] +
              a[8] * a[1] * a[6] - a[8] * a[2] * a[5];
    // Reuses the cofactors already computed, expanding along the first four elements.
    float det = a[0] * inv[0] + a[1] * inv[4] + a[2] * inv[8] + a[3] * inv[12];
    Mat4 r;
    // A matrix with almost no volume yields the identity. A uniform scale of 1e-7 has determinant
    // 1e-21 and already counts as singular; GameObject::setParent would then store the world
    // matrix as the local one.
    if (std::fabs(det) < 1e-20f)
        return r;
    float invDet = 1.0f / det;
    float* out = &r.m[0][0];
    for (int i = 0; i < 16; ++i)
        out[i] = inv[i] * invDet;
    return r;
}

void Mat4::decompose(Vec3& t, Quat& r, Vec3& s) const
{
    t = translation();
    Vec3 c0 = column(0), c1 = column(1), c2 = column(2);
    s = {c0.length(), c1.length(), c2.length()};
    // A negative triple product means a mirrored basis, which no rotation can express. The sign
    // always goes to x, so a scale of (1, -1, 1) comes back as (-1, 1, 1) with a half turn about
    // z.
    if (Vec3::dot(Vec3::cross(c0, c1), c2) < 0)
        s.x = -s.x;
    // Axes scaled to zero are left as zero columns, avoiding a division by zero.
    if (s.x != 0) c0 = c0 / s.x;
    if (s.y != 0) c1 = c1 / s.y;
    if (s.z != 0) c2 = c2 / s.z;
    // Rotation matrix (row, col) = (c_col.row) to quaternion.
    float m00 = c0.x, m11 = c1.y, m22 = c2.z;
    float trace = m00 + m11 + m22;
    // Each branch divides by four times a component chosen to be large, which keeps the quotients
    // accurate. The identity has trace 3, so k = 4 and w = 1; a half turn about z has trace -1 and
    // reaches the last branch with z = 1.
    if (trace > 0) {
        float k = std::sqrt(trace + 1.0f) * 2;
        r = {(c1.z - c2.y) / k, (c2.x - c0.z) / k, (c0.y - c1.x) / k, 0.25f * k};
    } else if (m00 > m11 && m00 > m22) {
        float k = std::sqrt(1.0f + m00 - m11 - m22) * 2;
        r = {0.25f * k, (c1.x + c0.y) / k, (c2.x + c0.z) / k, (c1.z - c2.y) / k};
    } else if (m11 > m22) {
        float k = std::sqrt(1.0f + m11 - m00 - m22) * 2;
        r = {(c1.x + c0.y) / k, 0.25f * k, (c2.y + c1.z) / k, (c2.x - c0.z) / k};
    } else {
        float k = std::sqrt(1.0f + m22 - m00 - m11) * 2;
        r = {(c2.x + c0.z) / k, (c2.y + c1.z) / k, 0.25f * k, (c0.y - c1.x) / k};
    }
    r = r.normalized();
}

bool approximately(float a, float b)
{
    // The floor of about 9.5e-7 governs values below roughly 1; beyond that the tolerance grows
    // with size, to 0.001 at 1000.
    return std::fabs(b - a) < std::max(1e-6f * std::max(std::fabs(a), std::fabs(b)), FLT_EPSILON * 8);
}

float moveTowards(float current, float target, float maxDelta)
{
    // Landing exactly on the target prevents overshoot: from 3 towards 10 in steps of 4 gives 7,
    // then 10.
    if (std::fabs(target - current) <= maxDelta)
        return target;
    return current + (target > current ? maxDelta : -maxDelta);
}

float wrapDegrees(float degrees)
{
    // fmod keeps the sign of its input, so -90 stays -90 here and becomes 270 below.
    float r = std::fmod(degrees, 360.0f);
    if (r < 0)
        r += 360.0f;
    // A tiny negative angle plus 360 can round to exactly 360, which lies outside the range.
    if (r >= 360.0f)
        r -= 360.0f;
    return r;
}

static float smoothDampAxis(float current, float target, float& velocity, float smoothTime, float dt, float maxSpeed)
{
    // Keeps omega finite when the smoothing time is zero or negative.
    smoothTime = std::max(0.0001f, smoothTime);
    float omega = 2.0f / smoothTime;
    float x = omega * dt;
    // Polynomial approximation of exp(-x), the decay over this step.
    float e = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    float change = current - target;
    float original = target;
    float maxChange = maxSpeed * smoothTime;
    change = std::clamp(change, -maxChange, maxChange);
    // The goal moves along with the clamped distance. From 10 to 0 with maxSpeed 2 and smoothTime
    // 0.5, change is cut to 1 and the goal for this step is 9.
    target = current - change;
    float temp = (velocity + omega * change) * dt;
    velocity = (velocity - omega * temp) * e;
    float out = target + (change + temp) * e;
    // True when the result has reached or passed the real target from either side. It then stops
    // there with zero velocity, and dt is tested so that a zero step does not divide.
    if ((original - current > 0.0f) == (out > original)) {
        out = original;
        velocity = dt > 0 ? (out - original) / dt : 0.0f;
    }
    return out;
}

Vec3 smoothDamp(Vec3 current, Vec3 target, Vec3& velocity, float smoothTime, float deltaTime, float maxSpeed)
{
    // The axes are independent, so maxSpeed limits each one and not the length of the combined
    // motion.
    return {smoothDampAxis(current.x, target.x, velocity.x, smoothTime, deltaTime, maxSpeed),
            smoothDampAxis(current.y, target.y, velocity.y, smoothTime, deltaTime, maxSpeed),
            smoothDampAxis(current.z, target.z, velocity.z, smoothTime, deltaTime, maxSpeed)};
}

// Relies on the default rounding mode, in which 2.5 gives 2 and 3.5 gives 4.
float roundHalfEven(float v) { return std::nearbyint(v); }

} // namespace gloam
