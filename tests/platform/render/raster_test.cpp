// The rasteriser's blends against the plain formulas of premultiplied colour: a texel tinted by a
// colour, laid over (or added to) what is there, must come out as the arithmetic says, give or
// take rounding, whichever fast path draws it (pairs of pixels, an odd last pixel, opaque rows).
#include "platform/render/raster.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <vector>

namespace gloam::raster {
namespace {

struct Channels {
    int a, r, g, b;
};

Channels split(std::uint32_t p) { return {int(p >> 24), int((p >> 16) & 255), int((p >> 8) & 255), int(p & 255)}; }

std::uint32_t join(int a, int r, int g, int b)
{
    return std::uint32_t(a) << 24 | std::uint32_t(r) << 16 | std::uint32_t(g) << 8 | std::uint32_t(b);
}

/// 9 x 3 texels: clear, faint, half and opaque alpha in one row, a fully opaque row, a row with a
/// clear gap; colours premultiplied (never above alpha).
Texture sampleTexture()
{
    Texture t;
    t.width = 9;
    t.height = 3;
    const int alphas[9] = {0, 12, 64, 128, 200, 255, 255, 90, 0};
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 9; ++x) {
            int a = y == 1 ? 255 : (y == 2 && x >= 3 && x < 6) ? 0 : alphas[x];
            t.pixels.push_back(join(a, a * (x + 1) / 9, a * (9 - x) / 9, a / 2));
        }
    t.analyse();
    return t;
}

std::uint32_t background(int x, int y) { return join(255, (x * 37 + y * 11) & 255, (x * 5 + 200) & 255, (y * 90 + x) & 255); }

/// A w x h frame of the background above.
std::vector<std::uint32_t> backgroundFrame(int w, int h)
{
    std::vector<std::uint32_t> pixels(static_cast<std::size_t>(w * h));
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            pixels[static_cast<std::size_t>(y * w + x)] = background(x, y);
    return pixels;
}

struct BlendCase {
    const char* what;
    Blend blend;
    Rgba tint;
    bool textured;
};

/// What the arithmetic of premultiplied colour makes of a texel (opaque white without a texture)
/// tinted by the case's colour and blended onto d.
Channels expected(const BlendCase& c, Channels s, Channels d)
{
    // Tint: each channel times the tint's, over 255.
    Channels m{s.a * int(c.tint.a) / 255, s.r * int(c.tint.r) / 255, s.g * int(c.tint.g) / 255, s.b * int(c.tint.b) / 255};
    if (c.blend == Blend::Alpha) {
        auto over = [&](int sc, int dc) { return sc + dc * (255 - m.a) / 255; };
        return {255, over(m.r, d.r), over(m.g, d.g), over(m.b, d.b)};
    }
    return {255, std::min(255, d.r + m.r), std::min(255, d.g + m.g), std::min(255, d.b + m.b)};
}

class RasterBlend : public ::testing::TestWithParam<BlendCase> {};

TEST_P(RasterBlend, MatchesPremultipliedArithmeticWithinRounding)
{
    const BlendCase& c = GetParam();
    Texture tex = sampleTexture();
    const int w = 9, h = 3;
    std::vector<std::uint32_t> pixels = backgroundFrame(w, h);
    Target target;
    target.bind(pixels.data(), w, h, w);
    Quad q;
    q.axisUX = w;
    q.axisVY = h;
    target.quad(q, c.textured ? &tex : nullptr, c.tint, c.blend);

    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            Channels s = c.textured ? split(tex.pixels[y * w + x]) : Channels{255, 255, 255, 255};
            Channels want = expected(c, s, split(background(x, y)));
            Channels got = split(pixels[y * w + x]);
            SCOPED_TRACE(testing::Message() << "pixel " << x << ", " << y);
            // Two roundings at most: the tint's and the blend's.
            EXPECT_EQ(got.a, 255);
            EXPECT_LE(std::abs(got.r - want.r), 2);
            EXPECT_LE(std::abs(got.g - want.g), 2);
            EXPECT_LE(std::abs(got.b - want.b), 2);
        }
}

