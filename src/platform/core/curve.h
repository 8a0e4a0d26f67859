#pragma once
// A float curve of keys joined by cubic Hermite segments (tangents per key; 0 = flat).
#include <vector>

namespace gloam {

struct CurveKey {
    float time = 0;
    float value = 0;
    float inTangent = 0;
    float outTangent = 0;
};

class Curve {
public:
    Curve() = default;
    explicit Curve(std::vector<CurveKey> keys);
    /// Clamped to the first and last key outside their range.
    float evaluate(float time) const;
    const std::vector<CurveKey>& keys() const { return keys_; }

private:
    std::vector<CurveKey> keys_;
};

} // namespace gloam
