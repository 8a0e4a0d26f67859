#include "platform/render/raster.h"

#include <algorithm>
#include <cmath>

namespace gloam::raster {

namespace {

constexpr std::uint32_t kOpaque = 0xff000000u;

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

/// Bilinear texel at 16.16 texel coordinates, clamped to the edges.
inline std::uint32_t sample(const Texture& t, int fx, int fy)
{
    int ix = fx >> 16, iy = fy >> 16;
    std::uint32_t wx = static_cast<std::uint32_t>((fx >> 8) & 0xff);
    std::uint32_t wy = static_cast<std::uint32_t>((fy >> 8) & 0xff);
    int x0 = std::clamp(ix, 0, t.width - 1), x1 = std::clamp(ix + 1, 0, t.width - 1);
    int y0 = std::clamp(iy, 0, t.height - 1), y1 = std::clamp(iy + 1, 0, t.height - 1);
    const std::uint32_t* r0 = t.pixels.data() + static_cast<std::size_t>(y0) * static_cast<std::size_t>(t.width);
    const std::uint32_t* r1 = t.pixels.data() + static_cast<std::size_t>(y1) * static_cast<std::size_t>(t.width);
    std::uint32_t top = lerp32(r0[x0], r0[x1], wx);
    std::uint32_t bottom = lerp32(r1[x0], r1[x1], wx);
    return lerp32(top, bottom, wy);
}

/// Narrows [lo, hi) of pixel centres x + 0.5 to where base + slope * x lies in [0, limit).
inline bool narrow(float base, float slope, float limit, float& lo, float& hi)
{
    if (std::fabs(slope) < 1e-12f)
        return base >= 0 && base < limit;
    float a = (0 - base) / slope, b = (limit - base) / slope;
    if (a > b)
        std::swap(a, b);
    lo = std::max(lo, a);
    hi = std::min(hi, b);
    return lo < hi;
}

inline int firstPixel(float x) { return static_cast<int>(std::ceil(x - 0.5f)); }

} // namespace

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
}

void Target::clear(std::uint32_t argb)
{
    for (int y = 0; y < height_; ++y)
        std::fill_n(pixels_ + static_cast<std::ptrdiff_t>(y) * pitch_, width_, argb | kOpaque);
}

void Target::solidRect(int x0, int y0, int x1, int y1, Rgba c, Blend blend)
{
    x0 = std::max(x0, 0);
    y0 = std::max(y0, 0);
    x1 = std::min(x1, width_);
    y1 = std::min(y1, height_);
    if (x0 >= x1 || y0 >= y1 || c.a == 0)
        return;
    std::uint32_t src = pack(c);
    stats_.pixels += static_cast<long>(x1 - x0) * (y1 - y0);
    for (int y = y0; y < y1; ++y) {
        std::uint32_t* row = pixels_ + static_cast<std::ptrdiff_t>(y) * pitch_;
        if (blend == Blend::Additive) {
            for (int x = x0; x < x1; ++x)
                row[x] = add(row[x], src);
        } else if (c.a == 255) {
            std::fill(row + x0, row + x1, src);
        } else {
            std::uint32_t inv = 256 - (c.a + (c.a >> 7));
            for (int x = x0; x < x1; ++x)
                row[x] = (src + scale32(row[x], inv)) | kOpaque;
        }
    }
}

