#pragma once
// The painter's tools for procedural art (detail of the render module): a float canvas with
// y up, shapes as signed distances with soft edges, and value noise. Art coordinates: the canvas
// spans x in [0, aspect] and y in [0, 1], so circles stay round whatever the picture's shape.
#include "platform/core/math.h"
#include "platform/render/raster.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <type_traits>
#include <vector>

namespace gloam::art {

/// Premultiplied colour while painting.
struct Paint {
    float r = 0, g = 0, b = 0, a = 0;
};

inline Paint paint(Color c, float coverage = 1)
{
    float a = c.a * coverage;
    return {c.r * a, c.g * a, c.b * a, a};
}

class Canvas {
public:
    /// A clear picture; with cleared false its pixels are left as they come, each strip then
    /// clears its own rows (clearRows) on the thread that paints it.
    Canvas(int width, int height, float unitsWide, float unitsHigh, std::uint32_t seed, bool cleared = true);
    /// Rows [rowBegin, rowEnd) of whole, with its size and seed: shade and mask touch only those
    /// rows of whole's pixels, so strips of one picture can be painted on threads of their own.
    Canvas(Canvas& whole, int rowBegin, int rowEnd);
    /// Rows [rowBegin, rowEnd) of a picture of that size and seed, held in `rows` (one row of
    /// width pixels after another, from rowBegin on) and left as they come: a picture painted
    /// strip by strip, each strip then turned into its rows of the texture, never whole.
    Canvas(int width, int height, float unitsWide, float unitsHigh, std::uint32_t seed, int rowBegin, int rowEnd, Paint* rows);
    Canvas(const Canvas&) = delete;
    Canvas& operator=(const Canvas&) = delete;

    int width() const { return width_; }
    int height() const { return height_; }
    /// Art width (height is 1).
    float aspect() const { return aspect_; }
    /// World (or UI) units the picture spans, for detail that keeps its real size.
    float unitsWide() const { return unitsWide_; }
    float unitsHigh() const { return unitsHigh_; }
    /// One pixel in art units.
    float pixel() const { return pixel_; }
    std::uint32_t seed() const { return seed_; }

    /// Coverage of a shape at signed distance d (negative inside), antialiased over a pixel.
    float cover(float d) const { return std::clamp(0.5f - d / pixel_, 0.0f, 1.0f); }
    /// Soft coverage over `soft` art units.
    static float soft(float d, float soft) { return std::clamp(0.5f - d / soft, 0.0f, 1.0f); }

    /// The art x of a column's pixel centres, as shade gives it.
    float columnX(int x) const { return (static_cast<float>(x) + 0.5f) * pixel_; }

    /// Makes this canvas's rows clear.
    void clearRows();

    /// Calls f(p) at each pixel centre (art coordinates) and lays what it returns over the pixel.
    /// A painter that works out once what a whole column shares takes f(p, column) instead.
    template <class F>
    void shade(F&& f)
    {
        for (int y = rowBegin_; y < rowEnd_; ++y) {
            float py = 1.0f - (static_cast<float>(y) + 0.5f) * pixel_;
            for (int x = 0; x < width_; ++x) {
                Vec2 p{columnX(x), py};
                Paint s;
                if constexpr (std::is_invocable_v<F&, Vec2, int>)
                    s = f(p, x);
                else
                    s = f(p);
                Paint& d = at(x, y);
                float k = 1 - s.a;
                d = {s.r + d.r * k, s.g + d.g * k, s.b + d.b * k, s.a + d.a * k};
            }
        }
    }
    /// Multiplies the alpha (and colour) of every pixel by f(p) in 0..1.
    template <class F>
    void mask(F&& f)
    {
        for (int y = rowBegin_; y < rowEnd_; ++y) {
            float py = 1.0f - (static_cast<float>(y) + 0.5f) * pixel_;
            for (int x = 0; x < width_; ++x) {
                float k = std::clamp(f(Vec2{(static_cast<float>(x) + 0.5f) * pixel_, py}), 0.0f, 1.0f);
                Paint& d = at(x, y);
                d = {d.r * k, d.g * k, d.b * k, d.a * k};
            }
        }
    }

    Paint& at(int x, int y) { return data_[static_cast<std::size_t>(y - heldBegin_) * static_cast<std::size_t>(width_) + static_cast<std::size_t>(x)]; }
    const Paint& at(int x, int y) const { return data_[static_cast<std::size_t>(y - heldBegin_) * static_cast<std::size_t>(width_) + static_cast<std::size_t>(x)]; }

