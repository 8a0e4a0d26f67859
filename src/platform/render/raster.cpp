#include "platform/render/raster.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace gloam::raster {

namespace {

constexpr std::uint32_t kOpaque = 0xff000000u;
/// Pixels of a row that a later opaque picture must cover before what lies beneath is cut
/// around it: narrower covers would split rows for little gain.
constexpr int kWorthSkipping = 32;

// The loops over a picture's row or a rectangle's row are built twice where the CPU can be asked
// at start-up: once with the wide vector unit most desktop cores have, once for any core. The
// browser build and other CPUs get the one plain build.
#if defined(__x86_64__) && defined(__ELF__) && defined(__GNUC__) && !defined(__EMSCRIPTEN__) && !defined(__clang__)
#define GLOAM_WIDE_ROWS __attribute__((target_clones("avx2", "default")))
#else
#define GLOAM_WIDE_ROWS
#endif

// Two channels per 32-bit word (red/blue and alpha/green) keep the blend to two multiplies.
inline std::uint32_t scale32(std::uint32_t c, std::uint32_t k256)
{
    std::uint32_t rb = ((c & 0x00ff00ffu) * k256 >> 8) & 0x00ff00ffu;
    std::uint32_t ag = (((c >> 8) & 0x00ff00ffu) * k256 >> 8) & 0x00ff00ffu;
    return rb | (ag << 8);
}

inline std::uint32_t lerp32(std::uint32_t a, std::uint32_t b, std::uint32_t f256)
{
    std::uint32_t g = 256 - f256;
    std::uint32_t rb = (((a & 0x00ff00ffu) * g + (b & 0x00ff00ffu) * f256) >> 8) & 0x00ff00ffu;
    std::uint32_t ag = ((((a >> 8) & 0x00ff00ffu) * g + ((b >> 8) & 0x00ff00ffu) * f256) >> 8) & 0x00ff00ffu;
    return rb | (ag << 8);
}

inline std::uint32_t over(std::uint32_t dst, std::uint32_t src)
{
    std::uint32_t sa = src >> 24;
    if (sa == 255)
        return src;
    return (src + scale32(dst, 256 - (sa + (sa >> 7)))) | kOpaque;
}

inline std::uint32_t add(std::uint32_t dst, std::uint32_t src)
{
    std::uint32_t rb = (dst & 0x00ff00ffu) + (src & 0x00ff00ffu);
    std::uint32_t g = (dst & 0x0000ff00u) + (src & 0x0000ff00u);
    std::uint32_t rbCarry = rb & 0x01000100u;
    rb = (rb | (rbCarry - (rbCarry >> 8))) & 0x00ff00ffu;
    g = g > 0xff00u ? 0xff00u : g;
    return rb | g | kOpaque;
}

inline std::uint32_t modulate(std::uint32_t p, Rgba k)
{
    std::uint32_t a = (p >> 24) * (k.a + (k.a >> 7)) >> 8;
    std::uint32_t r = ((p >> 16) & 0xff) * (k.r + (k.r >> 7)) >> 8;
    std::uint32_t g = ((p >> 8) & 0xff) * (k.g + (k.g >> 7)) >> 8;
    std::uint32_t b = (p & 0xff) * (k.b + (k.b >> 7)) >> 8;
    return (a << 24) | (r << 16) | (g << 8) | b;
}

inline std::uint32_t pack(Rgba c) { return (c.a << 24) | (c.r << 16) | (c.g << 8) | c.b; }

inline std::uint32_t toByte(float v)
{
    float s = v * 255.0f + 0.5f;
    return s <= 0 ? 0u : s >= 255 ? 255u : static_cast<std::uint32_t>(s);
}

// A picture's texels as the row loops read them, one reader per format: a row's by column, or
// any texel by column and row.
struct ArgbRow {
    const std::uint32_t* texels;
    std::uint32_t operator[](int x) const { return texels[x]; }
};
struct Index8Row {
    const std::uint8_t* indices;
    const std::uint32_t* colours;
    std::uint32_t operator[](int x) const { return colours[indices[x]]; }
};
struct Index16Row {
    const std::uint16_t* indices;
    const std::uint32_t* colours;
    std::uint32_t operator[](int x) const { return colours[indices[x]]; }
};

template <Texture::Format F>
struct Texels {
    const Texture& t;
    std::size_t offset(int x, int y) const { return static_cast<std::size_t>(y) * static_cast<std::size_t>(t.width) + static_cast<std::size_t>(x); }
    std::uint32_t at(int x, int y) const
    {
        if constexpr (F == Texture::Format::Index8)
            return t.palette[t.rowColours[static_cast<std::size_t>(y)] + t.index8[offset(x, y)]];
        else if constexpr (F == Texture::Format::Index16)
            return t.palette[t.index16[offset(x, y)]];
        else
            return t.pixels[offset(x, y)];
    }
    auto row(int y) const
    {
        if constexpr (F == Texture::Format::Index8)
            return Index8Row{t.index8.data() + offset(0, y), t.palette.data() + t.rowColours[static_cast<std::size_t>(y)]};
        else if constexpr (F == Texture::Format::Index16)
            return Index16Row{t.index16.data() + offset(0, y), t.palette.data()};
        else
            return ArgbRow{t.pixels.data() + offset(0, y)};
    }
};

/// Bilinear texel at 16.16 texel coordinates, clamped to the edges.
inline std::uint32_t sample(const Texture& t, int fx, int fy)
{
    int ix = fx >> 16, iy = fy >> 16;
    std::uint32_t wx = static_cast<std::uint32_t>((fx >> 8) & 0xff);
    std::uint32_t wy = static_cast<std::uint32_t>((fy >> 8) & 0xff);
    int x0 = std::clamp(ix, 0, t.width - 1), x1 = std::clamp(ix + 1, 0, t.width - 1);
    int y0 = std::clamp(iy, 0, t.height - 1), y1 = std::clamp(iy + 1, 0, t.height - 1);
    std::uint32_t top = lerp32(t.texel(x0, y0), t.texel(x1, y0), wx);
    std::uint32_t bottom = lerp32(t.texel(x0, y1), t.texel(x1, y1), wx);
    return lerp32(top, bottom, wy);
}

/// sample for coordinates whose texel and its right and lower neighbours lie inside.
inline std::uint32_t sampleInside(const Texture& t, int fx, int fy)
{
    std::uint32_t wx = static_cast<std::uint32_t>((fx >> 8) & 0xff);
    std::uint32_t wy = static_cast<std::uint32_t>((fy >> 8) & 0xff);
    int x = fx >> 16, y = fy >> 16;
    if (t.format == Texture::Format::Argb) {
        const std::uint32_t* r0 = t.pixels.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(t.width) + x;
        const std::uint32_t* r1 = r0 + t.width;
        return lerp32(lerp32(r0[0], r0[1], wx), lerp32(r1[0], r1[1], wx), wy);
    }
    return lerp32(lerp32(t.texel(x, y), t.texel(x + 1, y), wx), lerp32(t.texel(x, y + 1), t.texel(x + 1, y + 1), wx), wy);
}

/// Narrows [lo, hi) of pixel centres x + 0.5 to where base + slope * x lies in [0, limit);
/// inverse is 1 / slope, worked out once per primitive.
inline bool narrow(float base, float slope, float inverse, float limit, float& lo, float& hi)
{
    if (std::fabs(slope) < 1e-12f)
        return base >= 0 && base < limit;
    float a = -base * inverse, b = (limit - base) * inverse;
    if (a > b)
        std::swap(a, b);
    lo = std::max(lo, a);
    hi = std::min(hi, b);
    return lo < hi;
}

/// std::lround without the library call, for the texel position at the start of each row: the
/// fraction left after truncating is exact, so halves round away from zero just as there.
inline long roundAway(float v)
{
    long whole = static_cast<long>(v);
    float fraction = v - static_cast<float>(whole);
    return whole + (fraction >= 0.5f ? 1 : 0) - (fraction <= -0.5f ? 1 : 0);
}

inline int firstPixel(float x) { return static_cast<int>(std::ceil(x - 0.5f)); }

/// firstPixel for a row's narrowed span, whose ends lie in [0.5, width + 0.5]: truncation
/// and one compare, cheaper than a ceiling where the CPU has no rounding instruction.
inline int firstPixelInRow(float x)
{
    float v = x - 0.5f;
    int t = static_cast<int>(v);
    return t + (static_cast<float>(t) < v ? 1 : 0);
}

// Two pixels at a time in 16-bit lanes; the compiler maps these onto the CPU's vector unit.
using U16x8 = std::uint16_t __attribute__((vector_size(16)));
using U8x8 = std::uint8_t __attribute__((vector_size(8)));

inline U16x8 widen(const std::uint32_t* two)
{
    U8x8 b;
    std::memcpy(&b, two, sizeof b);
    return __builtin_convertvector(b, U16x8);
}

/// Stores two pixels made opaque: what the frame holds is always fully opaque.
inline void storeOpaque(std::uint32_t* two, U16x8 v)
{
    U8x8 b = __builtin_convertvector(v, U8x8);
    std::uint64_t packed;
    std::memcpy(&packed, &b, sizeof packed);
    packed |= 0xff000000ff000000ull;
    std::memcpy(two, &packed, sizeof packed);
}

/// The tint's channels as multipliers for two pixels' lanes (blue, green, red, alpha), each
/// scaled so that 255 keeps a channel as it is.
inline U16x8 tintLanes(Rgba k)
{
    auto m = [](std::uint32_t c) { return static_cast<std::uint16_t>(c + (c >> 7)); };
    std::uint16_t b = m(k.b), g = m(k.g), r = m(k.r), a = m(k.a);
    return U16x8{b, g, r, a, b, g, r, a};
}

/// dst = src over dst for two pixels given as lanes.
inline void over2(std::uint32_t* dst, U16x8 s)
{
    U16x8 d = widen(dst);
    U16x8 a = __builtin_shufflevector(s, s, 3, 3, 3, 3, 7, 7, 7, 7);
    U16x8 inv = 256 - a - (a >> 7);
    storeOpaque(dst, s + ((d * inv) >> 8));
}

/// dst = src over dst for two pixels.
inline void over2(std::uint32_t* dst, const std::uint32_t* src)
{
    U16x8 s = widen(src), d = widen(dst);
    U16x8 a = __builtin_shufflevector(s, s, 3, 3, 3, 3, 7, 7, 7, 7);
    U16x8 inv = 256 - a - (a >> 7);
    storeOpaque(dst, s + ((d * inv) >> 8));
}

/// One upright run over a texture row; every pixel of [x0, x1) maps inside the row.
/// dst = dst + src for two pixels, each channel saturating.
inline void add2(std::uint32_t* dst, U16x8 src)
{
    U16x8 sum = src + widen(dst);
    U16x8 top{255, 255, 255, 255, 255, 255, 255, 255};
    storeOpaque(dst, sum > top ? top : sum);
}

inline void add2(std::uint32_t* dst, const std::uint32_t* src)
{
    U16x8 sum = widen(src) + widen(dst);
    U16x8 top{255, 255, 255, 255, 255, 255, 255, 255};
    storeOpaque(dst, sum > top ? top : sum);
}

// Four pixels a step in 16-bit lanes: one register on a wide vector unit, two otherwise.
using U16x16 = std::uint16_t __attribute__((vector_size(32)));
using U8x16 = std::uint8_t __attribute__((vector_size(16)));
using U32x4 = std::uint32_t __attribute__((vector_size(16)));

/// Four pixels' lanes (blue, green, red, alpha each) through one pointer, so that the wide
/// vectors never cross a call.
struct Lanes4 {
    U16x16 v;
};

[[gnu::always_inline]] inline void widen4(Lanes4& out, const std::uint32_t* four)
{
    U8x16 b;
    std::memcpy(&b, four, sizeof b);
    out.v = __builtin_convertvector(b, U16x16);
}

[[gnu::always_inline]] inline void storeOpaque4(std::uint32_t* four, const Lanes4& v)
{
    U8x16 b = __builtin_convertvector(v.v, U8x16);
    U32x4 w;
    std::memcpy(&w, &b, sizeof w);
    w |= kOpaque;
    std::memcpy(four, &w, sizeof w);
}

/// What is left of the pixel beneath a source of these alphas: 256 - alpha, with 255 leaving none.
[[gnu::always_inline]] inline void coverLeft4(Lanes4& inv, const Lanes4& s)
{
    U16x16 a = __builtin_shufflevector(s.v, s.v, 3, 3, 3, 3, 7, 7, 7, 7, 11, 11, 11, 11, 15, 15, 15, 15);
    inv.v = 256 - a - (a >> 7);
}

/// dst = src over dst for four pixels, inv from coverLeft4.
[[gnu::always_inline]] inline void over4(std::uint32_t* dst, const Lanes4& s, const Lanes4& inv)
{
    Lanes4 d;
    widen4(d, dst);
    d.v = s.v + ((d.v * inv.v) >> 8);
    storeOpaque4(dst, d);
}

/// dst = dst + src for four pixels, each channel saturating.
[[gnu::always_inline]] inline void add4(std::uint32_t* dst, const Lanes4& s)
{
    Lanes4 d;
    widen4(d, dst);
    d.v += s.v;
    d.v = d.v > 255 ? U16x16{} + 255 : d.v;
    storeOpaque4(dst, d);
}

// Eight pixels a step as whole 32-bit words: red with blue and alpha with green each share a
// word's two 16-bit halves, so one multiply scales two channels with no widening. Channels of
// premultiplied colour never carry into their neighbours here.
using U32x8 = std::uint32_t __attribute__((vector_size(32)));

struct Words8 {
    U32x8 v;
};

/// The tint's multipliers for the red/blue and the alpha/green halves.
[[gnu::always_inline]] inline void tintWords(Words8& rb, Words8& ag, Rgba k)
{
    auto m = [](std::uint32_t c) { return c + (c >> 7); };
    rb.v = U32x8{} + (m(k.b) | m(k.r) << 16);
    ag.v = U32x8{} + (m(k.g) | m(k.a) << 16);
}

/// dst = src over dst for eight pixels.
[[gnu::always_inline]] inline void over8(std::uint32_t* dst, const Words8& s)
{
    const U32x8 halves = U32x8{} + 0x00ff00ffu;
    U32x8 d;
    std::memcpy(&d, dst, sizeof d);
    U32x8 a = s.v >> 24;
    U32x8 inv = 256 - a - (a >> 7);
    inv |= inv << 16;
    U16x16 rb = (U16x16)(d & halves) * (U16x16)inv;
    U16x16 ag = (U16x16)((d >> 8) & halves) * (U16x16)inv;
    U32x8 out = (s.v + ((U32x8)(rb >> 8) | ((U32x8)(ag >> 8) << 8))) | kOpaque;
    std::memcpy(dst, &out, sizeof out);
}

/// Each channel of eight pixels times the tint's, over 256.
[[gnu::always_inline]] inline void tint8(Words8& s, const Words8& rbBy, const Words8& agBy)
{
    const U32x8 halves = U32x8{} + 0x00ff00ffu;
    U16x16 rb = (U16x16)(s.v & halves) * (U16x16)rbBy.v;
    U16x16 ag = (U16x16)((s.v >> 8) & halves) * (U16x16)agBy.v;
    s.v = (U32x8)(rb >> 8) | ((U32x8)(ag >> 8) << 8);
}

/// The tint's multipliers for four pixels' lanes (inlined always: a wide vector returned across
/// a call would change how the two builds of a row loop pass it).
[[gnu::always_inline]] inline Lanes4 tintLanes4(Rgba tint)
{
    U16x8 k = tintLanes(tint);
    return {__builtin_shufflevector(k, k, 0, 1, 2, 3, 4, 5, 6, 7, 0, 1, 2, 3, 4, 5, 6, 7)};
}

/// Four texels tinted (unless Plain) and laid over, or added to, four pixels.
template <Blend B, bool Plain>
[[gnu::always_inline]] inline void blend4(std::uint32_t* four, const std::uint32_t* texels, Lanes4 k4)
{
    Lanes4 s;
    widen4(s, texels);
    if constexpr (!Plain)
        s.v = (s.v * k4.v) >> 8;
    if constexpr (B == Blend::Alpha) {
        Lanes4 inv;
        coverLeft4(inv, s);
        over4(four, s, inv);
    } else {
        add4(four, s);
    }
}

template <Blend B, bool Plain, class Src>
[[gnu::always_inline]] inline void texelRun(std::uint32_t* row, int x0, int x1, Src src, int fx, int stepX, Rgba tint, bool opaque)
{
    if (B == Blend::Alpha && Plain && opaque) {
        int x = x0;
        // Four at a time: the stores, not the lookups, set the pace.
        for (; x + 3 < x1; x += 4, fx += 4 * stepX) {
            std::uint32_t q[4] = {src[fx >> 16], src[(fx + stepX) >> 16], src[(fx + 2 * stepX) >> 16], src[(fx + 3 * stepX) >> 16]};
            std::memcpy(row + x, q, sizeof q);
        }
        for (; x < x1; ++x, fx += stepX)
            row[x] = src[fx >> 16];
        return;
    }
    std::uint32_t pair[2];
    int x = x0;
    // The tint is the same for every texel: one multiply of the pixels' lanes applies it.
    [[maybe_unused]] U16x8 k = tintLanes(tint);
    [[maybe_unused]] Lanes4 k4 = tintLanes4(tint);
    if constexpr (B == Blend::Alpha) {
        Words8 kRB, kAG;
        tintWords(kRB, kAG, tint);
        for (; x + 7 < x1; x += 8, fx += 8 * stepX) {
            std::uint32_t q[8];
            for (int i = 0; i < 8; ++i)
                q[i] = src[(fx + i * stepX) >> 16];
            if (Plain && (q[0] | q[1] | q[2] | q[3] | q[4] | q[5] | q[6] | q[7]) >> 24 == 0)
                continue;
            Words8 s8;
            std::memcpy(&s8.v, q, sizeof q);
            if constexpr (!Plain)
                tint8(s8, kRB, kAG);
            over8(row + x, s8);
        }
    }
    for (; x + 3 < x1; x += 4, fx += 4 * stepX) {
        std::uint32_t q[4] = {src[fx >> 16], src[(fx + stepX) >> 16], src[(fx + 2 * stepX) >> 16], src[(fx + 3 * stepX) >> 16]};
        // Tinted pictures are mostly soft (fog, haze): a test for clear texels costs more than
        // the blend it would skip.
        if (Plain && (q[0] | q[1] | q[2] | q[3]) >> 24 == 0)
            continue;
        blend4<B, Plain>(row + x, q, k4);
    }
    for (; x + 1 < x1; x += 2, fx += 2 * stepX) {
        pair[0] = src[fx >> 16];
        pair[1] = src[(fx + stepX) >> 16];
        if ((pair[0] | pair[1]) >> 24 == 0)
            continue;
        if constexpr (Plain) {
            if constexpr (B == Blend::Alpha)
                over2(row + x, pair);
            else
                add2(row + x, pair);
        } else {
            U16x8 s = (widen(pair) * k) >> 8;
            if constexpr (B == Blend::Alpha)
                over2(row + x, s);
            else
                add2(row + x, s);
        }
    }
    for (; x < x1; ++x, fx += stepX) {
        std::uint32_t p = src[fx >> 16];
        if (B == Blend::Alpha && (p >> 24) == 0)
            continue;
        if constexpr (!Plain)
            p = modulate(p, tint);
        row[x] = B == Blend::Additive ? add(row[x], p) : over(row[x], p);
    }
}

inline long floorDiv(long a, long b)
{
    long q = a / b;
    return (a % b != 0 && ((a < 0) != (b < 0))) ? q - 1 : q;
}

/// The pixels of a span [x0, x1) whose texel column lies in [c0, c1).
inline void columnsToPixels(long c0, long c1, int x0, int fx, int stepX, long& xa, long& xb)
{
    // Column of pixel x: floor((fx + (x - x0) * stepX) / 65536).
    long f = fx;
    if (stepX > 0) {
        xa = x0 - floorDiv(f - c0 * 65536, stepX);
        xb = x0 - floorDiv(f - c1 * 65536, stepX);
    } else {
        long s = -static_cast<long>(stepX);
        xa = x0 + floorDiv(f - c1 * 65536, s) + 1;
        xb = x0 + floorDiv(f - c0 * 65536, s) + 1;
    }
}

/// Four pixels a step of a turned picture's span from x while four remain; Clamp keeps each
/// texel inside the picture.
template <Blend B, bool Plain, bool Clamp, class Src>
[[gnu::always_inline]] inline void turnedRun(std::uint32_t* row, int& x, int x1, Src texels, int maxX, int maxY, int& fx, int& fy,
                                             int stepX, int stepY, Rgba tint)
{
    [[maybe_unused]] Lanes4 k4 = tintLanes4(tint);
    for (; x + 3 < x1; x += 4) {
        std::uint32_t q[4];
        for (int i = 0; i < 4; ++i, fx += stepX, fy += stepY)
            q[i] = Clamp ? texels.at(std::clamp(fx >> 16, 0, maxX), std::clamp(fy >> 16, 0, maxY)) : texels.at(fx >> 16, fy >> 16);
        if (B == Blend::Alpha && (q[0] | q[1] | q[2] | q[3]) >> 24 == 0)
            continue;
        if (B == Blend::Alpha && Plain && (q[0] & q[1] & q[2] & q[3]) >> 24 == 255) {
            std::memcpy(row + x, q, sizeof q);
            continue;
        }
        blend4<B, Plain>(row + x, q, k4);
    }
}

/// The last picture row a thread looked its texels up for, within one primitive.
struct DecodedRow {
    /// The widest picture painted.
    static constexpr int kMostTexels = 2048;
    const Texture* texture = nullptr;
    int row = -1, from = 0, to = 0;
    std::uint32_t words[kMostTexels];
};
thread_local DecodedRow decoded;

/// A new primitive: what the last one looked up may belong to a picture since let go.
inline void forgetDecodedRow() { decoded.texture = nullptr; }

/// Columns [from, to) of row y of t as words, looked up again only when the last row a thread
/// looked up does not hold them; null when they are too many.
template <class Src>
[[gnu::always_inline]] inline const std::uint32_t* decodedRow(const Texture& t, int y, int from, int to, Src src)
{
    DecodedRow& d = decoded;
    if (d.texture == &t && d.row == y && d.from <= from && to <= d.to)
        return d.words + (from - d.from);
    if (to - from > DecodedRow::kMostTexels)
        return nullptr;
    for (int x = from; x < to; ++x)
        d.words[x - from] = src[x];
    d.texture = &t;
    d.row = y;
    d.from = from;
    d.to = to;
    return d.words;
}

/// An upright span's two runs, [a, ga) and [gb, b), either side of its row's widest gap.
template <Blend B, bool Plain, class Src>
[[gnu::always_inline]] inline void uprightRuns(std::uint32_t* row, long a, long ga, long gb, long b, int x0, Src src, int fx, int stepX,
                                               Rgba tint, bool opaque)
{
    if (a < ga)
        texelRun<B, Plain>(row, static_cast<int>(a), static_cast<int>(ga), src, fx + static_cast<int>(a - x0) * stepX, stepX, tint, opaque);
    if (gb < b)
        texelRun<B, Plain>(row, static_cast<int>(gb), static_cast<int>(b), src, fx + static_cast<int>(gb - x0) * stepX, stepX, tint, opaque);
}

template <Blend B, bool Plain, Texture::Format F>
[[gnu::always_inline]] inline void nearestSpan(std::uint32_t* row, int x0, int x1, const Texture& t, int fx, int fy, int stepX, int stepY, Rgba tint,
                                               const std::uint32_t* above)
{
    Texels<F> texels{t};
    int maxX = t.width - 1, maxY = t.height - 1;
    if (stepY == 0 && stepX != 0 && !t.rows.empty()) {
        // Upright: one texture row serves the whole span, and its clear parts are skipped.
        int ty = std::clamp(fy >> 16, 0, maxY);
        auto src = texels.row(ty);
        const Texture::Row& r = t.rows[static_cast<std::size_t>(ty)];
        if (r.first >= r.last)
            return;
        // Clear texels add nothing either way. Columns outside the row would only be its
        // clamped edge: rounding slivers, left out.
        long lo = r.first, hi = r.last;
        long xa, xb;
        columnsToPixels(lo, hi, x0, fx, stepX, xa, xb);
        long a = std::max<long>(x0, xa), b = std::min<long>(x1, xb);
        if (a >= b)
            return;
        long ga = b, gb = b;
        if (r.gapFirst < r.gapLast) {
            columnsToPixels(r.gapFirst, r.gapLast, x0, fx, stepX, ga, gb);
            ga = std::clamp(ga, a, b);
            gb = std::clamp(gb, ga, b);
        }
        if constexpr (B == Blend::Alpha && Plain) {
            // The row above took the same texels and covered them: copy it.
            if (above && r.opaque) {
                std::memcpy(row + a, above + a, static_cast<std::size_t>(ga - a) * sizeof *row);
                std::memcpy(row + gb, above + gb, static_cast<std::size_t>(b - gb) * sizeof *row);
                return;
            }
        }
        if constexpr (F != Texture::Format::Argb) {
            // Drawn larger than painted, a picture reads each texel for several pixels and each of
            // its rows for several rows of the frame: the texels are looked up once, as words.
            // An opaque row drawn plain copies the row above instead, so for it only a texel that
            // spans two pixels or more is worth it.
            const int within = B == Blend::Alpha && Plain && r.opaque ? 32768 : 65536;
            if (stepX < within && stepX > -within) {
                int c0 = (fx + static_cast<int>(a - x0) * stepX) >> 16, c1 = (fx + static_cast<int>(b - 1 - x0) * stepX) >> 16;
                int from = std::min(c0, c1);
                if (const std::uint32_t* words = decodedRow(t, ty, from, std::max(c0, c1) + 1, src)) {
                    // Texel positions counted from the first column looked up.
                    uprightRuns<B, Plain>(row, a, ga, gb, b, x0, ArgbRow{words}, fx - from * 65536, stepX, tint, r.opaque);
                    return;
                }
            }
        }
        uprightRuns<B, Plain>(row, a, ga, gb, b, x0, src, fx, stepX, tint, r.opaque);
        return;
    }
    // Turned: every pixel has a texel of its own row and column.
    int x = x0;
    // Texel positions change evenly along the span: when both ends lie inside the picture,
    // every pixel does.
    auto within = [](long from, long to, int max) { return from >= 0 && to >= 0 && (from >> 16) <= max && (to >> 16) <= max; };
    long n = x1 - x0 - 1;
    if (n >= 3 && within(fx, fx + n * stepX, maxX) && within(fy, fy + n * stepY, maxY))
        turnedRun<B, Plain, false>(row, x, x1, texels, maxX, maxY, fx, fy, stepX, stepY, tint);
    else
        turnedRun<B, Plain, true>(row, x, x1, texels, maxX, maxY, fx, fy, stepX, stepY, tint);
    for (; x < x1; ++x, fx += stepX, fy += stepY) {
        std::uint32_t p = texels.at(std::clamp(fx >> 16, 0, maxX), std::clamp(fy >> 16, 0, maxY));
        if ((p >> 24) == 0 && B == Blend::Alpha)
            continue;
        if constexpr (!Plain)
            p = modulate(p, tint);
        row[x] = B == Blend::Additive ? add(row[x], p) : over(row[x], p);
    }
}

template <Texture::Format F>
[[gnu::always_inline]] inline void nearestRowOf(std::uint32_t* row, int x0, int x1, const Texture& t, int fx, int fy, int stepX, int stepY,
                                                Rgba tint, Blend blend, const std::uint32_t* above)
{
    bool plain = tint.opaqueWhite();
    if (blend == Blend::Additive && plain)
        nearestSpan<Blend::Additive, true, F>(row, x0, x1, t, fx, fy, stepX, stepY, tint, nullptr);
    else if (blend == Blend::Additive)
        nearestSpan<Blend::Additive, false, F>(row, x0, x1, t, fx, fy, stepX, stepY, tint, nullptr);
    else if (plain)
        nearestSpan<Blend::Alpha, true, F>(row, x0, x1, t, fx, fy, stepX, stepY, tint, above);
    else
        nearestSpan<Blend::Alpha, false, F>(row, x0, x1, t, fx, fy, stepX, stepY, tint, nullptr);
}

// One build of the row loops per format, each small enough for the compiler to keep its
// counters in registers.
GLOAM_WIDE_ROWS void nearestRowArgb(std::uint32_t* row, int x0, int x1, const Texture& t, int fx, int fy, int stepX, int stepY, Rgba tint,
                                    Blend blend, const std::uint32_t* above)
{
    nearestRowOf<Texture::Format::Argb>(row, x0, x1, t, fx, fy, stepX, stepY, tint, blend, above);
}

GLOAM_WIDE_ROWS void nearestRowIndex8(std::uint32_t* row, int x0, int x1, const Texture& t, int fx, int fy, int stepX, int stepY, Rgba tint,
                                      Blend blend, const std::uint32_t* above)
{
    nearestRowOf<Texture::Format::Index8>(row, x0, x1, t, fx, fy, stepX, stepY, tint, blend, above);
}

GLOAM_WIDE_ROWS void nearestRowIndex16(std::uint32_t* row, int x0, int x1, const Texture& t, int fx, int fy, int stepX, int stepY, Rgba tint,
                                       Blend blend, const std::uint32_t* above)
{
    nearestRowOf<Texture::Format::Index16>(row, x0, x1, t, fx, fy, stepX, stepY, tint, blend, above);
}

/// One row of an upright or turned picture at nearest texels, in the blend and tint given.
/// above, when given, is the row before, drawn with the same texels of the same picture row:
/// where that row is opaque, plain pictures copy it instead.
inline void nearestRow(std::uint32_t* row, int x0, int x1, const Texture& t, int fx, int fy, int stepX, int stepY, Rgba tint, Blend blend,
                       const std::uint32_t* above)
{
    switch (t.format) {
    case Texture::Format::Index8: nearestRowIndex8(row, x0, x1, t, fx, fy, stepX, stepY, tint, blend, above); break;
    case Texture::Format::Index16: nearestRowIndex16(row, x0, x1, t, fx, fy, stepX, stepY, tint, blend, above); break;
    default: nearestRowArgb(row, x0, x1, t, fx, fy, stepX, stepY, tint, blend, above); break;
    }
}

/// One row of a rectangle of one premultiplied colour, neither clear nor opaque over, or added.
GLOAM_WIDE_ROWS void solidRow(std::uint32_t* row, int x0, int x1, std::uint32_t src, Blend blend)
{
    std::uint32_t four[4] = {src, src, src, src};
    Lanes4 s, inv;
    widen4(s, four);
    coverLeft4(inv, s);
    int x = x0;
    if (blend == Blend::Additive) {
        for (; x + 3 < x1; x += 4)
            add4(row + x, s);
        for (; x < x1; ++x)
            row[x] = add(row[x], src);
        return;
    }
    for (; x + 7 < x1; x += 8) {
        over4(row + x, s, inv);
        over4(row + x + 4, s, inv);
    }
    for (; x + 3 < x1; x += 4)
        over4(row + x, s, inv);
    for (; x < x1; ++x)
        row[x] = over(row[x], src);
}

using I32x4 = std::int32_t __attribute__((vector_size(16)));
using U16x4 = std::uint16_t __attribute__((vector_size(8)));
using U8x4 = std::uint8_t __attribute__((vector_size(4)));

/// The two pixels of a Gouraud span of one or two pixels, x0 + 1 inside the row: the second
/// lane is left clear for a lone pixel, which blends to no change either way. Thin triangles
/// (a light's fan) are mostly such rows, and whether a row has one pixel or two is a coin toss
/// a branch would lose often.
inline void shortColourSpan(std::uint32_t* row, int x0, bool two, I32x4 acc, I32x4 d, Blend blend)
{
    const I32x4 zero{0, 0, 0, 0}, top{255, 255, 255, 255};
    I32x4 c0 = acc >> 16, c1 = (acc + d) >> 16;
    c0 = c0 < zero ? zero : c0;
    c1 = c1 < zero ? zero : c1;
    c0 = c0 > top ? top : c0;
    c1 = c1 > top ? top : c1;
    // A premultiplied channel never exceeds alpha, rounding notwithstanding.
    I32x4 a0 = __builtin_shufflevector(c0, c0, 3, 3, 3, 3), a1 = __builtin_shufflevector(c1, c1, 3, 3, 3, 3);
    c0 = c0 < a0 ? c0 : a0;
    c1 = c1 < a1 ? c1 : a1;
    c1 &= two ? I32x4{-1, -1, -1, -1} : zero;
    U16x8 both = __builtin_shufflevector(__builtin_convertvector(c0, U16x4), __builtin_convertvector(c1, U16x4), 0, 1, 2, 3, 4, 5, 6, 7);
    if (blend == Blend::Additive)
        add2(row + x0, both);
    else
        over2(row + x0, both);
}

/// Gouraud span without texture: premultiplied colour in 16.16, lanes in memory order of a
/// pixel (blue, green, red, alpha); d is the step from one pixel to the next.
void colourSpan(std::uint32_t* row, int x0, int x1, I32x4 acc, I32x4 d, Blend blend)
{
    I32x4 zero{0, 0, 0, 0}, top{255 << 16, 255 << 16, 255 << 16, 255 << 16};
    // A lone pixel (common on the thin triangles of a light's fan) goes straight to the
    // clamped single-pixel path below.
    bool clampFree = false;
    if (x1 - x0 > 1) {
        I32x4 end = acc + d * (x1 - x0 - 1);
        I32x4 low = acc < end ? acc : end, high = acc < end ? end : acc;
        I32x4 outside = (low < zero) | (high > top);
        clampFree = ((outside[0] | outside[1]) | (outside[2] | outside[3])) == 0;
    }
    int x = x0;
    if (clampFree) {
        // Two pixels a step, blended in 16-bit lanes like the pictures.
        I32x4 next = acc + d, twice = d + d;
        for (; x + 1 < x1; x += 2, acc += twice, next += twice) {
            I32x4 c0 = acc >> 16, c1 = next >> 16;
            I32x4 a0 = __builtin_shufflevector(c0, c0, 3, 3, 3, 3), a1 = __builtin_shufflevector(c1, c1, 3, 3, 3, 3);
            c0 = c0 < a0 ? c0 : a0;
            c1 = c1 < a1 ? c1 : a1;
            U16x8 both = __builtin_shufflevector(__builtin_convertvector(c0, U16x4), __builtin_convertvector(c1, U16x4), 0, 1, 2, 3, 4, 5, 6, 7);
            if (blend == Blend::Additive)
                add2(row + x, both);
            else if ((both[3] | both[7]) != 0)
                over2(row + x, both);
        }
    }
    for (; x < x1; ++x, acc += d) {
        I32x4 c = acc >> 16;
        if (!clampFree) {
            c = c < 0 ? zero : c;
            c = c > 255 ? I32x4{255, 255, 255, 255} : c;
        }
        // A premultiplied channel never exceeds alpha, rounding notwithstanding.
        I32x4 alpha = __builtin_shufflevector(c, c, 3, 3, 3, 3);
        c = c < alpha ? c : alpha;
        U8x4 bytes = __builtin_convertvector(c, U8x4);
        std::uint32_t p;
        std::memcpy(&p, &bytes, sizeof p);
        if (blend == Blend::Additive)
            row[x] = add(row[x], p);
        else if ((p >> 24) != 0)
            row[x] = over(row[x], p);
    }
}

} // namespace

