// The painter's tools that take shortcuts: texels turned into bytes several at a time, floors
// worked out without a call, and noise that remembers the lattice cell it last looked up. Each
// must give exactly what the plain arithmetic gives, whatever the order pixels come in.
#include "platform/render/canvas.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <vector>

namespace gloam::art {
namespace {

TEST(CanvasTexels, PaintBecomesPremultipliedBytes)
{
    struct Case {
        Paint paint;
        std::uint32_t argb;
    };
    // Channels are rounded to the nearest of 255 levels and clamped; colour never exceeds its
    // alpha; alpha below 2 levels is clear, colour and all.
    const Case cases[] = {
        {{0, 0, 0, 0}, 0x00000000u},
        {{1, 1, 1, 1}, 0xffffffffu},
        {{0.5f, 0.25f, 0.125f, 1}, 0xff804020u},
        {{0.2f, 0.4f, 0.6f, 0.5f}, 0x80336680u},
        {{1.5f, -0.5f, 2, 3}, 0xffff00ffu},
        {{0.9f, 0.9f, 0.9f, 0.3f}, 0x4d4d4d4du},
        {{0.5f, 0.5f, 0.5f, 0.005f}, 0x00000000u},
        {{0.01f, 0, 0.01f, 0.0059f}, 0x02020002u},
        {{0.3f, 0.6f, 0.9f, 0.9f}, 0xe64d99e6u},
    };
    const int n = static_cast<int>(std::size(cases));
    // One row of an odd width, and the same texels one to a row: pairs and the odd one out.
    for (int width : {n, 1}) {
        const int height = n / width;
        Canvas c(width, height, 1, 1, 0);
        for (int i = 0; i < n; ++i)
            c.at(i % width, i / width) = cases[i].paint;
        raster::Texture t;
        c.toTexture(t);
        for (int i = 0; i < n; ++i)
            EXPECT_EQ(t.pixels[static_cast<std::size_t>(i)], cases[i].argb) << "case " << i << " at width " << width;
    }
}

TEST(CanvasNoise, FloorToIntIsTheFloor)
{
    const float values[] = {0.0f, -0.0f, 0.5f, -0.5f, 1.0f, -1.0f, 2.999f, -2.001f, 123456.7f, -98765.4f, 1e-30f, -1e-30f, 3e9f, -3e9f};
    for (float v : values) {
        int i = 0;
        float f = floorToInt(v, i);
        EXPECT_EQ(f, std::floor(v)) << v;
        if (std::fabs(v) < 1e9f) {
            EXPECT_EQ(i, static_cast<int>(std::floor(v))) << v;
        }
    }
}

// The noise from its definition: the smoothed blend of the hashes at the cell's corners.
float plainNoise(Vec2 p, std::uint32_t seed)
{
    float fx = std::floor(p.x), fy = std::floor(p.y);
    int ix = static_cast<int>(fx), iy = static_cast<int>(fy);
    float tx = p.x - fx, ty = p.y - fy;
    tx = tx * tx * (3 - 2 * tx);
    ty = ty * ty * (3 - 2 * ty);
    float a = hash2(ix, iy, seed), b = hash2(ix + 1, iy, seed);
    float c = hash2(ix, iy + 1, seed), d = hash2(ix + 1, iy + 1, seed);
    return (a + (b - a) * tx) + ((c + (d - c) * tx) - (a + (b - a) * tx)) * ty;
}

TEST(CanvasNoise, RememberedCellsGiveWhatTheCornersGive)
{
    struct Visit {
        Vec2 p;
        std::uint32_t seed;
    };
    // Within a cell, one cell on, back, a row up, a jump, negative cells, and seeds that share
    // a remembered slot (16 apart) taking turns.
    const std::vector<Visit> visits = {
        {{0.1f, 0.2f}, 5},   {{0.9f, 0.2f}, 5},   {{1.2f, 0.2f}, 5},  {{2.7f, 0.3f}, 5},   {{1.5f, 0.3f}, 5},
        {{1.5f, 1.3f}, 5},   {{40.5f, -3.5f}, 5}, {{-0.5f, -0.5f}, 5}, {{-1.5f, -0.5f}, 5}, {{-0.25f, -0.75f}, 5},
        {{1.2f, 0.2f}, 21},  {{1.2f, 0.2f}, 5},   {{2.2f, 0.2f}, 21}, {{2.2f, 0.2f}, 5},   {{3.2f, 0.2f}, 37},
        {{0.1f, 0.2f}, 0},   {{0.0f, 0.0f}, 0},   {{-0.0f, 0.0f}, 0}, {{7.0f, 7.0f}, 101}, {{8.0f, 7.0f}, 101},
    };
    for (std::size_t i = 0; i < visits.size(); ++i) {
        const Visit& v = visits[i];
        EXPECT_EQ(valueNoise(v.p, v.seed), plainNoise(v.p, v.seed)) << "visit " << i;
    }
}

TEST(CanvasNoise, PixelNoiseIsTheNoiseAtEachPixel)
{
    struct Case {
        float sx, sy;
        std::uint32_t seed;
        int octaves;
    };
    // The skies' and the ground's scales, a stretched streak, negative places and many octaves.
    const Case cases[] = {{2.5f, 2.5f, 7, 4}, {3.0f * 1.7f, 3.0f * 1.7f, 0x1234, 4}, {140.0f, 0.5f, 11, 1}, {-3.0f, 9.0f, 5, 3}, {1.0f, 1.0f, 3, 8}};
    for (const Case& k : cases) {
        Canvas c(37, 23, 1, 1, 0);
        auto mapX = [&](float v) { return v * k.sx; };
        auto mapY = [&](float v) { return v * k.sy; };
        PixelNoise noise(c, mapX, mapY, k.seed, k.octaves);
        int checked = 0;
        c.shade([&](Vec2 p, int x) {
            Vec2 q{mapX(p.x), mapY(p.y)};
            EXPECT_EQ(noise.fbm(p, x), fbm(q, k.seed, k.octaves)) << k.sx << " at " << p.x << ", " << p.y;
            EXPECT_EQ(noise.value(p, x), valueNoise(q, k.seed)) << k.sx << " at " << p.x << ", " << p.y;
            ++checked;
            return Paint{};
        });
        EXPECT_EQ(checked, 37 * 23);
    }
}

} // namespace
} // namespace gloam::art