void Target::quad(const Quad& q, const Texture* texture, Rgba tint, Blend blend)
{
    if (tint.a == 0 && blend == Blend::Alpha)
        return;
    if (texture && (texture->width <= 0 || texture->height <= 0))
        return;
    ++stats_.primitives;
    float det = q.axisUX * q.axisVY - q.axisUY * q.axisVX;
    if (std::fabs(det) < 1e-6f)
        return;
    float xs[4] = {q.originX, q.originX + q.axisUX, q.originX + q.axisVX, q.originX + q.axisUX + q.axisVX};
    float ys[4] = {q.originY, q.originY + q.axisUY, q.originY + q.axisVY, q.originY + q.axisUY + q.axisVY};
    float minX = *std::min_element(xs, xs + 4), maxX = *std::max_element(xs, xs + 4);
    float minY = *std::min_element(ys, ys + 4), maxY = *std::max_element(ys, ys + 4);
    if (maxX <= 0 || maxY <= 0 || minX >= static_cast<float>(width_) || minY >= static_cast<float>(height_))
        return;

    if (!texture && q.axisUY == 0 && q.axisVX == 0) {
        solidRect(firstPixel(minX), firstPixel(minY), firstPixel(maxX), firstPixel(maxY), tint, blend);
        return;
    }

    float dsdx = q.axisVY / det, dsdy = -q.axisVX / det;
    float dtdx = -q.axisUY / det, dtdy = q.axisUX / det;
    int y0 = std::max(firstPixel(minY), 0), y1 = std::min(firstPixel(maxY), height_);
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
    bool smooth = texture && texelsPerPixel < 0.6f;

    for (int y = y0; y < y1; ++y) {
        float yc = static_cast<float>(y) + 0.5f - q.originY;
        float sRow = dsdy * yc - dsdx * q.originX;
        float tRow = dtdy * yc - dtdx * q.originX;
        float lo = 0.5f, hi = static_cast<float>(width_) + 0.5f;
        if (!narrow(sRow, dsdx, 1.0f, lo, hi) || !narrow(tRow, dtdx, 1.0f, lo, hi))
            continue;
        int x0 = std::max(firstPixel(lo), 0), x1 = std::min(firstPixel(hi), width_);
        if (x0 >= x1)
            continue;
        stats_.pixels += x1 - x0;
        std::uint32_t* row = pixels_ + static_cast<std::ptrdiff_t>(y) * pitch_;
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
        int fx = static_cast<int>(std::lround(((q.u0 * texW) + s * du - 0.5f) * 65536.0f));
        int fy = static_cast<int>(std::lround(((q.v0 * texH) + t * dv - 0.5f) * 65536.0f));
        if (!smooth) {
            // Nearest texel: textures are painted near their on-screen size, so this is the
            // common case and the cheap one.
            const std::uint32_t* texels = texture->pixels.data();
            int maxX = texture->width - 1, maxY = texture->height - 1, w = texture->width;
            fx += 0x8000;
            fy += 0x8000;
            for (int x = x0; x < x1; ++x, fx += stepX, fy += stepY) {
                int ix = std::clamp(fx >> 16, 0, maxX), iy = std::clamp(fy >> 16, 0, maxY);
                std::uint32_t p = texels[iy * w + ix];
                if ((p >> 24) == 0)
                    continue;
                if (!plain)
                    p = modulate(p, tint);
                row[x] = blend == Blend::Additive ? add(row[x], p) : over(row[x], p);
            }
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
    for (std::size_t i = 0; i + 2 < vertices.size(); i += 3)
        triangle(vertices[i], vertices[i + 1], vertices[i + 2], texture, blend);
}

void Target::triangle(const Vertex& a, const Vertex& b, const Vertex& c, const Texture* texture, Blend blend)
{
    float area = (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x);
    if (std::fabs(area) < 1e-6f)
        return;
    float minX = std::min({a.x, b.x, c.x}), maxX = std::max({a.x, b.x, c.x});
    float minY = std::min({a.y, b.y, c.y}), maxY = std::max({a.y, b.y, c.y});
    if (maxX <= 0 || maxY <= 0 || minX >= static_cast<float>(width_) || minY >= static_cast<float>(height_))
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
    float ddx[6], ddy[6];
    for (int k = 0; k < 6; ++k)
        gradient(attrA[k], attrB[k], attrC[k], ddx[k], ddy[k]);

    int y0 = std::max(firstPixel(minY), 0), y1 = std::min(firstPixel(maxY), height_);
    for (int y = y0; y < y1; ++y) {
        float yc = static_cast<float>(y) + 0.5f - a.y;
        // wb(x) = wbx * (x - a.x) + wby * yc, likewise wc; wa = 1 - wb - wc.
        float wbRow = wby * yc - wbx * a.x, wcRow = wcy * yc - wcx * a.x;
        float lo = 0.5f, hi = static_cast<float>(width_) + 0.5f;
        if (!narrow(wbRow, wbx, 1.0001f, lo, hi) || !narrow(wcRow, wcx, 1.0001f, lo, hi) ||
            !narrow(1.0f - wbRow - wcRow, -wbx - wcx, 1.0001f, lo, hi))
            continue;
        int x0 = std::max(firstPixel(lo), 0), x1 = std::min(firstPixel(hi), width_);
        if (x0 >= x1)
            continue;
        stats_.pixels += x1 - x0;
        float xc = static_cast<float>(x0) + 0.5f - a.x;
        int v[6], step[6];
        for (int k = 0; k < 6; ++k) {
            float at = attrA[k] + ddx[k] * xc + ddy[k] * yc;
            v[k] = static_cast<int>(at * 65536.0f);
            step[k] = static_cast<int>(ddx[k] * 65536.0f);
        }
        std::uint32_t* row = pixels_ + static_cast<std::ptrdiff_t>(y) * pitch_;
        for (int x = x0; x < x1; ++x) {
            auto channel = [](int fixed) {
                int c = fixed >> 16;
                return static_cast<std::uint32_t>(c < 0 ? 0 : c > 255 ? 255 : c);
            };
            Rgba k{channel(v[0]), channel(v[1]), channel(v[2]), channel(v[3])};
            k.r = std::min(k.r, k.a);
            k.g = std::min(k.g, k.a);
            k.b = std::min(k.b, k.a);
            std::uint32_t p = texture ? modulate(sample(*texture, v[4], v[5]), k) : pack(k);
            if ((p >> 24) != 0 || (blend == Blend::Additive && (p & 0xffffffu) != 0))
                row[x] = blend == Blend::Additive ? add(row[x], p) : over(row[x], p);
            for (int n = 0; n < 6; ++n)
                v[n] += step[n];
        }
    }
}

} // namespace gloam::raster
