// The single-precision sines, cosines, tangents, arcs and exponential of the whole program,
// computed here rather than taken from the C library. The desktop's C library and the browser's
// round some of these differently in the last bit (and the desktop's differs again between CPUs
// with and without fused multiply-adds), and a last bit, carried through thousands of physics
// steps, is a box a hair to the left: the same replay must end in the same place on every build.
//
// They are defined under the C library's own names, so every call reaches them: the game's,
// and the physics library's (which the desktop links as a shared library: a program's own
// definition of a C library function is the one its shared libraries call).
//
// Each works in double precision, with plain IEEE operations in a fixed order (no fused
// multiply-adds: the build turns contraction off), and rounds once to float at the end: the
// result is the correctly rounded one except where the true value lies within about 1e-16 of a
// halfway point, and it is the same wherever it runs.
#include "platform/core/float_math.h"

#include <cstdint>
#include <cstring>
#include <limits>

// No <cmath> here: it declares the C functions this file defines, and the two builds' headers
// declare them with different exception specifications. The compilers' own built-ins serve.

namespace gloam::float_math {
namespace {

// pi/2 in three parts; the first two have 33 significant bits, so k times each is exact for
// the multiples of pi/2 that any angle of the game reaches (|k| below 2^20).
constexpr double kPiOver2A = 0x1.921fb544p+0;
constexpr double kPiOver2B = 0x1.0b4611a6p-34;
constexpr double kPiOver2C = 0x1.3198a2e037073p-69;
constexpr double kTwoOverPi = 0x1.45f306dc9c883p-1;
// pi/2 and pi as the nearest double and what is left over.
constexpr double kPiOver2 = 0x1.921fb54442d18p+0;
constexpr double kPiOver2Low = 0x1.1a62633145c07p-54;
constexpr double kPi = 0x1.921fb54442d18p+1;
constexpr double kPiLow = 0x1.1a62633145c07p-53;
constexpr double kPiOver4 = 0x1.921fb54442d18p-1;
constexpr double kThreePiOver4 = 0x1.2d97c7f3321d2p+1;
// ln 2 in two parts, the first with 32 significant bits (k times it is exact).
constexpr double kLn2A = 0x1.62e42ffp-1;
constexpr double kLn2B = -0x1.718432a1b0e26p-35;
constexpr double kOneOverLn2 = 0x1.71547652b82fep+0;

/// atan(k / 8) for k = 0..8.
constexpr double kAtanEighths[9] = {
    0.0,
    0x1.fd5ba9aac2f6ep-4,
    0x1.f5b75f92c80ddp-3,
    0x1.6f61941e4def1p-2,
    0x1.dac670561bb4fp-2,
    0x1.1e00babdefeb4p-1,
    0x1.4978fa3269ee1p-1,
    0x1.700a7c5784634p-1,
    0x1.921fb54442d18p-1,
};

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

/// Round to the nearest whole number, halves away from zero; exact, with no library call.
double nearestWhole(double v)
{
    const double t = static_cast<double>(static_cast<std::int64_t>(v + (v < 0 ? -0.5 : 0.5)));
    return t;
}

/// x = k * pi/2 + r with |r| <= pi/4 (a little over at the edges); returns k mod 4.
int reduce(double x, double& r)
{
    // An angle of more than a billion radians is first brought near zero (exactly, by whole
    // turns of the double nearest 2 pi).
    if (__builtin_fabs(x) > 0x1p30)
        x = __builtin_fmod(x, 2.0 * kPi);
    const double k = nearestWhole(x * kTwoOverPi);
    r = ((x - k * kPiOver2A) - k * kPiOver2B) - k * kPiOver2C;
    return static_cast<int>(static_cast<std::int64_t>(k) & 3);
}

/// sin r on |r| <= pi/4: the series to r^15 (the next term is below 5e-17).
double sinNear(double r)
{
    const double z = r * r;
    const double p = -1.0 / 6.0 + z * (1.0 / 120.0 + z * (-1.0 / 5040.0 + z * (1.0 / 362880.0 +
                     z * (-1.0 / 39916800.0 + z * (1.0 / 6227020800.0 + z * (-1.0 / 1307674368000.0 +
                     z * (1.0 / 355687428096000.0)))))));
    return r + r * z * p;
}

/// cos r on |r| <= pi/4: the series to r^16.
double cosNear(double r)
{
    const double z = r * r;
    const double p = 1.0 / 24.0 + z * (-1.0 / 720.0 + z * (1.0 / 40320.0 + z * (-1.0 / 3628800.0 +
                     z * (1.0 / 479001600.0 + z * (-1.0 / 87178291200.0 + z * (1.0 / 20922789888000.0))))));
    return 1.0 - 0.5 * z + z * z * p;
}

/// atan t for t >= 0.
double atanPositive(double t)
{
    const bool inverted = t > 1.0;
    if (inverted)
        t = 1.0 / t;
    // Beside the nearest eighth c: atan t = atan c + atan((t - c) / (1 + t c)), |u| <= 1/16.
    const double k = nearestWhole(t * 8.0);
    const double c = k * 0.125;
    const double u = (t - c) / (1.0 + t * c);
    const double z = u * u;
    const double series = u - u * z * (1.0 / 3.0 - z * (1.0 / 5.0 - z * (1.0 / 7.0 - z * (1.0 / 9.0 -
                          z * (1.0 / 11.0 - z * (1.0 / 13.0 - z * (1.0 / 15.0)))))));
    const double a = kAtanEighths[static_cast<int>(k)] + series;
    return inverted ? (kPiOver2 - a) + kPiOver2Low : a;
}

} // namespace

double sin(double x)
{
    if (!__builtin_isfinite(x))
        return kNaN;
    if (x == 0)
        return x; // keeps the sign of a minus zero
    double r = 0;
    switch (reduce(x, r)) {
    case 0: return sinNear(r);
    case 1: return cosNear(r);
    case 2: return -sinNear(r);
    default: return -cosNear(r);
    }
}

double cos(double x)
{
    if (!__builtin_isfinite(x))
        return kNaN;
    double r = 0;
    switch (reduce(x, r)) {
    case 0: return cosNear(r);
    case 1: return -sinNear(r);
    case 2: return -cosNear(r);
    default: return sinNear(r);
    }
}

double tan(double x)
{
    if (!__builtin_isfinite(x))
        return kNaN;
    if (x == 0)
        return x;
    double r = 0;
    const int quarter = reduce(x, r);
    const double s = sinNear(r), c = cosNear(r);
    return (quarter & 1) ? -c / s : s / c;
}

double atan2(double y, double x)
{
    if (__builtin_isnan(x) || __builtin_isnan(y))
        return kNaN;
    const double sign = __builtin_signbit(y) ? -1.0 : 1.0;
    if (y == 0)
        return __builtin_signbit(x) ? sign * kPi : sign * 0.0;
    if (x == 0)
        return sign * kPiOver2;
    if (__builtin_isinf(y)) {
        if (__builtin_isinf(x))
            return sign * (x > 0 ? kPiOver4 : kThreePiOver4);
        return sign * kPiOver2;
    }
    if (__builtin_isinf(x))
        return x > 0 ? sign * 0.0 : sign * kPi;
    const double a = atanPositive(__builtin_fabs(y) / __builtin_fabs(x));
    return sign * (x > 0 ? a : (kPi - a) + kPiLow);
}

double asin(double x)
{
    if (!(__builtin_fabs(x) <= 1.0))
        return kNaN;
    return atan2(x, __builtin_sqrt((1.0 - x) * (1.0 + x)));
}

double acos(double x)
{
    if (!(__builtin_fabs(x) <= 1.0))
        return kNaN;
    return atan2(__builtin_sqrt((1.0 - x) * (1.0 + x)), x);
}

double exp(double x)
{
    if (__builtin_isnan(x))
        return x;
    // Past these a float is infinite or zero.
    if (x > 89.0)
        return std::numeric_limits<double>::infinity();
    if (x < -104.0)
        return 0.0;
    const double k = nearestWhole(x * kOneOverLn2);
    const double r = (x - k * kLn2A) - k * kLn2B;
    // e^r on |r| <= 0.35: the series to r^13.
    const double p = 1.0 + r * (1.0 + r * (1.0 / 2.0 + r * (1.0 / 6.0 + r * (1.0 / 24.0 + r * (1.0 / 120.0 +
                     r * (1.0 / 720.0 + r * (1.0 / 5040.0 + r * (1.0 / 40320.0 + r * (1.0 / 362880.0 +
                     r * (1.0 / 3628800.0 + r * (1.0 / 39916800.0 + r * (1.0 / 479001600.0 +
                     r * (1.0 / 6227020800.0)))))))))))));
    // Times 2^k, exactly: k lies within a double's exponent range here.
    const std::int64_t bits = (static_cast<std::int64_t>(k) + 1023) << 52;
    double scale = 0;
    std::memcpy(&scale, &bits, sizeof scale);
    return p * scale;
}

} // namespace gloam::float_math

