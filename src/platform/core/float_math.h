#pragma once
// The arithmetic behind the program's float sines, cosines, tangents, arcs and exponential
// (float_math.cpp defines the C library's sinf, cosf, sincosf, tanf, asinf, acosf, atanf,
// atan2f and expf with these), in double precision, the same on every build.
#include <string_view>

namespace gloam::float_math {

double sin(double x);
double cos(double x);
double tan(double x);
double asin(double x);
double acos(double x);
double atan2(double y, double x);
double exp(double x);

/// Calls the C function of that name ("sinf", "atan2f", ...; y is atan2f's x) as any code of
/// the program reaches it: false for a name that is none of them. For the tests of both builds.
bool callByName(std::string_view name, float x, float y, float& result);

} // namespace gloam::float_math
