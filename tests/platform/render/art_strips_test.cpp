// Pictures are painted in strips of rows on several threads at once, which holds only while a
// painter shades each pixel from its place alone. Every picture the game has, painted in uneven
// strips, must come out exactly as painted whole; a painter that keeps state between pixels
// (a running sum, a row counter) fails here.
#include "platform/render/art.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace gloam::art {
namespace {

TEST(ArtStrips, EveryPictureInStripsEqualsItPaintedWhole)
{
    const int w = 45, h = 29;
    const int edges[] = {0, 1, 13, 14, h};
    int checked = 0;
    for (std::string_view name : spriteNames()) {
        const SpriteArt* art = findSprite(name);
        ASSERT_NE(art, nullptr);
        if (art->kind != Kind::Picture || !art->paint)
            continue;
        Canvas whole(w, h, 3.0f, 2.0f, 0x1234u);
        art->paint(whole);
        Canvas strips(w, h, 3.0f, 2.0f, 0x1234u);
        for (int i = 0; i + 1 < 5; ++i) {
            Canvas rows(strips, edges[i], edges[i + 1]);
            art->paint(rows);
        }
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                ASSERT_EQ(std::memcmp(&whole.at(x, y), &strips.at(x, y), sizeof(Paint)), 0)
                    << "\"" << name << "\" at " << x << ", " << y;
        ++checked;
    }
    EXPECT_GT(checked, 50);
}

} // namespace
} // namespace gloam::art