namespace fm = gloam::float_math;

extern "C" {

float sinf(float x) { return static_cast<float>(fm::sin(x)); }
float cosf(float x) { return static_cast<float>(fm::cos(x)); }
float tanf(float x) { return static_cast<float>(fm::tan(x)); }
float asinf(float x) { return static_cast<float>(fm::asin(x)); }
float acosf(float x) { return static_cast<float>(fm::acos(x)); }
float atan2f(float y, float x) { return static_cast<float>(fm::atan2(y, x)); }
float atanf(float x) { return static_cast<float>(fm::atan2(x, 1.0)); }
float expf(float x) { return static_cast<float>(fm::exp(x)); }

// What a compiler makes of a sinf and a cosf of the same angle (written with the double
// functions: a sinf and a cosf here would be made into a call of this very function).
void sincosf(float x, float* s, float* c)
{
    *s = static_cast<float>(fm::sin(x));
    *c = static_cast<float>(fm::cos(x));
}

} // extern "C"

bool gloam::float_math::callByName(std::string_view name, float x, float y, float& result)
{
    if (name == "sinf")
        result = sinf(x);
    else if (name == "cosf")
        result = cosf(x);
    else if (name == "tanf")
        result = tanf(x);
    else if (name == "asinf")
        result = asinf(x);
    else if (name == "acosf")
        result = acosf(x);
    else if (name == "atanf")
        result = atanf(x);
    else if (name == "atan2f")
        result = atan2f(x, y);
    else if (name == "expf")
        result = expf(x);
    else
        return false;
    return true;
}