    /// The whole picture, every strip of it painted.
    void toTexture(raster::Texture& out) const;
    /// This canvas's rows into out, whose pixels and row notes are sized to the picture already.
    void toTextureRows(raster::Texture& out) const;
    /// This canvas's rows as ARGB words into to, one row of width after another.
    void toArgbRows(std::uint32_t* to) const;

private:
    int width_, height_;
    float aspect_, unitsWide_, unitsHigh_, pixel_;
    std::uint32_t seed_;
    struct Release {
        void operator()(Paint* p) const { ::operator delete[](p); }
    };
    std::unique_ptr<Paint[], Release> pixels_;
    Paint* data_;
    int rowBegin_, rowEnd_;
    /// The first row data_ holds (0 unless the canvas holds one strip alone).
    int heldBegin_ = 0;
};

// Signed distances (negative inside).
float sdCircle(Vec2 p, Vec2 centre, float radius);
/// Box with half extents and corner radius. (Inline, as most pictures shade one at every pixel;
/// inside the corners' reach the distance needs no root.)
inline float sdBox(Vec2 p, Vec2 centre, Vec2 half, float radius = 0)
{
    Vec2 d{std::fabs(p.x - centre.x) - half.x + radius, std::fabs(p.y - centre.y) - half.y + radius};
    const float inner = std::min(std::max(d.x, d.y), 0.0f);
    if (!(d.x > 0) && !(d.y > 0))
        return 0.0f + inner - radius;
    Vec2 outside{std::max(d.x, 0.0f), std::max(d.y, 0.0f)};
    return outside.length() + inner - radius;
}
/// Capsule along a segment with a radius that tapers from ra (at a) to rb (at b).
float sdSegment(Vec2 p, Vec2 a, Vec2 b, float ra, float rb);
float sdTriangle(Vec2 p, Vec2 a, Vec2 b, Vec2 c);
float sdEllipse(Vec2 p, Vec2 centre, Vec2 radii);
/// Union that melts shapes together over k.
float smoothUnion(float a, float b, float k);

// Noise in 0..1.

// Inline, as they are shaded at every pixel of every picture.
inline float hash(std::uint32_t x)
{
    x ^= x >> 16;
    x *= 0x7feb352du;
    x ^= x >> 15;
    x *= 0x846ca68bu;
    x ^= x >> 16;
    return static_cast<float>(x & 0xffffffu) / static_cast<float>(0xffffff);
}

inline float hash2(int x, int y, std::uint32_t seed)
{
    return hash(static_cast<std::uint32_t>(x) * 0x8da6b343u ^ static_cast<std::uint32_t>(y) * 0xd8163841u ^ seed * 0xcb1ab31fu);
}

/// floor(v) as a float and as an int, without a call where the processor has no rounding
/// instruction: a cut towards zero, one down for negative fractions (the same value wherever an
/// int holds it).
inline float floorToInt(float v, int& out)
{
    if (!(std::fabs(v) < 1e9f)) {
        float f = std::floor(v);
        out = static_cast<int>(f);
        return f;
    }
    int i = static_cast<int>(v);
    float f = static_cast<float>(i);
    if (f > v) {
        --i;
        f -= 1.0f;
    }
    out = i;
    return f;
}

/// The corners of the lattice cell a noise last looked up, per thread and by seed: neighbouring
/// pixels mostly share a cell, so its four hashes are worked out once for many pixels, and a
/// step into the next cell along x reuses the two corners the cells share.
struct NoiseCell {
    int ix = 0, iy = 0;
    std::uint32_t seed = 0;
    bool valid = false;
    float a = 0, b = 0, c = 0, d = 0;
};

/// Makes n the cell at ix, iy of seed: a step along x from the cell before keeps two corners.
const NoiseCell& moveNoiseCell(NoiseCell& n, int ix, int iy, std::uint32_t seed);

inline NoiseCell& noiseCellSlot(std::uint32_t seed)
{
    thread_local NoiseCell cells[16];
    return cells[seed & 15u];
}

[[gnu::always_inline]] inline const NoiseCell& noiseCell(int ix, int iy, std::uint32_t seed)
{
    NoiseCell& n = noiseCellSlot(seed);
    if (n.ix == ix && n.iy == iy && n.seed == seed && n.valid)
        return n;
    return moveNoiseCell(n, ix, iy, seed);
}

inline float valueNoise(Vec2 p, std::uint32_t seed)
{
    int ix = 0, iy = 0;
    float fx = floorToInt(p.x, ix), fy = floorToInt(p.y, iy);
    float tx = p.x - fx, ty = p.y - fy;
    tx = tx * tx * (3 - 2 * tx);
    ty = ty * ty * (3 - 2 * ty);
    const NoiseCell& n = noiseCell(ix, iy, seed);
    float a = n.a, b = n.b, c = n.c, d = n.d;
    return (a + (b - a) * tx) + ((c + (d - c) * tx) - (a + (b - a) * tx)) * ty;
}

inline float fbm(Vec2 p, std::uint32_t seed, int octaves = 4)
{
    float sum = 0, amp = 0.5f, norm = 0;
    for (int i = 0; i < octaves; ++i) {
        sum += valueNoise(p, seed + static_cast<std::uint32_t>(i) * 101u) * amp;
        norm += amp;
        p = p * 2.03f;
        amp *= 0.5f;
    }
    return sum / norm;
}

/// fbm and valueNoise at each pixel of a canvas, with what a column or a row shares worked out
/// once: per octave, the lattice cell and the smoothed place in it along x for each column, and
/// along y for the row in hand. The noise is taken at (mapX(p.x), mapY(p.y)), the same values
/// to the bit as fbm or valueNoise there. For shade's f(p, column).
template <class MapX, class MapY>
class PixelNoise {
public:
    PixelNoise(const Canvas& c, MapX mapX, MapY mapY, std::uint32_t seed, int octaves)
        : mapY_(mapY), seed_(seed), octaves_(std::clamp(octaves, 1, kMaxOctaves))
    {
        columns_.resize(static_cast<std::size_t>(c.width()) * static_cast<std::size_t>(octaves_));
        for (int x = 0; x < c.width(); ++x) {
            float v = mapX(c.columnX(x));
            for (int i = 0; i < octaves_; ++i) {
                columns_[static_cast<std::size_t>(x * octaves_ + i)] = along(v);
                v = v * 2.03f;
            }
        }
    }