TEST_P(RasterBlend, EveryRunLengthStartAndTurnAsTheArithmetic)
{
    // Rows are drawn four and eight pixels a step, then in pairs and alone: spans of 1 to 9
    // pixels at even and odd starts, stretched and squeezed, and turned pictures, whose pixels
    // each take a texel of their own row.
    struct Place {
        float x, y, ux, uy, vx, vy;
    };
    std::vector<Place> places;
    for (int length = 1; length <= 9; ++length)
        for (int start : {0, 3})
            places.push_back({float(start), 1.0f, float(length), 0, 0, 3});
    places.push_back({2.0f, 0.5f, 17.0f, 0, 0, 7.0f});                // stretched both ways
    places.push_back({14.0f, 0.5f, 0, 9.0f, -11.0f, 0});              // a quarter turn
    places.push_back({1.5f, 2.0f, 15.0f, 4.0f, -2.0f, 6.0f});         // slanted
    const BlendCase& c = GetParam();
    Texture tex = sampleTexture();
    const int w = 20, h = 11;
    for (const Place& p : places) {
        std::vector<std::uint32_t> pixels = backgroundFrame(w, h);
        Target target;
        target.bind(pixels.data(), w, h, w);
        target.quad(Quad{p.x, p.y, p.ux, p.uy, p.vx, p.vy}, c.textured ? &tex : nullptr, c.tint, c.blend);
        double det = double(p.ux) * p.vy - double(p.uy) * p.vx;
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                // Where the pixel's centre lies in the picture, 0..1 across and down.
                double dx = x + 0.5 - p.x, dy = y + 0.5 - p.y;
                double u = (dx * p.vy - dy * p.vx) / det, v = (dy * p.ux - dx * p.uy) / det;
                double col = u * 9, row = v * 3;
                // Centres on a texel's edge may take either texel.
                if (std::abs(col - std::round(col)) < 1e-3 || std::abs(row - std::round(row)) < 1e-3)
                    continue;
                bool inside = u > 0 && u < 1 && v > 0 && v < 1;
                Channels d = split(background(x, y)), want = d;
                if (inside)
                    want = expected(c, c.textured ? split(tex.pixels[int(row) * 9 + int(col)]) : Channels{255, 255, 255, 255}, d);
                Channels got = split(pixels[y * w + x]);
                SCOPED_TRACE(testing::Message() << "placed at " << p.x << ", " << p.y << " across " << p.ux << ", " << p.uy
                                                << ": pixel " << x << ", " << y);
                EXPECT_EQ(got.a, 255);
                EXPECT_LE(std::abs(got.r - want.r), 2);
                EXPECT_LE(std::abs(got.g - want.g), 2);
                EXPECT_LE(std::abs(got.b - want.b), 2);
            }
    }
}

INSTANTIATE_TEST_SUITE_P(
    Blends, RasterBlend,
    ::testing::Values(BlendCase{"AlphaPlain", Blend::Alpha, {255, 255, 255, 255}, true},
                      BlendCase{"AlphaTranslucentTint", Blend::Alpha, {85, 80, 70, 89}, true},
                      BlendCase{"AlphaColouredOpaqueTint", Blend::Alpha, {40, 160, 255, 255}, true},
                      BlendCase{"AdditivePlain", Blend::Additive, {255, 255, 255, 255}, true},
                      BlendCase{"AdditiveTint", Blend::Additive, {120, 60, 10, 128}, true},
                      BlendCase{"SolidTranslucent", Blend::Alpha, {64, 32, 100, 128}, false},
                      BlendCase{"SolidAdditive", Blend::Additive, {30, 90, 20, 90}, false}),
    [](const auto& info) { return std::string(info.param.what); });

