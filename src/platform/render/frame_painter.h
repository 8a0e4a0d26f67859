#pragma once
// The DrawContext of one pass (detail of the render module): maps the pass's units to pixels
// and turns sprites, triangles and text into raster work, recorded to be drawn at the frame's end.
#include "platform/render/art.h"
#include "platform/render/draw.h"
#include "platform/render/raster.h"

#include <set>
#include <string>
#include <vector>

namespace gloam {

class SpriteCache;
class TextCache;

class FramePainter : public DrawContext {
public:
    FramePainter(raster::DrawList& target, SpriteCache& sprites, TextCache& text);

    /// Pass units to pixels: pixel = view * (x, y, z), then x right and y down in the frame.
    void beginPass(const Mat4& unitsToPixels, float pixelsPerUnit, long frame, float time);

    void triangles(std::span<const DrawVertex> vertices, std::string_view spriteName = {}) override;
    void glowTriangles(std::span<const DrawVertex> vertices) override;
    void sprite(std::string_view spriteName, const Mat4& model, Color tint, SpriteStyle style = {}) override;
    void text(std::string_view text, const Mat4& model, float size, Color color, TextAlign align) override;
    Vec2 measureText(std::string_view text, float size) override;
    float time() const override { return time_; }
    long frame() const override { return frame_; }
    float pixelsPerUnit() const override { return pixelsPerUnit_; }

    bool preparing() const override { return preparing_; }
    /// Looking the scene over for its pictures: sprites, textured triangles and text ask for
    /// their pictures (every one the reach of their stretch can show) and record nothing.
    void setPreparing(bool preparing) { preparing_ = preparing; }
    /// The stretch the clips can give what is drawn next, while preparing.
    void setReach(Vec2 lo, Vec2 hi)
    {
        reachLo_ = lo;
        reachHi_ = hi;
    }

    /// Names already warned about (one warning per name).
    const std::set<std::string, std::less<>>& unknownSprites() const { return unknown_; }

private:
    const art::SpriteArt& lookup(std::string_view name);
    void drawTriangles(std::span<const DrawVertex> vertices, std::string_view spriteName, raster::Blend blend);
    Vec2 toPixels(Vec3 p) const;

    raster::DrawList& target_;
    SpriteCache& sprites_;
    TextCache& text_;
    Mat4 view_;
    float pixelsPerUnit_ = 1;
    long frame_ = 0;
    float time_ = 0;
    std::vector<raster::Vertex> pixels_;
    std::vector<DrawVertex> scratch_;
    std::set<std::string, std::less<>> unknown_;
    bool preparing_ = false;
    Vec2 reachLo_{1, 1}, reachHi_{1, 1};
};

} // namespace gloam