void Texture::analyse()
{
    rows.assign(static_cast<std::size_t>(std::max(height, 0)), Row{});
    analyseRows(0, height);
    analyseWhole();
}

namespace {

/// The notes of one row of ARGB texels.
void analyseRow(const std::uint32_t* p, int width, Texture::Row& r)
{
    int first = 0, last = width;
    while (first < width && (p[first] >> 24) == 0)
        ++first;
    while (last > first && (p[last - 1] >> 24) == 0)
        --last;
    r.first = static_cast<std::uint16_t>(first);
    r.last = static_cast<std::uint16_t>(last);
    int gapFirst = 0, gapLast = 0;
    bool solid = true;
    for (int x = first; x < last;) {
        if ((p[x] >> 24) != 0) {
            solid = solid && (p[x] >> 24) == 255;
            ++x;
            continue;
        }
        int start = x;
        while (x < last && (p[x] >> 24) == 0)
            ++x;
        if (x - start > gapLast - gapFirst) {
            gapFirst = start;
            gapLast = x;
        }
    }
    // Clear runs other than the widest make the row not opaque.
    for (int x = first; x < last && solid; ++x)
        if ((p[x] >> 24) != 255 && (x < gapFirst || x >= gapLast))
            solid = false;
    r.gapFirst = static_cast<std::uint16_t>(gapFirst);
    r.gapLast = static_cast<std::uint16_t>(gapLast);
    r.opaque = solid;
}

/// The colours of one band in the order first met, through an open table that a new band
/// empties by changing its stamp. One a thread, kept: painting settles into no allocation.
class ColourTable {
public:
    /// Twice the most colours a band may have, so that probes stay short.
    static constexpr int kSlotBits = 14;
    static constexpr std::size_t kSlots = std::size_t{1} << kSlotBits;
    static_assert(kSlots == 2 * Texture::kMostColours);

