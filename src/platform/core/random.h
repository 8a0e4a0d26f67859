#pragma once
// Seedable random numbers (xoshiro128**), one generator per engine so that runs repeat.
#include <cstdint>

namespace gloam {

class Random {
public:
    explicit Random(std::uint64_t seed = 0x9e3779b97f4a7c15ull) { setSeed(seed); }
    void setSeed(std::uint64_t seed);
    std::uint32_t next();
    /// Uniform in the closed range [min, max].
    float range(float min, float max);
    /// Uniform integer in [min, maxExclusive); min when the range is empty.
    int range(int min, int maxExclusive);
    /// Uniform in [0, 1].
    float value() { return range(0.0f, 1.0f); }

private:
    std::uint32_t s_[4];
};

} // namespace gloam
