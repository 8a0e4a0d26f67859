/*
 * Spreads one 64-bit seed over 128 bits of state, then steps that state with xors, shifts and
 * rotations; the range overloads map a raw 32-bit draw onto an interval. Each draw advances the
 * shared state, so equal seeds repeat a run only if the draws also come in the same order.
 */
#include "platform/core/random.h"

namespace gloam {
namespace {
std::uint32_t rotl(std::uint32_t x, int k) { return (x << k) | (x >> (32 - k)); }
std::uint64_t splitmix(std::uint64_t& x)
{
    std::uint64_t z = (x += 0x9e3779b97f4a7c15ull);
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
    return z ^ (z >> 31);
}
} // namespace

void Random::setSeed(std::uint64_t seed)
{
    // splitmix advances seed by reference, so the second call continues the sequence and b is not
    // a copy of a.
    std::uint64_t a = splitmix(seed), b = splitmix(seed);
    s_[0] = static_cast<std::uint32_t>(a);
    s_[1] = static_cast<std::uint32_t>(a >> 32);
    s_[2] = static_cast<std::uint32_t>(b);
    s_[3] = static_cast<std::uint32_t>(b >> 32);
}

std::uint32_t Random::next()
{
    std::uint32_t result = rotl(s_[1] * 5, 7) * 9;
    std::uint32_t t = s_[1] << 9;
    s_[2] ^= s_[0];
    s_[3] ^= s_[1];
    s_[1] ^= s_[2];
    s_[0] ^= s_[3];
    s_[2] ^= t;
    s_[3] = rotl(s_[3], 11);
    return result;
}

float Random::range(float min, float max)
{
    // 24 random bits over [0, 2^24 - 1] so that both ends can come up.
    float unit = static_cast<float>(next() >> 8) / static_cast<float>((1u << 24) - 1);
    return min + (max - min) * unit;
}

int Random::range(int min, int maxExclusive)
{
    // Nothing is drawn for an empty range, and the modulo below never sees a zero span.
    if (maxExclusive <= min)
        return min;
    std::uint32_t span = static_cast<std::uint32_t>(maxExclusive - min);
    // For range(3, 7) the span is 4; a draw of 10 leaves 2 and gives 5.
    return min + static_cast<int>(next() % span);
}

} // namespace gloam
