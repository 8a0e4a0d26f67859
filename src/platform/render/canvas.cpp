/*
 * Stores a picture as premultiplied float pixels, turns them into ARGB texture words, and supplies
 * the noise lattice and signed distances that painters evaluate per pixel. A canvas either owns
 * its pixels, shares a whole picture's, or writes into a caller's strip, and rowBegin_, rowEnd_
 * and heldBegin_ let the same row code serve all three. Rows must be cleared before painting,
 * because shade blends over what is there, and painted before they are converted.
 */
#include "platform/render/canvas.h"

#include <algorithm>
#include <cmath>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace gloam::art {

// Sizes below 1 become 1, so the division by height_ is defined and there is at least one pixel.
Canvas::Canvas(int width, int height, float unitsWide, float unitsHigh, std::uint32_t seed, bool cleared)
    : width_(std::max(width, 1)), height_(std::max(height, 1)), unitsWide_(unitsWide), unitsHigh_(unitsHigh), seed_(seed),
      rowBegin_(0), rowEnd_(height_)
{
    // Raw storage: a large picture's pixels are first touched by the threads that paint them,
    // not all at once here.
    const std::size_t count = static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_);
    pixels_.reset(static_cast<Paint*>(::operator new[](count * sizeof(Paint))));
    data_ = pixels_.get();
    // A 200 x 100 picture gets pixel_ 0.01 and aspect_ 2.
    pixel_ = 1.0f / static_cast<float>(height_);
    aspect_ = static_cast<float>(width_) * pixel_;
    if (cleared)
        clearRows();
}

// The caller keeps ownership of rows, as pixels_ stays null. With rowBegin 32, heldBegin_ is 32
// and at(0, 32) is rows[0]. An end before the beginning gives an empty strip.
Canvas::Canvas(int width, int height, float unitsWide, float unitsHigh, std::uint32_t seed, int rowBegin, int rowEnd, Paint* rows)
    : width_(std::max(width, 1)), height_(std::max(height, 1)), unitsWide_(unitsWide), unitsHigh_(unitsHigh), seed_(seed),
      data_(rows), rowBegin_(std::clamp(rowBegin, 0, height_)), rowEnd_(std::clamp(rowEnd, rowBegin_, height_)),
      heldBegin_(rowBegin_)
{
    pixel_ = 1.0f / static_cast<float>(height_);
    aspect_ = static_cast<float>(width_) * pixel_;
}

void Canvas::clearRows()
{
    const std::size_t w = static_cast<std::size_t>(width_);
    std::fill(data_ + static_cast<std::size_t>(rowBegin_ - heldBegin_) * w, data_ + static_cast<std::size_t>(rowEnd_ - heldBegin_) * w,
              Paint{});
}

// Borrows whole's pixels, so whole must outlive this canvas. heldBegin_ stays 0, which means rows
// are counted from the start of whole's data.
Canvas::Canvas(Canvas& whole, int rowBegin, int rowEnd)
    : width_(whole.width_), height_(whole.height_), aspect_(whole.aspect_), unitsWide_(whole.unitsWide_),
      unitsHigh_(whole.unitsHigh_), pixel_(whole.pixel_), seed_(whole.seed_), data_(whole.data_),
      rowBegin_(std::clamp(rowBegin, 0, whole.height_)), rowEnd_(std::clamp(rowEnd, rowBegin_, whole.height_))
{
}

void Canvas::toTexture(raster::Texture& out) const
{
    out.width = width_;
    out.height = height_;
    out.pixels.resize(static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_));
    out.rows.assign(static_cast<std::size_t>(height_), raster::Texture::Row{});
    // The sizing above has to come first, since toTextureRows writes through out's pointer and
    // never grows it.
    toTextureRows(out);
    out.analyseWhole();
}

void Canvas::toTextureRows(raster::Texture& out) const
{
    toArgbRows(out.pixels.data() + static_cast<std::size_t>(rowBegin_) * static_cast<std::size_t>(width_));
    out.analyseRows(rowBegin_, rowEnd_);
}

