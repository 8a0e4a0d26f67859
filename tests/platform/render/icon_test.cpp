// The game's icon as the desktop's menus and the web page's manifest take it.
#include "platform/render/icon.h"

#include <gtest/gtest.h>

#include <cmath>

namespace gloam {
namespace {

// Pixels are packed as 0xAARRGGBB, so shifting out the three colour bytes leaves alpha, 0 to 255.
std::uint32_t alphaOf(std::uint32_t argb) { return argb >> 24; }

// Brightness from 0 to 1: the weights add up to 1, so white gives 1. Alpha is left out, and a
// clear pixel of value 0 counts as dark.
float lightOf(std::uint32_t argb)
{
    return (0.3f * static_cast<float>(argb >> 16 & 0xffu) + 0.59f * static_cast<float>(argb >> 8 & 0xffu) +
               0.11f * static_cast<float>(argb & 0xffu)) /
           255.0f;
}

TEST(Icon, CardIsClearBeyondItsRoundedCornersAndOpaqueWithin)
{
    for (int size : {16, 48, 192, 512}) {
        SCOPED_TRACE(size);
        const std::vector<std::uint32_t> icon = paintIcon(size, IconShape::Card);
        ASSERT_EQ(icon.size(), static_cast<std::size_t>(size * size));
        auto at = [&](int x, int y) { return icon[static_cast<std::size_t>(y * size + x)]; };
        // With size 16, last is 15 and mid is 8, so the opaque points below are (8, 8), (8, 2),
        // (2, 8) and (8, 13).
        const int last = size - 1, mid = size / 2;
        for (auto [x, y] : {std::pair{0, 0}, {last, 0}, {0, last}, {last, last}})
            EXPECT_EQ(alphaOf(at(x, y)), 0u) << x << ", " << y;
        // A clear pixel holds no colour either.
        EXPECT_EQ(at(0, 0), 0u);
        for (auto [x, y] : {std::pair{mid, mid}, {mid, size / 8}, {size / 8, mid}, {mid, last - size / 8}})
            EXPECT_EQ(alphaOf(at(x, y)), 255u) << x << ", " << y;
    }
}

TEST(Icon, MaskableIsOpaqueToItsEdgesWithTheDoorsLightInsideTheSafeCircle)
{
    for (int size : {192, 512}) {
        SCOPED_TRACE(size);
        const std::vector<std::uint32_t> icon = paintIcon(size, IconShape::Maskable);
        ASSERT_EQ(icon.size(), static_cast<std::size_t>(size * size));
        // The safe circle has a radius of two fifths of the side: 76.8 pixels around (96, 96) at
        // size 192.
        const float centre = static_cast<float>(size) / 2, safe = 0.4f * static_cast<float>(size);
        // At size 192 there are 36864 pixels, so opaque must reach that number and lit must pass
        // 1843.
        int lit = 0, opaque = 0;
        for (int y = 0; y < size; ++y)
            for (int x = 0; x < size; ++x) {
                const std::uint32_t p = icon[static_cast<std::size_t>(y * size + x)];
                opaque += alphaOf(p) == 255u;
                if (lightOf(p) < 0.8f)
                    continue;
                ++lit;
                // Half a pixel is added so that the distance is taken from the pixel's centre, not
                // from its corner.
                const float r = std::hypot(static_cast<float>(x) + 0.5f - centre, static_cast<float>(y) + 0.5f - centre);
                ASSERT_LT(r, safe) << "the door's light at " << x << ", " << y << " would be cut";
            }
        EXPECT_EQ(opaque, size * size);
        // The opening is a good part of the picture, not a speck.
        EXPECT_GT(lit, size * size / 20);
    }
}

} // namespace
} // namespace gloam
