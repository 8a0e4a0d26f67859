// The float sines, arcs and exponential give the same bits on every build: the table holds the
// angles where the desktop's and the browser's C libraries disagree (and the edge cases), each
// with its correctly rounded result. The browser test plays the same table in the page.
#include "platform/core/float_math.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>

namespace gloam {
namespace {

float parse(const std::string& text) { return static_cast<float>(std::strtod(text.c_str(), nullptr)); }

std::uint32_t bitsOf(float f)
{
    std::uint32_t u = 0;
    std::memcpy(&u, &f, sizeof u);
    return u;
}

TEST(FloatMath, EveryRowOfTheTableGivesItsBits)
{
    std::ifstream in(std::string(GLOAM_TEST_FIXTURES) + "/core/float_math.json");
    const nlohmann::json rows = nlohmann::json::parse(in);
    ASSERT_GT(rows.size(), 40u);
    for (const nlohmann::json& row : rows) {
        const std::string f = row["f"];
        const nlohmann::json& args = row["args"];
        const float x = parse(args[0]), y = args.size() > 1 ? parse(args[1]) : 0.0f;
        const std::uint32_t want = static_cast<std::uint32_t>(std::stoul(row["bits"].get<std::string>(), nullptr, 16));
        float got = 0;
        ASSERT_TRUE(float_math::callByName(f, x, y, got)) << f;
        const std::string what = f + args.dump() + " (" + row["why"].get<std::string>() + ")";
        if (std::isnan(std::bit_cast<float>(want)))
            EXPECT_TRUE(std::isnan(got)) << what;
        else
            EXPECT_EQ(bitsOf(got), want) << what << ": " << got;
    }
}

// The functions the program calls by the C library's names are these, wherever they are
// called from (the physics library's own calls reach them the same way).
TEST(FloatMath, TheLibraryNamesAreTheSameArithmetic)
{
    for (float a : {0.3f, 2.0f, -7.25f, 8.0f, 1000.5f}) {
        EXPECT_EQ(bitsOf(std::sin(a)), bitsOf(static_cast<float>(float_math::sin(a)))) << a;
        EXPECT_EQ(bitsOf(std::cos(a)), bitsOf(static_cast<float>(float_math::cos(a)))) << a;
        EXPECT_EQ(bitsOf(std::atan2(a, 1.5f)), bitsOf(static_cast<float>(float_math::atan2(a, 1.5f)))) << a;
    }
}

} // namespace
} // namespace gloam
