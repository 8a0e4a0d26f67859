// The browser build's floating-point to_chars/from_chars stand-ins, held against the desktop
// library's real ones.
#include "platform/web/charconv_floating.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

namespace gloam {
namespace {

template <class T>
std::string shimText(T v)
{
    char buf[64];
    // The returned end pointer gives the length, so the string is built from the range and needs
    // no terminator in buf.
    auto [end, ec] = web_charconv::shortestText(buf, buf + sizeof buf, v);
    EXPECT_EQ(ec, std::errc());
    return std::string(buf, end);
}

TEST(WebCharconv, ShortestTextReadsBackToTheSameNumber)
{
    const double doubles[] = {0.0, -0.0, 1.0, 0.1, 1.0 / 3.0, 45.0, -12.5, 1e21, 1e-7, 123456789.125,
                              std::numeric_limits<double>::max(), std::numeric_limits<double>::denorm_min()};
    for (double v : doubles) {
        std::string text = shimText(v);
        EXPECT_EQ(std::strtod(text.c_str(), nullptr), v) << text;
        // Zero and negative zero compare equal, so the check above would pass if the sign of -0.0
        // were lost; only signbit catches that.
        EXPECT_EQ(std::signbit(std::strtod(text.c_str(), nullptr)), std::signbit(v)) << text;
    }
    const float floats[] = {0.1f, 45.0f, 1.0f / 3.0f, 89.99f, -0.5f};
    for (float v : floats) {
        std::string text = shimText(v);
        // The digits need only single out a float: "0.1" reads as the double 0.1, which differs
        // from 0.1f until the cast rounds it back.
        EXPECT_EQ(static_cast<float>(std::strtod(text.c_str(), nullptr)), v) << text;
    }
}

TEST(WebCharconv, ShortestTextIsAsShortAsTheLibrarys)
{
    for (double v : {0.1, 0.3, 2.5, 45.0, 100.0, 1.0 / 3.0}) {
        char buf[64];
        std::string real(buf, std::to_chars(buf, buf + sizeof buf, v).ptr);
        // Only the length is compared for doubles, while the floats below must match character for
        // character.
        EXPECT_EQ(shimText(v).size(), real.size()) << real;
    }
    for (float v : {0.1f, 89.99f, 1.0f / 3.0f}) {
        char buf[64];
        std::string real(buf, std::to_chars(buf, buf + sizeof buf, v).ptr);
        EXPECT_EQ(shimText(v), real);
    }
}

TEST(WebCharconv, ShortestTextRefusesATooSmallBuffer)
{
    // Three characters can't hold a third to full precision, so the call must report the error
    // rather than cut the digits.
    char buf[3];
    EXPECT_EQ(web_charconv::shortestText(buf, buf + sizeof buf, 1.0 / 3.0).ec, std::errc::value_too_large);
}

TEST(WebCharconv, ParsingAgreesWithTheLibrary)
{
    struct Case {
        const char* text;
    };
    // These cover partial reads as well as failures: from_chars takes "1.5abc" up to offset 3,
    // reads "0x10" as 0 and stops at the x, and refuses a leading plus or space.
    const Case cases[] = {{"1"}, {"-2.5"}, {"0.02"}, {"1e3"}, {"1.5abc"}, {"abc"}, {""}, {"+1"}, {" 1"}, {"-"},
                          {"1e999"}, {"0x10"}, {".5"}, {"inf"}, {"nan"}, {"7."}};
    for (const Case& c : cases) {
        const std::string text = c.text;
        const char* end = text.data() + text.size();
        double real = -42, shim = -42;
        auto r = std::from_chars(text.data(), end, real);
        auto s = web_charconv::parseText(text.data(), end, shim);
        EXPECT_EQ(s.ec, r.ec) << '"' << text << '"';
        EXPECT_EQ(s.ptr - text.data(), r.ptr - text.data()) << '"' << text << '"';
        if (r.ec == std::errc()) {
            // NaN is unequal even to itself, so EXPECT_EQ would fail here on a correct parse.
            if (std::isnan(real))
                EXPECT_TRUE(std::isnan(shim)) << text;
            else
                EXPECT_EQ(shim, real) << text;
        }
    }
}

} // namespace
} // namespace gloam
