/*
 * Packs up to 32 layers into one integer so that sets combine with bit operations.
 */
#pragma once
#include <cstdint>

namespace gloam {

/// A set of physics layers: bit n is layer n.
struct LayerMask {
    std::uint32_t bits = 0;
    constexpr LayerMask() = default;
    constexpr explicit LayerMask(std::uint32_t b) : bits(b) {}
    // The range test comes first because shifting by a negative count or by 32 is undefined.
    constexpr bool contains(int layer) const { return layer >= 0 && layer < 32 && (bits >> layer) & 1u; }
    // Needs 0 to 31; layer 3 gives 8.
    static constexpr LayerMask of(int layer) { return LayerMask(1u << layer); }
    constexpr LayerMask operator|(LayerMask o) const { return LayerMask(bits | o.bits); }
    constexpr LayerMask without(LayerMask o) const { return LayerMask(bits & ~o.bits); }
    constexpr bool operator==(const LayerMask&) const = default;
};

} // namespace gloam
