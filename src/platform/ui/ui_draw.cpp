/*
 * Draws a sprite quad whole when it has no clip or lies inside it, and otherwise cuts it at the
 * four clip edges in turn and draws what is left as triangles. The cut works on transformed
 * corners, so rotated quads are handled too, and texture coordinates are cut along with them.
 */
#include "platform/ui/ui_draw.h"

#include <array>
#include <cstddef>

namespace gloam::ui_detail {
namespace {

struct ClipVertex {
    Vec2 position;
    Vec2 uv;
};

// A quad cut by four edges has at most eight corners.
constexpr std::size_t kMaxCorners = 8;
using Polygon = std::array<ClipVertex, kMaxCorners + 4>;

// One Sutherland-Hodgman pass: keeps the part of the polygon where inside(p) >= 0.
template <class Side>
std::size_t clipEdge(const Polygon& in, std::size_t count, Polygon& out, Side side)
{
    // in and out must be different arrays, since corners are still read after others have been
    // written.
    std::size_t n = 0;
    for (std::size_t i = 0; i < count; ++i) {
        const ClipVertex& a = in[i];
        const ClipVertex& b = in[(i + 1) % count];
        float da = side(a.position);
        float db = side(b.position);
        if (da >= 0)
            out[n++] = a;
        if ((da >= 0) != (db >= 0)) {
            // With da at 3 and db at -1, t is 0.75. The sides differ here, so the divisor cannot
            // be zero.
            float t = da / (da - db);
            out[n++] = {a.position + (b.position - a.position) * t, a.uv + (b.uv - a.uv) * t};
        }
    }
    return n;
}

} // namespace

void drawSprite(DrawContext& ctx, std::string_view spriteName, const Mat4& model, Color tint, const UIRect* clip)
{
    if (!clip) {
        ctx.sprite(spriteName, model, tint);
        return;
    }
    constexpr std::array<Vec2, 4> kCorners = {Vec2{-0.5f, -0.5f}, Vec2{0.5f, -0.5f}, Vec2{0.5f, 0.5f}, Vec2{-0.5f, 0.5f}};
    Polygon a{};
    Polygon b{};
    // Starts inside out, so the first corner sets all four bounds.
    UIRect bounds{{INFINITY, INFINITY}, {-INFINITY, -INFINITY}};
    for (std::size_t i = 0; i < kCorners.size(); ++i) {
        Vec2 p = model.transformPoint(Vec3(kCorners[i])).xy();
        a[i] = {p, kCorners[i] + Vec2{0.5f, 0.5f}};
        bounds.min = {std::min(bounds.min.x, p.x), std::min(bounds.min.y, p.y)};
        bounds.max = {std::max(bounds.max.x, p.x), std::max(bounds.max.y, p.y)};
    }
    if (bounds.inside(*clip)) {
        ctx.sprite(spriteName, model, tint);
        return;
    }
    if (!bounds.overlaps(*clip))
        return;
    const UIRect r = *clip;
    // The two arrays swap roles on each pass, and after the fourth the result is back in a.
    std::size_t n = clipEdge(a, 4, b, [&](Vec2 p) { return p.x - r.min.x; });
    n = clipEdge(b, n, a, [&](Vec2 p) { return r.max.x - p.x; });
    n = clipEdge(a, n, b, [&](Vec2 p) { return p.y - r.min.y; });
    n = clipEdge(b, n, a, [&](Vec2 p) { return r.max.y - p.y; });
    // A rotated quad can miss the clip although its bounds overlap it.
    if (n < 3)
        return;
    // A fan from corner 0 turns n corners into n - 2 triangles, so eight corners need 18 vertices.
    std::array<DrawVertex, 3 * (kMaxCorners - 2)> triangles{};
    std::size_t count = 0;
    for (std::size_t i = 1; i + 1 < n; ++i)
        for (const ClipVertex* v : {&a[0], &a[i], &a[i + 1]})
            triangles[count++] = {v->position, tint, v->uv};
    ctx.triangles(std::span<const DrawVertex>(triangles.data(), count), spriteName);
}

} // namespace gloam::ui_detail
