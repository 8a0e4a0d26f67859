// A picture held as indices into its colours must draw exactly as the same picture in whole
// ARGB words, on every path a texel is read by (upright rows, opaque rows copied, tinted and
// added rows, turned pictures, smooth enlargement, textured triangles); and a picture is packed
// into the smallest format that keeps every texel.
#include "platform/render/raster.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace gloam::raster {
namespace {

std::uint32_t join(std::uint32_t a, std::uint32_t r, std::uint32_t g, std::uint32_t b) { return a << 24 | r << 16 | g << 8 | b; }

/// A w x h picture whose texel at (x, y) is colour(x, y), premultiplied.
template <class F>
Texture picture(int w, int h, F colour)
{
    Texture t;
    t.width = w;
    t.height = h;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            t.pixels.push_back(colour(x, y));
    t.analyse();
    return t;
}

/// Texel (x, y) of a picture w wide in exactly n colours (for w x h of at least n texels):
/// neighbours differ; colour 0 is clear and 1 half clear, so rows have gaps and soft texels,
/// except rows 10 to 19, which are opaque. With slowRows, each row has at most 100 colours and
/// each eight rows their own, as a sky's rows have.
std::uint32_t mixed(int x, int y, int w, int n, bool slowRows = false)
{
    int k = (slowRows ? x % 100 + y / 8 * 100 : x + y * w) % n;
    if (y >= 10 && y < 20 && k < 2)
        k = 2 % n;
    if (k == 0)
        return 0;
    if (k == 1)
        return join(128, 60, 30, 10);
    return join(255, static_cast<std::uint32_t>(k & 255), static_cast<std::uint32_t>(k >> 8), 77);
}

std::vector<std::uint32_t> texelsOf(const Texture& t)
{
    std::vector<std::uint32_t> out(static_cast<std::size_t>(t.width * t.height));
    for (int y = 0; y < t.height; ++y)
        t.expandRow(y, out.data() + static_cast<std::size_t>(y * t.width));
    return out;
}

struct PackCase {
    const char* what;
    int width, height;
    /// Colours the picture cycles through; per band when perBand.
    int colours;
    bool perBand;
    Texture::Format format;
    bool slowRows = false;
};

TEST(TextureFormats, APictureIsPackedIntoTheSmallestFormatThatKeepsEveryTexel)
{
    const PackCase cases[] = {
        {"one colour", 64, 48, 1, false, Texture::Format::Index8},
        {"a wall's few dozen", 96, 80, 39, false, Texture::Format::Index8},
        {"256, a byte's worth", 128, 50, 256, false, Texture::Format::Index8},
        {"each band its own 200, 800 in all", 128, 96, 200, true, Texture::Format::Index8},
        {"100 a row, 800 in all: runs of rows share lists", 512, 64, 800, false, Texture::Format::Index8, true},
        {"257 in one row", 512, 30, 257, false, Texture::Format::Index16},
        {"8192, the most a list holds", 512, 64, 8192, false, Texture::Format::Index16},
        {"8193", 512, 64, 8193, false, Texture::Format::Argb},
        {"bands of 300 each, 9000 in all", 512, 720, 300, true, Texture::Format::Argb},
        {"a tiny picture of few colours", 4, 4, 3, false, Texture::Format::Index8},
        {"a tiny picture, its colours outweigh it", 4, 4, 16, false, Texture::Format::Argb},
    };
    for (const PackCase& c : cases) {
        Texture t = picture(c.width, c.height, [&](int x, int y) {
            std::uint32_t p = mixed(x, y, c.width, c.colours, c.slowRows);
            // Each band moves its colours out of the others' way.
            return c.perBand && p != 0 ? (p & 0xffffff00u) | static_cast<std::uint32_t>(y / Texture::kBandRows * 7 % 256) : p;
        });
        const std::vector<std::uint32_t> whole = t.pixels;
        const std::size_t wholeBytes = t.bytes();
        t.pack();
        EXPECT_EQ(t.format, c.format) << c.what;
        EXPECT_EQ(texelsOf(t), whole) << c.what;
        EXPECT_LE(t.bytes(), wholeBytes) << c.what;
    }
}

struct DrawCase {
    const char* what;
    Quad quad;
    Rgba tint;
    Blend blend;
};

/// A 64 x 40 frame of an uneven background with q drawn on it.
std::vector<std::uint32_t> drawn(const DrawCase& c, const Texture& t)
{
    std::vector<std::uint32_t> frame(64 * 40);
    for (std::size_t i = 0; i < frame.size(); ++i)
        frame[i] = join(255, static_cast<std::uint32_t>(i * 37 % 256), static_cast<std::uint32_t>(i * 5 % 256), 90);
    Target target;
    target.bind(frame.data(), 64, 40, 64);
    target.quad(c.quad, &t, c.tint, c.blend);
    const Vertex tri[3] = {{3, 2, 1, 1, 1, 1, 0, 0}, {60, 9, 0.5f, 1, 1, 0.8f, 1, 0.2f}, {12, 38, 1, 0.7f, 1, 1, 0.3f, 1}};
    target.triangles(tri, &t, c.blend);
    return frame;
}

TEST(TextureFormats, PackedPicturesDrawAsTheirWholeWordsOnEveryPath)
{
    const Rgba white{255, 255, 255, 255}, tint{200, 120, 90, 180};
    const DrawCase cases[] = {
        {"upright, a texel a pixel", {4, 3, 40, 0, 0, 30}, white, Blend::Alpha},
        {"upright, enlarged: rows repeat and opaque ones are copied", {1, 1, 62, 0, 0, 38}, white, Blend::Alpha},
        {"upright, shrunk", {10, 5, 20, 0, 0, 12}, white, Blend::Alpha},
        {"a part, enlarged", {1, 1, 62, 0, 0, 38, 0.1f, 0.1f, 0.2f, 0.6f}, white, Blend::Alpha},
        {"a part, enlarged and tinted", {1, 1, 62, 0, 0, 38, 0.1f, 0.1f, 0.2f, 0.6f}, tint, Blend::Alpha},
        {"mirrored", {50, 4, -44, 0, 0, 33}, white, Blend::Alpha},
        {"tinted", {2, 2, 55, 0, 0, 36}, tint, Blend::Alpha},
        {"added", {2, 2, 55, 0, 0, 36}, white, Blend::Additive},
        {"added and tinted", {2, 2, 55, 0, 0, 36}, tint, Blend::Additive},
        {"turned", {30, 1, 24, 18, -16, 22}, white, Blend::Alpha},
        {"turned and tinted", {30, 1, 24, 18, -16, 22}, tint, Blend::Alpha},
        {"enlarged past smoothing", {0, 0, 400, 0, 0, 300, 0.1f, 0.2f, 0.2f, 0.3f}, white, Blend::Alpha},
    };
    struct Format {
        const char* what;
        int width, colours;
        bool slowRows;
        Texture::Format format;
    };
    const Format formats[] = {
        {"a byte, one list", 48, 40, false, Texture::Format::Index8},
        {"a byte, lists for runs of rows", 48, 800, true, Texture::Format::Index8},
        {"two bytes", 320, 1000, false, Texture::Format::Index16},
    };
    for (const Format& f : formats) {
        const Texture whole = picture(f.width, 60, [&](int x, int y) { return mixed(x, y, f.width, f.colours, f.slowRows); });
        Texture packed = whole;
        packed.pack();
        ASSERT_EQ(packed.format, f.format) << f.what;
        for (const DrawCase& c : cases)
            EXPECT_EQ(drawn(c, packed), drawn(c, whole)) << f.what << ": " << c.what;
    }
}

} // namespace
} // namespace gloam::raster