TEST(RasterTriangles, FlatColourBlendsAsPremultipliedArithmetic)
{
    // Two triangles of one straight colour over the whole 9 x 3 frame, pixels in pairs and alone.
    const float r = 0.8f, g = 0.4f, b = 0.1f, alpha = 0.5f;
    const int cr = int(r * alpha * 255), cg = int(g * alpha * 255), cb = int(b * alpha * 255), ca = int(alpha * 255);
    for (Blend blend : {Blend::Alpha, Blend::Additive}) {
        const int w = 9, h = 3;
        std::vector<std::uint32_t> pixels = backgroundFrame(w, h);
        Target target;
        target.bind(pixels.data(), w, h, w);
        std::vector<Vertex> quad{{-1, -1, r, g, b, alpha}, {10, -1, r, g, b, alpha}, {10, 4, r, g, b, alpha},
                                 {-1, -1, r, g, b, alpha}, {10, 4, r, g, b, alpha}, {-1, 4, r, g, b, alpha}};
        target.triangles(quad, nullptr, blend);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                Channels d = split(background(x, y)), got = split(pixels[y * w + x]);
                auto want = [&](int sc, int dc) { return blend == Blend::Alpha ? sc + dc * (255 - ca) / 255 : std::min(255, sc + dc); };
                SCOPED_TRACE(testing::Message() << (blend == Blend::Alpha ? "alpha" : "additive") << " pixel " << x << ", " << y);
                EXPECT_EQ(got.a, 255);
                EXPECT_LE(std::abs(got.r - want(cr, d.r)), 2);
                EXPECT_LE(std::abs(got.g - want(cg, d.g)), 2);
                EXPECT_LE(std::abs(got.b - want(cb, d.b)), 2);
            }
    }
}

TEST(RasterTriangles, FillThePixelsWhoseCentresLieInside)
{
    // Level, upright and slanted edges, a sliver and one reaching past the frame; opaque white on
    // black, so a pixel is lit exactly where the triangle covers its centre.
    struct Case {
        const char* what;
        float x0, y0, x1, y1, x2, y2;
    };
    const Case cases[] = {
        {"level top edge", 1.2f, 1.3f, 17.7f, 1.3f, 6.4f, 10.8f},
        {"level bottom edge", 9.1f, 0.2f, 18.6f, 11.7f, 0.3f, 11.7f},
        {"upright edge", 2.2f, 0.4f, 2.2f, 11.6f, 15.3f, 7.1f},
        {"slanted both ways", 0.7f, 5.3f, 12.4f, 0.6f, 17.2f, 10.9f},
        {"sliver", 0.6f, 0.7f, 19.3f, 11.2f, 18.1f, 11.6f},
        {"past the frame", -6.3f, -4.1f, 27.2f, 3.3f, 4.4f, 19.6f},
    };
    const int w = 20, h = 12;
    for (const Case& c : cases) {
        std::vector<std::uint32_t> pixels(w * h, 0xff000000u);
        Target target;
        target.bind(pixels.data(), w, h, w);
        std::vector<Vertex> tri{{c.x0, c.y0}, {c.x1, c.y1}, {c.x2, c.y2}};
        target.triangles(tri, nullptr, Blend::Alpha);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                double px = x + 0.5, py = y + 0.5;
                auto edge = [&](double ax, double ay, double bx, double by) { return (bx - ax) * (py - ay) - (by - ay) * (px - ax); };
                double e[3] = {edge(c.x0, c.y0, c.x1, c.y1), edge(c.x1, c.y1, c.x2, c.y2), edge(c.x2, c.y2, c.x0, c.y0)};
                // Centres on an edge may go either way.
                if (std::min({std::abs(e[0]), std::abs(e[1]), std::abs(e[2])}) < 1e-3)
                    continue;
                bool inside = (e[0] > 0 && e[1] > 0 && e[2] > 0) || (e[0] < 0 && e[1] < 0 && e[2] < 0);
                EXPECT_EQ(pixels[y * w + x], inside ? 0xffffffffu : 0xff000000u) << c.what << ", pixel " << x << ", " << y;
            }
    }
}

/// 16 x 1 opaque texels but for a clear one near the left end.
Texture gappedTexture()
{
    Texture t;
    t.width = 16;
    t.height = 1;
    for (int x = 0; x < 16; ++x)
        t.pixels.push_back(x == 1 ? 0u : join(255, x * 16, 255 - x * 9, 90));
    t.analyse();
    return t;
}

