/*
 * Turns sprites, triangles and text given in a pass's units into textured or plain shapes recorded
 * in a raster draw list. A pass starts with beginPass, whose view matrix, scale and frame number
 * the later draw calls use. Sprites and triangles share the name lookup and the picture cache, and
 * text has a cache of its own. While preparing, the same calls work out the picture sizes and ask
 * the caches for them, but record nothing.
 */
#include "platform/render/frame_painter.h"

#include "platform/core/log.h"
#include "platform/render/sprite_cache.h"
#include "platform/render/text_cache.h"

#include <algorithm>
#include <cmath>

namespace gloam {

namespace {

// Only alpha is clamped here, to 0..1, before the colour is multiplied by it.
raster::Rgba premultiplied(Color c) { return raster::premultiply(c.r, c.g, c.b, std::clamp(c.a, 0.0f, 1.0f)); }

raster::Blend toRaster(BlendMode b) { return b == BlendMode::Additive ? raster::Blend::Additive : raster::Blend::Alpha; }

} // namespace

FramePainter::FramePainter(raster::DrawList& target, SpriteCache& sprites, TextCache& text)
    : target_(target), sprites_(sprites), text_(text)
{
    // Room kept between calls: pixels_ holds the converted vertices of one triangle call, and
    // scratch_ is lent to live art.
    pixels_.reserve(8192);
    scratch_.reserve(8192);
}

// Must run before anything is drawn or measured in a pass, as sizes and seeds come from these
// values. It leaves the preparing flag and the reach as they were.
void FramePainter::beginPass(const Mat4& unitsToPixels, float pixelsPerUnit, long frame, float time)
{
    view_ = unitsToPixels;
    pixelsPerUnit_ = pixelsPerUnit;
    frame_ = frame;
    time_ = time;
}

Vec2 FramePainter::toPixels(Vec3 p) const
{
    Vec3 q = view_.transformPoint(p);
    return {q.x, q.y};
}

// Never fails: an unknown name yields the placeholder art, so callers need no check. The name is
// remembered in unknown_ so that a sprite drawn each frame warns once.
const art::SpriteArt& FramePainter::lookup(std::string_view name)
{
    if (const art::SpriteArt* a = art::findSprite(name))
        return *a;
    if (unknown_.find(name) == unknown_.end()) {
        unknown_.emplace(name);
        log::warning("render: no sprite named \"" + std::string(name) + "\"; drawing a placeholder");
    }
    return art::placeholderSprite();
}

void FramePainter::sprite(std::string_view spriteName, const Mat4& model, Color tint, SpriteStyle style)
{
    if (tint.a <= 0 && style.blend == BlendMode::Alpha && !preparing_)
        return;
    const art::SpriteArt& a = lookup(spriteName);
    if (preparing_) {
        // Only picture art goes through the sprite cache, so solid and live art have nothing to
        // prepare.
        if (a.kind != art::Kind::Picture)
            return;
        Mat4 m = view_ * model;
        Vec3 o = m.transformPoint({-0.5f, 0.5f, 0});
        Vec3 u = m.transformPoint({0.5f, 0.5f, 0}) - o;
        Vec3 v = m.transformPoint({-0.5f, -0.5f, 0}) - o;
        // The card's size before the view is applied, taken from the lengths of the model's x and
        // y axes, so a turned card keeps its size.
        Vec2 units{Vec2{model.m[0][0], model.m[0][1]}.length(), Vec2{model.m[1][0], model.m[1][1]}.length()};
        int cut = SpriteCache::cutStep(style.cut);
        // A material that can dissolve asks for every cut step from 0 to the last visible one;
        // others ask just for the step they show now.
        sprites_.ask(a, std::hypot(u.x, u.y), std::hypot(v.x, v.y), units, reachLo_, reachHi_, style.dissolves ? 0 : cut,
                     style.dissolves ? SpriteCache::kCutSteps - 1 : cut, frame_);
        return;
    }
    if (a.kind == art::Kind::Live) {
        // Mixing the frame number into the seed changes the pattern each frame, yet the same seed
        // and frame give the same pattern again. Live art leaves here, before the cut and grain
        // steps.
        a.live(*this, model, tint, style.seed ^ static_cast<std::uint32_t>(frame_) * 0x9e3779b1u, scratch_);
        return;
    }
    int cut = SpriteCache::cutStep(style.cut);
    if (cut >= SpriteCache::kCutSteps)
        return;
    Mat4 m = view_ * model;
    // The quad is given as its top left corner o, the top edge u and the left edge v going down.
    // With 100 pixels per unit, y flipped and a 2 by 1 card, u is (200, 0) and v is (0, 100).
    Vec3 o = m.transformPoint({-0.5f, 0.5f, 0});
    Vec3 u = m.transformPoint({0.5f, 0.5f, 0}) - o;
    Vec3 v = m.transformPoint({-0.5f, -0.5f, 0}) - o;
    raster::Quad q{o.x, o.y, u.x, u.y, v.x, v.y};
    raster::Blend blend = toRaster(style.blend);
    if (a.kind == art::Kind::Solid) {
        Color c{tint.r * a.solid.r, tint.g * a.solid.g, tint.b * a.solid.b, tint.a * a.solid.a};
        target_.quad(q, nullptr, premultiplied(c), blend);
    } else {
        float w = std::hypot(u.x, u.y), h = std::hypot(v.x, v.y);
        // Under half a pixel in either direction there is nothing worth painting; returning also
        // skips the grain.
        if (w < 0.5f || h < 0.5f)
            return;
        Vec2 units{Vec2{model.m[0][0], model.m[0][1]}.length(), Vec2{model.m[1][0], model.m[1][1]}.length()};
        const raster::Texture& t = sprites_.picture(a, w, h, units, cut, frame_);
        target_.quad(q, &t, premultiplied(tint), blend);
    }
    // Grain goes over the finished picture with its alpha scaled: tint alpha 0.8 and grain 0.5
    // give 0.4. Its frame multiplier differs from the one for live art.
    if (style.grain > 0) {
        const art::SpriteArt* grain = art::findSprite("noise");
        if (grain && grain->live)
            grain->live(*this, model, tint.withAlpha(tint.a * style.grain), style.seed ^ static_cast<std::uint32_t>(frame_) * 0x85ebca77u,
                        scratch_);
    }
}

// Shared by triangles and glowTriangles. Art that is not a picture leaves the texture null, so the
// triangles go out with their vertex colours alone.
void FramePainter::drawTriangles(std::span<const DrawVertex> vertices, std::string_view spriteName, raster::Blend blend)
{
    if (vertices.empty())
        return;
    // Wholly clear triangles (a panel faded out, still listed) show nothing: their picture is not
    // asked for, so it is painted only when it is seen.
    if (preparing_ && spriteName.empty())
        return;
    if (blend == raster::Blend::Alpha && !preparing_ &&
        std::all_of(vertices.begin(), vertices.end(), [](const DrawVertex& v) { return v.color.a <= 0; }))
        return;
    pixels_.clear();
    float minX = INFINITY, minY = INFINITY, maxX = -INFINITY, maxY = -INFINITY;
    for (const DrawVertex& v : vertices) {
        Vec2 p = toPixels({v.position.x, v.position.y, 0});
        minX = std::min(minX, p.x);
        maxX = std::max(maxX, p.x);
        minY = std::min(minY, p.y);
        maxY = std::max(maxY, p.y);
        // Sprite pictures have v growing downward from their top edge.
        pixels_.push_back({p.x, p.y, v.color.r, v.color.g, v.color.b, v.color.a, v.uv.x, 1.0f - v.uv.y});
    }
    const raster::Texture* texture = nullptr;
    if (!spriteName.empty()) {
        const art::SpriteArt& a = lookup(spriteName);
        if (a.kind == art::Kind::Picture) {
            // Paint for the whole picture, not for the part these triangles show (a sprite cut
            // by a scroll view's clip still spreads its uv over its full size).
            float w = std::max(maxX - minX, 1.0f), h = std::max(maxY - minY, 1.0f);
            if (pixels_.size() >= 3) {
                const raster::Vertex &p0 = pixels_[0], &p1 = pixels_[1], &p2 = pixels_[2];
                // Solves the first triangle for how far one whole unit of u and v reaches in
                // pixels. If u runs 0 to 0.5 over 100 pixels while v runs 0 to 1 over 50, det is
                // 0.5, ux is 100 / 0.5 = 200 and vy is 50, so the picture is painted 200 by 50
                // although the box is 100 wide.
                float du1 = p1.u - p0.u, dv1 = p1.v - p0.v, du2 = p2.u - p0.u, dv2 = p2.v - p0.v;
                float det = du1 * dv2 - du2 * dv1;
                // When the three uv points lie on one line the division has no answer, and the
                // bounding box size stands.
                if (std::fabs(det) > 1e-6f) {
                    // Pixel motion per unit of u and of v: the picture's size on screen.
                    float ux = ((p1.x - p0.x) * dv2 - (p2.x - p0.x) * dv1) / det;
                    float uy = ((p1.y - p0.y) * dv2 - (p2.y - p0.y) * dv1) / det;
                    float vx = ((p2.x - p0.x) * du1 - (p1.x - p0.x) * du2) / det;
                    float vy = ((p2.y - p0.y) * du1 - (p1.y - p0.y) * du2) / det;
                    w = std::max(std::hypot(ux, uy), 1.0f);
                    h = std::max(std::hypot(vx, vy), 1.0f);
                }
            }
            if (preparing_) {
                sprites_.ask(a, w, h, {w / pixelsPerUnit_, h / pixelsPerUnit_}, reachLo_, reachHi_, 0, 0, frame_);
                return;
            }
            texture = &sprites_.picture(a, w, h, {w / pixelsPerUnit_, h / pixelsPerUnit_}, 0, frame_);
        }
    }
    if (preparing_)
        return;
    target_.triangles(pixels_, texture, blend);
}

void FramePainter::triangles(std::span<const DrawVertex> vertices, std::string_view spriteName)
{
    drawTriangles(vertices, spriteName, raster::Blend::Alpha);
}

void FramePainter::glowTriangles(std::span<const DrawVertex> vertices) { drawTriangles(vertices, {}, raster::Blend::Additive); }

// The model's down axis alone sets the glyph size in pixels; its x axis gives the direction of the
// line but no stretch.
void FramePainter::text(std::string_view text, const Mat4& model, float size, Color color, TextAlign align)
{
    if (text.empty() || (color.a <= 0 && !preparing_))
        return;
    Mat4 m = view_ * model;
    Vec3 origin = m.transformPoint({0, 0, 0});
    Vec3 across = m.transformVector({1, 0, 0});
    Vec3 down = m.transformVector({0, -1, 0});
    float scale = std::hypot(down.x, down.y);
    int px = static_cast<int>(std::lround(size * scale));
    if (px < 3)
        return;
    // Asked for before the preparing check below, so that looking the scene over already brings
    // the text's picture into the cache.
    const raster::Texture* t = text_.text(text, px, frame_);
    if (!t)
        return;
    // The picture is already at its pixel size, so the axes are reduced to directions; keeping
    // their lengths would scale it twice.
    Vec2 ax = Vec2{across.x, across.y}.normalized(), dy = Vec2{down.x, down.y}.normalized();
    float w = static_cast<float>(t->width), h = static_cast<float>(t->height);
    float shift = align == TextAlign::Left ? 0.0f : align == TextAlign::Center ? -w / 2 : -w;
    // Moves from the origin to the picture's top left corner. Centred text of 80 by 20 pixels at
    // (100, 50) starts at (60, 40).
    Vec2 corner = Vec2{origin.x, origin.y} + ax * shift - dy * (h / 2);
    if (std::fabs(ax.y) < 1e-4f && std::fabs(dy.x) < 1e-4f) {
        // Upright text lands on whole pixels so that glyphs stay sharp.
        corner = {std::round(corner.x), std::round(corner.y)};
    }
    if (preparing_)
        return;
    raster::Quad q{corner.x, corner.y, ax.x * w, ax.y * w, dy.x * h, dy.y * h};
    target_.quad(q, t, premultiplied(color), raster::Blend::Alpha);
}

Vec2 FramePainter::measureText(std::string_view text, float size)
{
    float ppu = pixelsPerUnit_ > 0 ? pixelsPerUnit_ : 1.0f;
    // Measures at the whole pixel size for the pass's scale, then divides back to units: size 10
    // at 1.25 pixels per unit is measured at 13 pixels. Sizes below 3 are measured as 3, so a tiny
    // label still has a width.
    int px = std::max(static_cast<int>(std::lround(size * ppu)), 3);
    float w = 0, h = 0;
    text_.measure(text, px, frame_, w, h);
    return {w / ppu, h / ppu};
}

} // namespace gloam