    /// fbm(p', seed, octaves) with p' = (mapX(p.x), mapY(p.y)), x being p's column.
    float fbm(Vec2 p, int x)
    {
        row(p.y);
        const Along* col = &columns_[static_cast<std::size_t>(x * octaves_)];
        float sum = 0, amp = 0.5f, norm = 0;
        for (int i = 0; i < octaves_; ++i) {
            sum += at(col[i], rows_[i], seed_ + static_cast<std::uint32_t>(i) * 101u) * amp;
            norm += amp;
            amp *= 0.5f;
        }
        return sum / norm;
    }
    /// valueNoise(p', seed) with p' as for fbm.
    float value(Vec2 p, int x)
    {
        row(p.y);
        return at(columns_[static_cast<std::size_t>(x * octaves_)], rows_[0], seed_);
    }

private:
    static constexpr int kMaxOctaves = 8;
    struct Along {
        int cell = 0;
        float t = 0;
    };
    static Along along(float v)
    {
        Along a;
        float f = floorToInt(v, a.cell);
        float t = v - f;
        a.t = t * t * (3 - 2 * t);
        return a;
    }
    static float at(const Along& x, const Along& y, std::uint32_t seed)
    {
        const NoiseCell& n = noiseCell(x.cell, y.cell, seed);
        float a = n.a, b = n.b, c = n.c, d = n.d, tx = x.t, ty = y.t;
        return (a + (b - a) * tx) + ((c + (d - c) * tx) - (a + (b - a) * tx)) * ty;
    }
    void row(float py)
    {
        if (haveRow_ && py == rowAt_)
            return;
        haveRow_ = true;
        rowAt_ = py;
        float v = mapY_(py);
        for (int i = 0; i < octaves_; ++i) {
            rows_[i] = along(v);
            v = v * 2.03f;
        }
    }

    MapY mapY_;
    std::uint32_t seed_;
    int octaves_;
    std::vector<Along> columns_;
    Along rows_[kMaxOctaves];
    bool haveRow_ = false;
    float rowAt_ = 0;
};

inline Color mix(Color a, Color b, float t) { return Color::lerp(a, b, t); }

} // namespace gloam::art