    void begin()
    {
        if (stamps_.empty()) {
            stamps_.assign(kSlots, 0);
            keys_.resize(kSlots);
            values_.resize(kSlots);
            colours.reserve(Texture::kMostColours);
        }
        if (++stamp_ == 0) {
            std::fill(stamps_.begin(), stamps_.end(), 0);
            stamp_ = 1;
        }
        colours.clear();
    }
    /// c's place among the colours met, -1 when it would be one more than kMostColours.
    int index(std::uint32_t c)
    {
        std::size_t h = static_cast<std::size_t>((c * 0x9e3779b1u) >> (32 - kSlotBits));
        for (;; h = (h + 1) & (kSlots - 1)) {
            if (stamps_[h] != stamp_) {
                if (colours.size() >= static_cast<std::size_t>(Texture::kMostColours))
                    return -1;
                stamps_[h] = stamp_;
                keys_[h] = c;
                values_[h] = static_cast<std::uint16_t>(colours.size());
                colours.push_back(c);
                return values_[h];
            }
            if (keys_[h] == c)
                return values_[h];
        }
    }
    std::vector<std::uint32_t> colours;

private:
    std::uint32_t stamp_ = 0;
    std::vector<std::uint32_t> stamps_, keys_;
    std::vector<std::uint16_t> values_;
};

template <class T>
void release(std::vector<T>& v)
{
    std::vector<T>().swap(v);
}

} // namespace

