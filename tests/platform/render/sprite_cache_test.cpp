// The cache paints its pictures in memory it takes as it comes (so that a large picture's pages
// are first touched by the threads that paint it); every strip must start from clear. Memory
// that held another picture is left behind on purpose, and each picture the game has must come
// out exactly as painted alone on a clear canvas.
#include "platform/render/art.h"
#include "platform/render/frame_workers.h"
#include "platform/render/sprite_cache.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace gloam {
namespace {

/// Leaves freed blocks of `count` paint pixels full of bright paint where the next pictures
/// are likely to be placed.
void leaveDirtyMemory(std::size_t count)
{
    std::vector<std::unique_ptr<std::vector<art::Paint>>> blocks;
    for (int i = 0; i < 8; ++i)
        blocks.push_back(std::make_unique<std::vector<art::Paint>>(count, art::Paint{0.7f, 0.6f, 0.5f, 0.9f}));
}

/// Every texel of a picture as ARGB words, whatever it is held in.
std::vector<std::uint32_t> texelsOf(const raster::Texture& t)
{
    std::vector<std::uint32_t> out(static_cast<std::size_t>(t.width) * static_cast<std::size_t>(t.height));
    for (int y = 0; y < t.height; ++y)
        t.expandRow(y, out.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(t.width));
    return out;
}

TEST(SpriteCache, PicturesPaintedOverOldMemoryEqualThosePaintedOnAClearCanvas)
{
    FrameWorkers workers(3);
    const Vec2 units{3.0f, 2.0f};
    int checked = 0;
    for (std::string_view name : art::spriteNames()) {
        const art::SpriteArt* sprite = art::findSprite(name);
        ASSERT_NE(sprite, nullptr);
        if (sprite->kind != art::Kind::Picture || !sprite->paint)
            continue;
        SpriteCache cache;
        const int w = SpriteCache::sizeStep(60 * sprite->detail), h = SpriteCache::sizeStep(40 * sprite->detail);
        leaveDirtyMemory(static_cast<std::size_t>(w) * static_cast<std::size_t>(h));
        const raster::Texture& painted = cache.picture(*sprite, 60, 40, units, 0, 1);
        cache.paintPending(workers);

        art::Canvas alone(w, h, units.x, units.y, 0x1234u);
        sprite->paint(alone);
        raster::Texture expected;
        alone.toTexture(expected);
        ASSERT_EQ(painted.width, w) << name;
        ASSERT_EQ(painted.height, h) << name;
        ASSERT_EQ(texelsOf(painted), expected.pixels) << "\"" << name << "\"";
        ++checked;
    }
    EXPECT_GT(checked, 50);
}

TEST(SpriteCache, ACardAHairOverAStepKeepsThatStepsPicture)
{
    // The steps run 4, 8, 12, 16, 24, 32, ...: a card 12 pixels high on screen, however its
    // transform rounds, takes the 12-pixel picture painted for it ahead.
    const std::pair<float, int> rows[] = {{3, 4}, {11.5f, 12}, {12, 12}, {12.0004f, 12}, {12.01f, 16}, {16, 16}, {17, 24}, {5000, 2048}};
    for (auto [pixels, step] : rows)
        EXPECT_EQ(SpriteCache::sizeStep(pixels), step) << pixels;
}

} // namespace
} // namespace gloam