TEST(RasterTriangles, TexturedSampleThePictureAsTheArithmetic)
{
    // A picture spread over two triangles that cover the frame, smoothly sampled and tinted by
    // the corners' colour: wholly inside the picture, up to its last texels, and reaching past
    // its edges, where the edge texels repeat.
    struct Case {
        const char* what;
        float u0, v0, u1, v1;
        float r, g, b, a;
        float topAlpha; // alpha of the top corners; the others take a
    };
    const Case cases[] = {
        {"inside, white", 0.1f, 0.15f, 0.9f, 0.85f, 1, 1, 1, 1, 1},
        {"inside, tinted", 0.05f, 0.2f, 0.95f, 0.8f, 0.9f, 0.6f, 0.3f, 0.7f, 0.7f},
        {"up to the last column and row", 0.06f, 0.18f, 1.0f, 1.0f, 0.9f, 0.6f, 0.3f, 0.7f, 0.7f},
        {"past the edges, white", -0.3f, -0.4f, 1.3f, 1.4f, 1, 1, 1, 1, 1},
        {"past the edges, tinted", -0.2f, -0.3f, 1.25f, 1.3f, 0.5f, 1, 0.8f, 0.9f, 0.9f},
        {"fading towards the top", -0.1f, 0.0f, 1.1f, 1.0f, 1, 0.9f, 0.8f, 1, 0.2f},
    };
    Texture tex = sampleTexture();
    const int w = 20, h = 12;
    const float left = -1.3f, top = -0.7f, right = 21.1f, bottom = 12.9f;
    for (const Case& c : cases) {
        std::vector<std::uint32_t> pixels = backgroundFrame(w, h);
        Target target;
        target.bind(pixels.data(), w, h, w);
        auto corner = [&](float x, float y, float u, float v) {
            return Vertex{x, y, c.r, c.g, c.b, y == top ? c.topAlpha : c.a, u, v};
        };
        Vertex tl = corner(left, top, c.u0, c.v0), tr = corner(right, top, c.u1, c.v0);
        Vertex br = corner(right, bottom, c.u1, c.v1), bl = corner(left, bottom, c.u0, c.v1);
        std::vector<Vertex> quad{tl, tr, br, tl, br, bl};
        target.triangles(quad, &tex, Blend::Alpha);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                double fx = (x + 0.5 - left) / (right - left), fy = (y + 0.5 - top) / (bottom - top);
                // Centres on the shared diagonal are drawn by both triangles.
                if (std::abs(fx - fy) < 1e-3)
                    continue;
                double u = c.u0 + (c.u1 - c.u0) * fx, v = c.v0 + (c.v1 - c.v0) * fy;
                double tx = u * tex.width - 0.5, ty = v * tex.height - 0.5;
                int ix = int(std::floor(tx)), iy = int(std::floor(ty));
                double wx = tx - ix, wy = ty - iy;
                auto texel = [&](int cx, int cy, int channel) {
                    Channels t = split(tex.pixels[std::clamp(cy, 0, tex.height - 1) * tex.width + std::clamp(cx, 0, tex.width - 1)]);
                    return double(channel == 0 ? t.a : channel == 1 ? t.r : channel == 2 ? t.g : t.b);
                };
                auto smooth = [&](int channel) {
                    double t = texel(ix, iy, channel) * (1 - wx) + texel(ix + 1, iy, channel) * wx;
                    double b = texel(ix, iy + 1, channel) * (1 - wx) + texel(ix + 1, iy + 1, channel) * wx;
                    return t * (1 - wy) + b * wy;
                };
                double alpha = c.topAlpha + (c.a - c.topAlpha) * fy;
                double tint[4] = {alpha, c.r * alpha, c.g * alpha, c.b * alpha};
                double s[4];
                for (int k = 0; k < 4; ++k)
                    s[k] = smooth(k) * tint[k];
                Channels d = split(background(x, y)), got = split(pixels[y * w + x]);
                auto want = [&](int k, int dc) { return s[k] + dc * (1 - s[0] / 255); };
                SCOPED_TRACE(testing::Message() << c.what << ": pixel " << x << ", " << y);
                // Texel weights in 1/256 steps, the tint and the blend: a few levels of rounding.
                EXPECT_EQ(got.a, 255);
                EXPECT_LE(std::abs(got.r - want(1, d.r)), 4);
                EXPECT_LE(std::abs(got.g - want(2, d.g)), 4);
                EXPECT_LE(std::abs(got.b - want(3, d.b)), 4);
            }
    }
}