void Texture::analyseRows(int begin, int end)
{
    std::vector<std::uint32_t> expanded;
    for (int y = std::max(begin, 0); y < std::min(end, height); ++y) {
        const std::uint32_t* p = pixels.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(width);
        if (format != Format::Argb) {
            expanded.resize(static_cast<std::size_t>(width));
            expandRow(y, expanded.data());
            p = expanded.data();
        }
        analyseRow(p, width, rows[static_cast<std::size_t>(y)]);
    }
}

void Texture::expandRow(int y, std::uint32_t* out) const
{
    const std::size_t w = static_cast<std::size_t>(width), at = static_cast<std::size_t>(y) * w;
    switch (format) {
    case Format::Index8: {
        const std::uint32_t* colours = palette.data() + rowColours[static_cast<std::size_t>(y)];
        for (std::size_t x = 0; x < w; ++x)
            out[x] = colours[index8[at + x]];
        break;
    }
    case Format::Index16:
        for (std::size_t x = 0; x < w; ++x)
            out[x] = palette[index16[at + x]];
        break;
    default:
        std::copy_n(pixels.data() + at, w, out);
        break;
    }
}

void Texture::beginBands(int w, int h)
{
    width = std::max(w, 0);
    height = std::max(h, 0);
    format = Format::Index8;
    release(pixels);
    release(index16);
    const std::size_t bands = static_cast<std::size_t>((height + kBandRows - 1) / kBandRows);
    index8.resize(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
    palette.clear();
    rowColours.assign(static_cast<std::size_t>(height), 0);
    rows.assign(static_cast<std::size_t>(height), Row{});
    bands_.assign(bands, Band{});
}

void Texture::packBand(int band, const std::uint32_t* argb)
{
    const int y0 = band * kBandRows, y1 = std::min(y0 + kBandRows, height);
    const std::size_t w = static_cast<std::size_t>(width);
    for (int y = y0; y < y1; ++y)
        analyseRow(argb + static_cast<std::size_t>(y - y0) * w, width, rows[static_cast<std::size_t>(y)]);
    thread_local ColourTable table;
    Band& b = bands_[static_cast<std::size_t>(band)];
    // Rows share one list of colours while they keep to 256 between them; a row that would
    // take the list past it starts the next.
    table.begin();
    std::size_t runStart = 0;
    bool wide = false;
    for (int y = y0; y < y1 && !wide; ++y) {
        const std::uint32_t* from = argb + static_cast<std::size_t>(y - y0) * w;
        std::uint8_t* out = index8.data() + static_cast<std::size_t>(y) * w;
        for (int attempt = 0; attempt < 2; ++attempt) {
            const std::size_t before = table.colours.size();
            // Neighbouring texels are often alike: the last one's index saves a look-up.
            std::uint32_t last = 0;
            int lastIndex = -1;
            std::size_t x = 0;
            for (; x < w; ++x) {
                std::uint32_t c = from[x];
                int k = c == last && lastIndex >= 0 ? lastIndex : table.index(c);
                if (k > 255 || k < 0)
                    break;
                out[x] = static_cast<std::uint8_t>(k);
                last = c;
                lastIndex = k;
            }
            if (x == w) {
                rowColours[static_cast<std::size_t>(y)] = static_cast<std::uint32_t>(runStart);
                break;
            }
            if (before == 0 || attempt == 1) {
                wide = true; // this row alone has more than 256 colours
                break;
            }
            // The run so far keeps the colours met before this row; the row starts the next.
            b.runs.insert(b.runs.end(), table.colours.begin(), table.colours.begin() + static_cast<std::ptrdiff_t>(before));
            runStart = b.runs.size();
            table.begin();
        }
    }
    if (!wide) {
        b.runs.insert(b.runs.end(), table.colours.begin(), table.colours.end());
        return;
    }
    // More colours than a byte tells apart: the band waits beside the picture for endBands.
    release(b.runs);
    table.begin();
    const std::size_t count = static_cast<std::size_t>(y1 - y0) * w;
    b.indices.resize(count);
    std::uint32_t last = 0;
    int lastIndex = -1;
    for (std::size_t i = 0; i < count; ++i) {
        std::uint32_t c = argb[i];
        int k = c == last && lastIndex >= 0 ? lastIndex : table.index(c);
        if (k < 0) {
            release(b.indices);
            b.argb.assign(argb, argb + count);
            return;
        }
        b.indices[i] = static_cast<std::uint16_t>(k);
        last = c;
        lastIndex = k;
    }
    b.colours = table.colours;
}

void Texture::endBands()
{
    // The bands' lists one after another, each row pointing into its own.
    bool wide = false, argbBand = false;
    for (std::size_t band = 0; band < bands_.size(); ++band) {
        Band& b = bands_[band];
        wide = wide || !b.colours.empty() || !b.argb.empty();
        argbBand = argbBand || !b.argb.empty();
        const auto base = static_cast<std::uint32_t>(palette.size());
        const int y0 = static_cast<int>(band) * kBandRows, y1 = std::min(y0 + kBandRows, height);
        for (int y = y0; y < y1; ++y)
            rowColours[static_cast<std::size_t>(y)] += base;
        palette.insert(palette.end(), b.runs.begin(), b.runs.end());
        release(b.runs);
    }
    if (wide && !argbBand) {
        std::vector<std::uint32_t> all(palette);
        for (const Band& b : bands_)
            all.insert(all.end(), b.colours.begin(), b.colours.end());
        std::sort(all.begin(), all.end());
        all.erase(std::unique(all.begin(), all.end()), all.end());
        if (all.size() <= static_cast<std::size_t>(kMostColours))
            toIndex16(std::move(all));
        else
            toArgb();
    } else if (wide) {
        toArgb();
    }
    release(bands_);
    // Colours of a tiny picture may outweigh its texels.
    const std::size_t whole = static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * sizeof(std::uint32_t);
    if (format != Format::Argb && bytes() - rows.size() * sizeof(Row) >= whole)
        toArgb();
}

void Texture::toIndex16(std::vector<std::uint32_t> colours)
{
    const std::size_t w = static_cast<std::size_t>(width);
    index16.resize(w * static_cast<std::size_t>(height));
    auto place = [&](std::uint32_t c) { return static_cast<std::uint16_t>(std::lower_bound(colours.begin(), colours.end(), c) - colours.begin()); };
    // Where each of the Index8 rows' colours lies in the whole list.
    std::vector<std::uint16_t> to(palette.size());
    for (std::size_t k = 0; k < palette.size(); ++k)
        to[k] = place(palette[k]);
    std::vector<std::uint16_t> own;
    for (std::size_t band = 0; band < bands_.size(); ++band) {
        const Band& b = bands_[band];
        const int y0 = static_cast<int>(band) * kBandRows, y1 = std::min(y0 + kBandRows, height);
        own.resize(b.colours.size());
        for (std::size_t k = 0; k < b.colours.size(); ++k)
            own[k] = place(b.colours[k]);
        for (int y = y0; y < y1; ++y) {
            const std::size_t at = static_cast<std::size_t>(y) * w;
            if (b.colours.empty()) {
                const std::uint16_t* row = to.data() + rowColours[static_cast<std::size_t>(y)];
                for (std::size_t x = 0; x < w; ++x)
                    index16[at + x] = row[index8[at + x]];
            } else {
                const std::size_t inBand = static_cast<std::size_t>(y - y0) * w;
                for (std::size_t x = 0; x < w; ++x)
                    index16[at + x] = own[b.indices[inBand + x]];
            }
        }
    }
    release(index8);
    release(rowColours);
    palette = std::move(colours);
    format = Format::Index16;
}

void Texture::toArgb()
{
    const std::size_t w = static_cast<std::size_t>(width);
    pixels.resize(w * static_cast<std::size_t>(height));
    for (int y = 0; y < height; ++y) {
        const std::size_t band = static_cast<std::size_t>(y / kBandRows);
        std::uint32_t* out = pixels.data() + static_cast<std::size_t>(y) * w;
        const std::size_t inBand = static_cast<std::size_t>(y % kBandRows) * w;
        if (format == Format::Index8 && band < bands_.size() && !bands_[band].argb.empty())
            std::copy_n(bands_[band].argb.data() + inBand, w, out);
        else if (format == Format::Index8 && band < bands_.size() && !bands_[band].colours.empty())
            for (std::size_t x = 0; x < w; ++x)
                out[x] = bands_[band].colours[bands_[band].indices[inBand + x]];
        else
            expandRow(y, out);
    }
    release(index8);
    release(index16);
    release(palette);
    release(rowColours);
    format = Format::Argb;
}

void Texture::pack()
{
    if (format != Format::Argb || width <= 0 || height <= 0)
        return;
    std::vector<std::uint32_t> argb = std::move(pixels);
    beginBands(width, height);
    for (int band = 0; band * kBandRows < height; ++band)
        packBand(band, argb.data() + static_cast<std::size_t>(band) * kBandRows * static_cast<std::size_t>(width));
    endBands();
    analyseWhole();
}

void Texture::analyseWhole()
{
    opaque = height > 0 && width > 0;
    coversAny = std::any_of(rows.begin(), rows.end(), [](const Row& r) { return r.opaque && r.first < r.last; });
    for (const Row& r : rows)
        if (!r.opaque || r.first != 0 || r.last != width || r.gapFirst != r.gapLast) {
            opaque = false;
            break;
        }
}

Rgba premultiply(float r, float g, float b, float a)
{
    std::uint32_t ab = toByte(a);
    float af = static_cast<float>(ab) / 255.0f;
    return {std::min(toByte(r * af), ab), std::min(toByte(g * af), ab), std::min(toByte(b * af), ab), ab};
}

void Target::bind(std::uint32_t* pixels, int width, int height, int pitch)
{
    pixels_ = pixels;
    width_ = width;
    height_ = height;
    pitch_ = pitch;
    rowBegin_ = 0;
    rowEnd_ = height;
    clearPending_ = false;
    probing_ = false;
    hidden_.clear();
    covers_.clear();
    command_ = 0;
}

void Target::clipRows(int begin, int end)
{
    rowBegin_ = std::clamp(begin, 0, height_);
    rowEnd_ = std::clamp(end, rowBegin_, height_);
    hidden_.clear();
    covers_.clear();
}

void Target::beginHiding()
{
    hidden_.assign(static_cast<std::size_t>(rowEnd_ - rowBegin_), -1);
    covers_.assign(static_cast<std::size_t>(rowEnd_ - rowBegin_), Cover{});
    probing_ = true;
}

void Target::cover(int y, int from, int to)
{
    if (from <= 0 && to >= width_) {
        hide(y);
        return;
    }
    Cover& c = covers_[static_cast<std::size_t>(y - rowBegin_)];
    if (to - from >= kWorthSkipping && to - from >= c.to - c.from)
        c = {command_, from, to};
}

Target::Pieces Target::visible(int y, int x0, int x1) const
{
    Pieces p;
    const Cover* c = covers_.empty() ? nullptr : &covers_[static_cast<std::size_t>(y - rowBegin_)];
    if (!c || c->command <= command_ || c->to <= x0 || c->from >= x1) {
        p.count = 1;
        p.from[0] = x0;
        p.to[0] = x1;
        return p;
    }
    if (x0 < c->from) {
        p.from[p.count] = x0;
        p.to[p.count++] = c->from;
    }
    if (c->to < x1) {
        p.from[p.count] = c->to;
        p.to[p.count++] = x1;
    }
    return p;
}

void Target::endHiding() { probing_ = false; }

void Target::clear(std::uint32_t argb)
{
    for (int y = rowBegin_; y < rowEnd_; ++y)
        if (!hiddenLater(y))
            std::fill_n(pixels_ + static_cast<std::ptrdiff_t>(y) * pitch_, width_, argb | kOpaque);
}

void Target::clearLater(std::uint32_t argb)
{
    clearPending_ = true;
    clearColor_ = argb;
}

void Target::settleClearFor(const Quad* q, const Texture* texture, Rgba tint, Blend blend)
{
    if (!clearPending_)
        return;
    clearPending_ = false;
    if (q && blend == Blend::Alpha && tint.a == 255 && q->axisUY == 0 && q->axisVX == 0 && q->axisUX > 0 && q->axisVY > 0) {
        bool opaque = !texture || (texture->opaque && static_cast<int>(texture->rows.size()) == texture->height);
        bool covers = q->originX <= 0 && q->originY <= 0 && q->originX + q->axisUX >= static_cast<float>(width_) &&
                      q->originY + q->axisVY >= static_cast<float>(height_) && q->u0 == 0 && q->v0 == 0 && q->u1 == 1 &&
                      q->v1 == 1;
        if (opaque && covers)
            return;
    }
    clear(clearColor_);
}

void Target::solidRect(int x0, int y0, int x1, int y1, Rgba c, Blend blend)
{
    x0 = std::max(x0, 0);
    y0 = std::max(y0, rowBegin_);
    x1 = std::min(x1, width_);
    y1 = std::min(y1, rowEnd_);
    if (x0 >= x1 || y0 >= y1 || c.a == 0)
        return;
    if (probing_) {
        if (c.a == 255 && blend == Blend::Alpha)
            for (int y = y0; y < y1; ++y)
                cover(y, x0, x1);
        return;
    }
    std::uint32_t src = pack(c);
    for (int y = y0; y < y1; ++y) {
        if (hiddenLater(y))
            continue;
        std::uint32_t* row = pixels_ + static_cast<std::ptrdiff_t>(y) * pitch_;
        Pieces parts = visible(y, x0, x1);
        for (int i = 0; i < parts.count; ++i) {
            stats_.pixels += parts.to[i] - parts.from[i];
            if (blend == Blend::Alpha && c.a == 255)
                std::fill(row + parts.from[i], row + parts.to[i], src);
            else
                solidRow(row, parts.from[i], parts.to[i], src, blend);
        }
    }
}

void Target::quad(const Quad& q, const Texture* texture, Rgba tint, Blend blend)
{
    forgetDecodedRow();
    if (tint.a == 0 && blend == Blend::Alpha)
        return;
    // Only an upright opaque quad can hide whole rows.
    if (probing_ && (blend != Blend::Alpha || tint.a != 255 || q.axisUY != 0 || q.axisVX != 0))
        return;
    if (!probing_)
        settleClearFor(&q, texture, tint, blend);
    if (texture && (texture->width <= 0 || texture->height <= 0))
        return;
    if (!probing_)
        ++stats_.primitives;
    float det = q.axisUX * q.axisVY - q.axisUY * q.axisVX;
    if (std::fabs(det) < 1e-6f)
        return;
    float xs[4] = {q.originX, q.originX + q.axisUX, q.originX + q.axisVX, q.originX + q.axisUX + q.axisVX};
    float ys[4] = {q.originY, q.originY + q.axisUY, q.originY + q.axisVY, q.originY + q.axisUY + q.axisVY};
    float minX = *std::min_element(xs, xs + 4), maxX = *std::max_element(xs, xs + 4);
    float minY = *std::min_element(ys, ys + 4), maxY = *std::max_element(ys, ys + 4);
    if (maxX <= 0 || maxY <= static_cast<float>(rowBegin_) || minX >= static_cast<float>(width_) ||
        minY >= static_cast<float>(rowEnd_))
        return;

    if (!texture && q.axisUY == 0 && q.axisVX == 0) {
        solidRect(firstPixel(minX), firstPixel(minY), firstPixel(maxX), firstPixel(maxY), tint, blend);
        return;
    }
    // Pictures with nothing opaque, or too small to cover part of a row worth skipping, cover
    // nothing.
    if (probing_ && (!texture || !texture->coversAny || maxX - minX < static_cast<float>(kWorthSkipping)))
        return;

    float dsdx = q.axisVY / det, dsdy = -q.axisVX / det;
    float dtdx = -q.axisUY / det, dtdy = q.axisUX / det;
    int y0 = std::max(firstPixel(minY), rowBegin_), y1 = std::min(firstPixel(maxY), rowEnd_);
    float invS = std::fabs(dsdx) > 1e-12f ? 1.0f / dsdx : 0.0f, invT = std::fabs(dtdx) > 1e-12f ? 1.0f / dtdx : 0.0f;
    std::uint32_t solid = pack(tint);
    bool plain = tint.opaqueWhite();
    std::uint32_t inv = 256 - (tint.a + (tint.a >> 7));

    float texW = texture ? static_cast<float>(texture->width) : 1.0f;
    float texH = texture ? static_cast<float>(texture->height) : 1.0f;
    float du = (q.u1 - q.u0) * texW, dv = (q.v1 - q.v0) * texH;
    int stepX = static_cast<int>(std::lround(dsdx * du * 65536.0f));
    int stepY = static_cast<int>(std::lround(dtdx * dv * 65536.0f));
    // Bilinear only where a texel covers well over a pixel; below that it buys nothing visible.
    float texelsPerPixel = std::max(std::hypot(dsdx * du, dtdx * dv), std::hypot(dsdy * du, dtdy * dv));
    bool smooth = texture && texelsPerPixel < 0.4f;
    if (probing_ && smooth)
        return;

    // The last row drawn at nearest texels.
    struct {
        int y, x0, x1, fx, ty;
    } last{-2, 0, 0, 0, 0};
    for (int y = y0; y < y1; ++y) {
        if (hiddenLater(y))
            continue;
        float yc = static_cast<float>(y) + 0.5f - q.originY;
        float sRow = dsdy * yc - dsdx * q.originX;
        float tRow = dtdy * yc - dtdx * q.originX;
        float lo = 0.5f, hi = static_cast<float>(width_) + 0.5f;
        if (!narrow(sRow, dsdx, invS, 1.0f, lo, hi) || !narrow(tRow, dtdx, invT, 1.0f, lo, hi))
            continue;
        int x0 = std::max(firstPixelInRow(lo), 0), x1 = std::min(firstPixelInRow(hi), width_);
        if (x0 >= x1)
            continue;
        if (probing_) {
            // Pixels are covered where they take an opaque texel (columns outside the texture
            // are left out when drawn, so they must not count).
            if (stepY != 0 || stepX == 0)
                continue;
            float xc = static_cast<float>(x0) + 0.5f;
            float t = tRow + dtdx * xc;
            int fx = static_cast<int>(roundAway(((q.u0 * texW) + (sRow + dsdx * xc) * du - 0.5f) * 65536.0f)) + 0x8000;
            int fy = static_cast<int>(roundAway(((q.v0 * texH) + t * dv - 0.5f) * 65536.0f)) + 0x8000;
            const Texture::Row& r = texture->rows[static_cast<std::size_t>(std::clamp(fy >> 16, 0, texture->height - 1))];
            if (!r.opaque || r.first >= r.last)
                continue;
            // The opaque texels: the row's visible run less its gap.
            bool gap = r.gapFirst < r.gapLast;
            const long runs[2][2] = {{r.first, gap ? r.gapFirst : r.last}, {gap ? r.gapLast : r.last, r.last}};
            for (const auto& run : runs) {
                if (run[0] >= run[1])
                    continue;
                long xa, xb;
                columnsToPixels(run[0], run[1], x0, fx, stepX, xa, xb);
                long a = std::max<long>(x0, xa), b = std::min<long>(x1, xb);
                if (a < b)
                    cover(y, static_cast<int>(a), static_cast<int>(b));
            }
            continue;
        }
        std::uint32_t* row = pixels_ + static_cast<std::ptrdiff_t>(y) * pitch_;
        if (!texture || smooth)
            stats_.pixels += x1 - x0;
        if (!texture) {
            if (blend == Blend::Additive)
                for (int x = x0; x < x1; ++x)
                    row[x] = add(row[x], solid);
            else if (tint.a == 255)
                std::fill(row + x0, row + x1, solid);
            else
                for (int x = x0; x < x1; ++x)
                    row[x] = (solid + scale32(row[x], inv)) | kOpaque;
            continue;
        }
        float xc = static_cast<float>(x0) + 0.5f;
        float s = sRow + dsdx * xc, t = tRow + dtdx * xc;
        int fx = static_cast<int>(roundAway(((q.u0 * texW) + s * du - 0.5f) * 65536.0f));
        int fy = static_cast<int>(roundAway(((q.v0 * texH) + t * dv - 0.5f) * 65536.0f));
        if (!smooth) {
            // Nearest texel: textures are painted near their on-screen size, so this is the
            // common case and the cheap one.
            fx += 0x8000;
            fy += 0x8000;
            Pieces parts = visible(y, x0, x1);
            if (parts.count == 1 && parts.from[0] == x0 && parts.to[0] == x1) {
                // Pictures drawn larger than painted repeat each texture row over several rows.
                bool repeat = y == last.y + 1 && x0 == last.x0 && x1 == last.x1 && fx == last.fx && (fy >> 16) == last.ty;
                nearestRow(row, x0, x1, *texture, fx, fy, stepX, stepY, tint, blend, repeat ? row - pitch_ : nullptr);
                last = {y, x0, x1, fx, fy >> 16};
                stats_.pixels += x1 - x0;
                continue;
            }
            // Part of the row lies under a later opaque picture: the rest is drawn as it would
            // have been, texel for texel.
            for (int i = 0; i < parts.count; ++i) {
                int skip = parts.from[i] - x0;
                nearestRow(row, parts.from[i], parts.to[i], *texture, fx + skip * stepX, fy + skip * stepY, stepX, stepY, tint, blend, nullptr);
                stats_.pixels += parts.to[i] - parts.from[i];
            }
            last.y = -2;
            continue;
        }
        for (int x = x0; x < x1; ++x, fx += stepX, fy += stepY) {
            std::uint32_t p = sample(*texture, fx, fy);
            if ((p >> 24) == 0)
                continue;
            if (!plain)
                p = modulate(p, tint);
            row[x] = blend == Blend::Additive ? add(row[x], p) : over(row[x], p);
        }
    }
}

void Target::triangles(std::span<const Vertex> vertices, const Texture* texture, Blend blend)
{
    if (texture && (texture->width <= 0 || texture->height <= 0))
        texture = nullptr;
    settleClearFor(nullptr, texture, {}, blend);
    for (std::size_t i = 0; i + 2 < vertices.size(); i += 3)
        triangle(vertices[i], vertices[i + 1], vertices[i + 2], texture, blend);
}

void Target::triangles(std::span<const Vertex> vertices, std::span<const Rows> rows, const Texture* texture, Blend blend)
{
    if (texture && (texture->width <= 0 || texture->height <= 0))
        texture = nullptr;
    settleClearFor(nullptr, texture, {}, blend);
    float begin = static_cast<float>(rowBegin_), end = static_cast<float>(rowEnd_);
    std::size_t count = std::min(rows.size(), vertices.size() / 3), t = 0;
    auto visit = [&](std::size_t i) {
        if (rows[i].bottom > begin && rows[i].top < end)
            triangle(vertices[3 * i], vertices[3 * i + 1], vertices[3 * i + 2], texture, blend);
    };
    // Four at a time, since a band meets few of a long list (film grain is hundreds of specks).
    using F32x8 = float __attribute__((vector_size(32)));
    using F32x4 = float __attribute__((vector_size(16)));
    using I32x4 = std::int32_t __attribute__((vector_size(16)));
    for (; t + 4 <= count; t += 4) {
        F32x8 four;
        std::memcpy(&four, &rows[t], sizeof four);
        F32x4 tops = __builtin_shufflevector(four, four, 0, 2, 4, 6), bottoms = __builtin_shufflevector(four, four, 1, 3, 5, 7);
        I32x4 meets = (bottoms > begin) & (tops < end);
        if ((meets[0] | meets[1] | meets[2] | meets[3]) != 0)
            for (std::size_t i = t; i < t + 4; ++i)
                visit(i);
    }
    for (; t < count; ++t)
        visit(t);
}

void Target::triangle(const Vertex& a, const Vertex& b, const Vertex& c, const Texture* texture, Blend blend)
{
    float minY = std::min({a.y, b.y, c.y}), maxY = std::max({a.y, b.y, c.y});
    if (maxY <= static_cast<float>(rowBegin_) || minY >= static_cast<float>(rowEnd_))
        return;
    float area = (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x);
    if (std::fabs(area) < 1e-6f)
        return;
    float minX = std::min({a.x, b.x, c.x}), maxX = std::max({a.x, b.x, c.x});
    if (maxX <= 0 || minX >= static_cast<float>(width_))
        return;
    ++stats_.primitives;

    // Barycentric weights of b and c are affine in (x, y); a's weight is what remains.
    float inv = 1.0f / area;
    float wbx = (c.y - a.y) * inv, wby = -(c.x - a.x) * inv;
    float wcx = -(b.y - a.y) * inv, wcy = (b.x - a.x) * inv;
    auto gradient = [&](float va, float vb, float vc, float& dx, float& dy) {
        dx = (vb - va) * wbx + (vc - va) * wcx;
        dy = (vb - va) * wby + (vc - va) * wcy;
    };
    float texW = texture ? static_cast<float>(texture->width) : 1.0f;
    float texH = texture ? static_cast<float>(texture->height) : 1.0f;
    // Attributes: premultiplied r, g, b, straight a (0..255), texel u, v.
    float attrA[6] = {a.r * a.a * 255, a.g * a.a * 255, a.b * a.a * 255, a.a * 255, a.u * texW - 0.5f, a.v * texH - 0.5f};
    float attrB[6] = {b.r * b.a * 255, b.g * b.a * 255, b.b * b.a * 255, b.a * 255, b.u * texW - 0.5f, b.v * texH - 0.5f};
    float attrC[6] = {c.r * c.a * 255, c.g * c.a * 255, c.b * c.a * 255, c.a * 255, c.u * texW - 0.5f, c.v * texH - 0.5f};
    // One colour at every corner (film grain, interface pictures) has no gradient to work out.
    bool flatColour = true;
    for (int k = 0; k < 4; ++k)
        flatColour &= (attrA[k] == attrB[k]) & (attrA[k] == attrC[k]);
    float ddx[6] = {}, ddy[6] = {};
    for (int k = flatColour ? 4 : 0; k < (texture ? 6 : 4); ++k)
        gradient(attrA[k], attrB[k], attrC[k], ddx[k], ddy[k]);

    int y0 = std::max(firstPixel(minY), rowBegin_), y1 = std::min(firstPixel(maxY), rowEnd_);
    // The three slopes' inverses in one division of lanes (each as exact as its own).
    using F32x4 = float __attribute__((vector_size(16)));
    const F32x4 slopes{wbx, wcx, -wbx - wcx, 1.0f};
    const F32x4 inverses = F32x4{1.0f, 1.0f, 1.0f, 1.0f} / slopes;
    const float invB = inverses[0], invC = inverses[1], invA = inverses[2];
    // The colour's lanes in a pixel's memory order (blue, green, red, alpha); the step from
    // pixel to pixel is the same on every row.
    const F32x4 colourAt{attrA[2], attrA[1], attrA[0], attrA[3]};
    const F32x4 colourDx{ddx[2], ddx[1], ddx[0], ddx[3]}, colourDy{ddy[2], ddy[1], ddy[0], ddy[3]};
    const F32x4 fixedOne{65536.0f, 65536.0f, 65536.0f, 65536.0f};
    const I32x4 colourStep = __builtin_convertvector(colourDx * fixedOne, I32x4);
    // Four rows are narrowed at once, lane by lane with the same operations as one row would
    // take, so a pixel is covered exactly as before; thin triangles (a light's fan) are mostly
    // this and a pixel or two a row. A weight that does not change along the row only keeps or
    // drops the whole row.
    using I32x4Mask = std::int32_t __attribute__((vector_size(16)));
    const F32x4 limit{1.0001f, 1.0001f, 1.0001f, 1.0001f}, zero{0, 0, 0, 0};
    const bool levelB = std::fabs(wbx) < 1e-12f, levelC = std::fabs(wcx) < 1e-12f, levelA = std::fabs(-wbx - wcx) < 1e-12f;
    const F32x4 half{0.5f, 0.5f, 0.5f, 0.5f};
    const F32x4 rightEdge = F32x4{} + (static_cast<float>(width_) + 0.5f);
    const I32x4 widthLanes = I32x4{} + width_;
    auto narrowLanes = [&](F32x4 base, float inverse, bool flat, I32x4Mask& keep, F32x4& lo, F32x4& hi) {
        if (flat) {
            keep &= (base >= zero) & (base < limit);
            return;
        }
        F32x4 from = -base * inverse, to = (limit - base) * inverse;
        I32x4Mask swapped = from > to;
        F32x4 low = swapped ? to : from, high = swapped ? from : to;
        lo = lo < low ? low : lo;
        hi = high < hi ? high : hi;
    };
    auto firstPixels = [](F32x4 x) {
        F32x4 v = x - 0.5f;
        I32x4 t = __builtin_convertvector(v, I32x4);
        return t + (__builtin_convertvector(t, F32x4) < v ? I32x4{1, 1, 1, 1} : I32x4{});
    };
    auto drawRow = [&](int y, float yc, int x0, int x1) {
        stats_.pixels += x1 - x0;
        float xc = static_cast<float>(x0) + 0.5f - a.x;
        std::uint32_t* row = pixels_ + static_cast<std::ptrdiff_t>(y) * pitch_;
        if (!texture) {
            F32x4 at = colourAt + colourDx * xc + colourDy * yc;
            I32x4 acc = __builtin_convertvector(at * fixedOne, I32x4);
            if (x1 - x0 <= 2 && x0 + 1 < width_)
                shortColourSpan(row, x0, x1 - x0 == 2, acc, colourStep, blend);
            else
                colourSpan(row, x0, x1, acc, colourStep, blend);
            return;
        }
        int v[6], step[6];
        for (int k = 0; k < 6; ++k) {
            float at = attrA[k] + ddx[k] * xc + ddy[k] * yc;
            v[k] = static_cast<int>(at * 65536.0f);
            step[k] = static_cast<int>(ddx[k] * 65536.0f);
        }
        auto channel = [](int fixed) {
            int c = fixed >> 16;
            return static_cast<std::uint32_t>(c < 0 ? 0 : c > 255 ? 255 : c);
        };
        auto blendPixel = [&](int x, std::uint32_t p) {
            if ((p >> 24) != 0 || (blend == Blend::Additive && (p & 0xffffffu) != 0))
                row[x] = blend == Blend::Additive ? add(row[x], p) : over(row[x], p);
        };
        if (flatColour) {
            // One colour over the triangle (a clipped interface picture): the tint is worked out
            // once, and where the span's texels all lie inside the picture no edge is clamped.
            Rgba k{channel(v[0]), channel(v[1]), channel(v[2]), channel(v[3])};
            k.r = std::min(k.r, k.a);
            k.g = std::min(k.g, k.a);
            k.b = std::min(k.b, k.a);
            int fx = v[4], fy = v[5];
            long lastX = fx + static_cast<long>(step[4]) * (x1 - x0 - 1), lastY = fy + static_cast<long>(step[5]) * (x1 - x0 - 1);
            auto inside = [](long f, int size) { return f >= 0 && (f >> 16) + 1 < size; };
            if (inside(fx, texture->width) && inside(lastX, texture->width) && inside(fy, texture->height) &&
                inside(lastY, texture->height)) {
                for (int x = x0; x < x1; ++x, fx += step[4], fy += step[5])
                    blendPixel(x, modulate(sampleInside(*texture, fx, fy), k));
            } else {
                for (int x = x0; x < x1; ++x, fx += step[4], fy += step[5])
                    blendPixel(x, modulate(sample(*texture, fx, fy), k));
            }
            return;
        }
        for (int x = x0; x < x1; ++x) {
            Rgba k{channel(v[0]), channel(v[1]), channel(v[2]), channel(v[3])};
            k.r = std::min(k.r, k.a);
            k.g = std::min(k.g, k.a);
            k.b = std::min(k.b, k.a);
            blendPixel(x, modulate(sample(*texture, v[4], v[5]), k));
            for (int n = 0; n < 6; ++n)
                v[n] += step[n];
        }
    };
    for (int yBatch = y0; yBatch < y1; yBatch += 4) {
        F32x4 ys = F32x4{0, 1, 2, 3} + static_cast<float>(yBatch);
        F32x4 ycs = (ys + 0.5f) - a.y;
        // wb(x) = wbx * (x - a.x) + wby * yc, likewise wc; wa = 1 - wb - wc.
        F32x4 wbRows = wby * ycs - wbx * a.x, wcRows = wcy * ycs - wcx * a.x;
        F32x4 waRows = (1.0f - wbRows) - wcRows;
        I32x4Mask keep{-1, -1, -1, -1};
        F32x4 los = half, his = rightEdge;
        narrowLanes(wbRows, invB, levelB, keep, los, his);
        narrowLanes(wcRows, invC, levelC, keep, los, his);
        narrowLanes(waRows, invA, levelA, keep, los, his);
        keep &= los < his;
        I32x4 x0s = firstPixels(los), x1s = firstPixels(his);
        x0s = x0s < 0 ? I32x4{} : x0s;
        x1s = x1s < widthLanes ? x1s : widthLanes;
        keep &= x0s < x1s;
        if ((keep[0] | keep[1] | keep[2] | keep[3]) == 0)
            continue;
        int rows = std::min(4, y1 - yBatch);
        for (int r = 0; r < rows; ++r)
            if (keep[r] != 0 && !hiddenLater(yBatch + r))
                drawRow(yBatch + r, ycs[r], x0s[r], x1s[r]);
    }
}

DrawList::DrawList()
{
    commands_.reserve(1024);
    vertices_.reserve(16384);
    rows_.reserve(16384 / 3);
}

void DrawList::reset()
{
    commands_.clear();
    vertices_.clear();
    rows_.clear();
}

void DrawList::clear(std::uint32_t argb)
{
    Command c;
    c.op = Op::Clear;
    c.colour = argb;
    commands_.push_back(c);
}

void DrawList::clearLater(std::uint32_t argb)
{
    Command c;
    c.op = Op::ClearLater;
    c.colour = argb;
    commands_.push_back(c);
}

void DrawList::settleClear()
{
    Command c;
    c.op = Op::Settle;
    commands_.push_back(c);
}

void DrawList::quad(const Quad& q, const Texture* texture, Rgba tint, Blend blend)
{
    Command c;
    c.op = Op::Quad;
    c.quad = q;
    c.texture = texture;
    c.tint = tint;
    c.blend = blend;
    commands_.push_back(c);
}

void DrawList::triangles(std::span<const Vertex> vertices, const Texture* texture, Blend blend)
{
    Command c;
    c.op = Op::Triangles;
    c.texture = texture;
    c.blend = blend;
    c.first = static_cast<std::uint32_t>(vertices_.size());
    c.count = static_cast<std::uint32_t>(vertices.size());
    c.firstRows = static_cast<std::uint32_t>(rows_.size());
    c.top = INFINITY;
    c.bottom = -INFINITY;
    for (std::size_t i = 0; i + 2 < vertices.size(); i += 3) {
        const Vertex &a = vertices[i], &b = vertices[i + 1], &d = vertices[i + 2];
        Target::Rows r{std::min({a.y, b.y, d.y}), std::max({a.y, b.y, d.y})};
        rows_.push_back(r);
        c.top = std::min(c.top, r.top);
        c.bottom = std::max(c.bottom, r.bottom);
    }
    vertices_.insert(vertices_.end(), vertices.begin(), vertices.end());
    commands_.push_back(c);
}

void DrawList::replay(Target& target, bool hideCovered) const
{
    // First the rows that a later opaque picture covers from edge to edge, so that nothing
    // beneath it is drawn there (the background under the ground, fog behind it).
    target.beginHiding();
    for (std::size_t i = 0; hideCovered && i < commands_.size(); ++i)
        if (commands_[i].op == Op::Quad) {
            target.setCommand(static_cast<int>(i));
            target.quad(commands_[i].quad, commands_[i].texture, commands_[i].tint, commands_[i].blend);
        }
    target.endHiding();
    for (std::size_t i = 0; i < commands_.size(); ++i) {
        const Command& c = commands_[i];
        target.setCommand(static_cast<int>(i));
        switch (c.op) {
        case Op::Clear:
            target.clear(c.colour);
            break;
        case Op::ClearLater:
            target.clearLater(c.colour);
            break;
        case Op::Settle:
            target.settleClear();
            break;
        case Op::Quad:
            target.quad(c.quad, c.texture, c.tint, c.blend);
            break;
        case Op::Triangles: {
            std::span<const Vertex> all(vertices_.data() + c.first, c.count);
            std::span<const Target::Rows> rows(rows_.data() + c.firstRows, c.count / 3);
            // Triangles wholly outside the target's rows still settle a pending clear.
            bool outside = c.bottom <= static_cast<float>(target.rowBegin()) || c.top >= static_cast<float>(target.rowEnd());
            target.triangles(all, outside ? rows.first(0) : rows, c.texture, c.blend);
            break;
        }
        }
    }
}

} // namespace gloam::raster
