/*
 * Evaluates a keyed curve by finding the two keys around a time and blending their values and
 * tangents. The search relies on the constructor having sorted the keys.
 */
#include "platform/core/curve.h"

#include <algorithm>

namespace gloam {

Curve::Curve(std::vector<CurveKey> keys) : keys_(std::move(keys))
{
    std::sort(keys_.begin(), keys_.end(), [](const CurveKey& a, const CurveKey& b) { return a.time < b.time; });
}

float Curve::evaluate(float t) const
{
    if (keys_.empty())
        return 0;
    if (t <= keys_.front().time)
        return keys_.front().value;
    if (t >= keys_.back().time)
        return keys_.back().value;
    std::size_t i = 1;
    while (i < keys_.size() && keys_[i].time < t)
        ++i;
    const CurveKey& a = keys_[i - 1];
    const CurveKey& b = keys_[i];
    float dt = b.time - a.time;
    if (dt <= 0)
        return b.value;
    float s = (t - a.time) / dt;
    // With flat keys (0, 0) and (2, 10), t = 0.5 gives s = 0.25, h01 = 0.15625 and the result
    // 1.5625.
    float s2 = s * s, s3 = s2 * s;
    float h00 = 2 * s3 - 3 * s2 + 1, h10 = s3 - 2 * s2 + s, h01 = -2 * s3 + 3 * s2, h11 = s3 - s2;
    return h00 * a.value + h10 * dt * a.outTangent + h01 * b.value + h11 * dt * b.inTangent;
}

} // namespace gloam