/// One frame's worth of primitives of every kind, some crossing the band edges below, and rows
/// that a later opaque band of texture and a solid bar cover from edge to edge, or over most of
/// the row (what lies beneath there is skipped, and must not show).
template <class Surface>
void drawScene(Surface& s, const Texture& tex, const Texture& gapped)
{
    s.clearLater(0x203040u);
    Quad rotated{3.5f, 1.2f, 20.0f, 6.0f, -5.0f, 17.0f};
    s.quad(rotated, &tex, {200, 180, 160, 220}, Blend::Alpha);
    Quad upright{-4.0f, 2.6f, 30.0f, 0.0f, 0.0f, 14.3f};
    s.quad(upright, &tex, {255, 255, 255, 255}, Blend::Alpha);
    Quad mirrored{2.0f, 4.0f, 25.0f, 0.0f, 0.0f, 9.0f, 1.0f, 0.0f, 0.0f, 1.0f};
    s.quad(mirrored, &tex, {90, 40, 10, 128}, Blend::Additive);
    s.quad(Quad{8.3f, -3.0f, 11.0f, 0.0f, 0.0f, 30.0f}, nullptr, {40, 20, 60, 100}, Blend::Alpha);
    std::vector<Vertex> fan{{1, 1, 1, 0.2f, 0.1f, 0.9f}, {38, 4, 0.3f, 1, 0.2f, 0.4f}, {12, 22, 1, 1, 1, 0}};
    s.triangles(fan, nullptr, Blend::Additive);
    std::vector<Vertex> textured{{30, 0, 1, 1, 1, 1, 0, 0}, {39, 20, 1, 1, 1, 1, 1, 0}, {20, 18, 1, 1, 1, 0.5f, 0.5f, 1}};
    s.triangles(textured, &tex, Blend::Alpha);
    // The texture's fully opaque middle row stretched over rows 8 to 15, tinted but opaque.
    s.quad(Quad{-2.0f, 8.0f, 44.0f, 0.0f, 0.0f, 7.0f, 0.0f, 1.0f / 3, 1.0f, 2.0f / 3}, &tex, {120, 200, 40, 255}, Blend::Alpha);
    s.quad(Quad{0.0f, 19.0f, 40.0f, 0.0f, 0.0f, 2.0f}, nullptr, {10, 20, 30, 255}, Blend::Alpha);
    s.quad(Quad{6.0f, 7.0f, 9.0f, 0.0f, 0.0f, 13.0f}, &tex, {255, 255, 255, 255}, Blend::Alpha);
    // Opaque over most of rows 3 to 5 but for the clear texel's pixels, and a bar over most of
    // rows 16 and 17.
    s.quad(Quad{1.0f, 3.0f, 39.0f, 0.0f, 0.0f, 3.0f}, &gapped, {255, 255, 255, 255}, Blend::Alpha);
    s.quad(Quad{2.0f, 16.0f, 35.0f, 0.0f, 0.0f, 2.0f}, nullptr, {70, 140, 210, 255}, Blend::Alpha);
    s.settleClear();
}

TEST(RasterBands, DrawTheSamePixelsAsOnePass)
{
    Texture tex = sampleTexture(), gapped = gappedTexture();
    const int w = 40, h = 23;
    std::vector<std::uint32_t> whole(w * h, 0x11u), banded(w * h, 0x22u);
    Target direct;
    direct.bind(whole.data(), w, h, w);
    drawScene(direct, tex, gapped);

    DrawList list;
    drawScene(list, tex, gapped);
    long pixels = 0;
    const int edges[] = {0, 5, 6, 17, h};
    for (int i = 0; i + 1 < 5; ++i) {
        Target band;
        band.bind(banded.data(), w, h, w);
        band.clipRows(edges[i], edges[i + 1]);
        list.replay(band);
        pixels += band.stats().pixels;
    }
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            ASSERT_EQ(banded[y * w + x], whole[y * w + x]) << "pixel " << x << ", " << y;
    // Rows and parts of rows hidden under the opaque ones are not drawn at all.
    EXPECT_LT(pixels, direct.stats().pixels);
}

} // namespace
} // namespace gloam::raster