void Canvas::toArgbRows(std::uint32_t* to) const
{
    auto byte = [](float v) {
        float s = v * 255.0f + 0.5f;
        return s <= 0 ? 0u : s >= 255 ? 255u : static_cast<std::uint32_t>(s);
    };
    const std::size_t w = static_cast<std::size_t>(width_);
    const Paint* from = data_ + static_cast<std::size_t>(rowBegin_ - heldBegin_) * w;
    const std::size_t count = static_cast<std::size_t>(rowEnd_ - rowBegin_) * w;
    std::size_t i = 0;
#if defined(__SSE2__)
    // Two texels at a time, each texel's four channels side by side: the same rounding and
    // clamping as byte() below (a channel at or below 0 is 0, at or above 255 is 255, else cut
    // down), so the pictures come out the same to the bit.
    static_assert(sizeof(Paint) == 4 * sizeof(float));
    const __m128 k255 = _mm_set1_ps(255.0f), kHalf = _mm_set1_ps(0.5f), kZero = _mm_setzero_ps();
    const __m128i kOne = _mm_set1_epi16(1);
    auto channels = [&](const Paint& p) {
        __m128 v = _mm_add_ps(_mm_mul_ps(_mm_loadu_ps(&p.r), k255), kHalf);
        return _mm_cvttps_epi32(_mm_min_ps(_mm_max_ps(v, kZero), k255));
    };
    for (; i + 2 <= count; i += 2) {
        // r, g, b, a of both texels in 16-bit lanes.
        __m128i c = _mm_packs_epi32(channels(from[i]), channels(from[i + 1]));
        // Copies each texel's alpha into all four of its lanes, ready for the per-channel minimum.
        __m128i a = _mm_shufflehi_epi16(_mm_shufflelo_epi16(c, 0xff), 0xff);
        // Alpha this faint cannot be seen; calling it clear lets drawing skip it.
        a = _mm_and_si128(a, _mm_cmpgt_epi16(a, kOne));
        // Keeps colour at or below alpha, as premultiplied words need, and clears the colour too
        // where alpha was just zeroed.
        c = _mm_min_epi16(c, a);
        // b, g, r, a: the texture's byte order.
        c = _mm_shufflehi_epi16(_mm_shufflelo_epi16(c, _MM_SHUFFLE(3, 0, 1, 2)), _MM_SHUFFLE(3, 0, 1, 2));
        _mm_storel_epi64(reinterpret_cast<__m128i*>(to + i), _mm_packus_epi16(c, c));
    }
#endif
    // Takes the odd last pixel after the paired loop, or every pixel where SSE2 is missing.
    for (; i < count; ++i) {
        const Paint& p = from[i];
        std::uint32_t a = byte(p.a);
        // Alpha this faint cannot be seen; calling it clear lets drawing skip it.
        if (a < 2)
            a = 0;
        // With alpha 0.5 and red 0.6 the bytes are 128 and 153, so red is held to 128.
        std::uint32_t r = std::min(byte(p.r), a), g = std::min(byte(p.g), a), b = std::min(byte(p.b), a);
        to[i] = (a << 24) | (r << 16) | (g << 8) | b;
    }
}

const NoiseCell& moveNoiseCell(NoiseCell& n, int ix, int iy, std::uint32_t seed)
{
    // Going from cell 4 to 5, the old right corners b and d become the left corners a and c,
    // leaving two hashes to compute. Any other move, or a new seed, computes all four.
    if (n.valid && n.seed == seed && n.iy == iy && n.ix + 1 == ix) {
        n.a = n.b;
        n.c = n.d;
        n.b = hash2(ix + 1, iy, seed);
        n.d = hash2(ix + 1, iy + 1, seed);
        n.ix = ix;
        return n;
    }
    n.ix = ix;
    n.iy = iy;
    n.seed = seed;
    n.valid = true;
    n.a = hash2(ix, iy, seed);
    n.b = hash2(ix + 1, iy, seed);
    n.c = hash2(ix, iy + 1, seed);
    n.d = hash2(ix + 1, iy + 1, seed);
    return n;
}

float sdCircle(Vec2 p, Vec2 centre, float radius) { return (p - centre).length() - radius; }

float sdSegment(Vec2 p, Vec2 a, Vec2 b, float ra, float rb)
{
    Vec2 pa = p - a, ba = b - a;
    float len2 = ba.sqrLength();
    // h is the nearest place along the segment, 0 at a and 1 at b. A segment of no length takes h
    // 0 and acts as a circle of radius ra.
    float h = len2 > 0 ? std::clamp(Vec2::dot(pa, ba) / len2, 0.0f, 1.0f) : 0.0f;
    return (pa - ba * h).length() - (ra + (rb - ra) * h);
}

float sdTriangle(Vec2 p, Vec2 a, Vec2 b, Vec2 c)
{
    Vec2 e0 = b - a, e1 = c - b, e2 = a - c;
    Vec2 v0 = p - a, v1 = p - b, v2 = p - c;
    auto proj = [](Vec2 v, Vec2 e) {
        float h = std::clamp(Vec2::dot(v, e) / e.sqrLength(), 0.0f, 1.0f);
        return v - e * h;
    };
    Vec2 pq0 = proj(v0, e0), pq1 = proj(v1, e1), pq2 = proj(v2, e2);
    // The winding sign lets corners come in either order. The three must be distinct, as proj
    // divides by each edge's squared length.
    float s = (e0.x * e2.y - e0.y * e2.x) > 0 ? 1.0f : -1.0f;
    Vec2 d0{pq0.sqrLength(), s * (v0.x * e0.y - v0.y * e0.x)};
    Vec2 d1{pq1.sqrLength(), s * (v1.x * e1.y - v1.y * e1.x)};
    Vec2 d2{pq2.sqrLength(), s * (v2.x * e2.y - v2.y * e2.x)};
    float dist = std::min({d0.x, d1.x, d2.x});
    float side = std::min({d0.y, d1.y, d2.y});
    return -std::sqrt(dist) * (side > 0 ? 1.0f : -1.0f);
}

float sdEllipse(Vec2 p, Vec2 centre, Vec2 radii)
{
    // Scaled-circle approximation; good enough for soft art edges.
    Vec2 q{(p.x - centre.x) / radii.x, (p.y - centre.y) / radii.y};
    // k is 1 on the outline, so the zero line is exact while distances elsewhere are approximate:
    // radii (4, 2) and a point 8 along x give 2, not 4. Both radii must be nonzero.
    float k = q.length();
    return (k - 1.0f) * std::min(radii.x, radii.y);
}

float smoothUnion(float a, float b, float k)
{
    // Once a and b differ by k or more, this is the plain minimum. Equal distances dip deepest, by
    // k / 4: 0.2 and 0.2 with k 0.1 give 0.175. k must be above 0.
    float h = std::clamp(0.5f + 0.5f * (b - a) / k, 0.0f, 1.0f);
    return b + (a - b) * h - k * h * (1 - h);
}


} // namespace gloam::art
