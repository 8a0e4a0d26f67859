#pragma once
// The contract between the renderer and everything it draws. Drawable components register with
// the RenderSystem while enabled; each frame it sorts them and hands each a DrawContext whose
// space is world units (world pass, through the camera) or UI units (UI pass: origin at the
// screen centre, y up, 1 unit = 1 UI pixel of the root's active height).
#include "platform/core/math.h"

#include <cstdint>
#include <span>
#include <string_view>

namespace gloam {

struct DrawVertex {
    Vec2 position;
    Color color;
    /// 0..1 across the named sprite's picture, (0, 0) at its bottom left; ignored without a sprite.
    Vec2 uv;
};

enum class TextAlign { Left, Center, Right };

enum class BlendMode : std::uint8_t { Alpha, Additive };

/// Material-like values a sprite can carry into its procedural picture.
struct SpriteStyle {
    /// The dissolve of "_Cut": 0 fully shown, 0.3 and above fully dissolved.
    float cut = 0;
    BlendMode blend = BlendMode::Alpha;
    /// Strength 0..1 of live film grain laid over the picture (the television-noise material).
    float grain = 0;
    /// Varies per-drawable art (grain, speckle) without wall time, so runs repeat.
    std::uint32_t seed = 0;
    /// The material can dissolve the picture at any "_Cut", so every step of it may be shown.
    bool dissolves = false;
};

class DrawContext {
public:
    virtual ~DrawContext() = default;
    /// Triangles (three vertices each), coloured per vertex, optionally textured with a sprite.
    virtual void triangles(std::span<const DrawVertex> vertices, std::string_view spriteName = {}) = 0;
    /// The named procedural sprite on the unit quad [-0.5, 0.5]^2 placed by model.
    virtual void sprite(std::string_view spriteName, const Mat4& model, Color tint, SpriteStyle style = {}) = 0;
    /// Text with its baseline box placed by model (size in the pass's units). The line box is
    /// centred vertically on the model's origin; align puts the origin at its left end, middle or
    /// right end.
    virtual void text(std::string_view text, const Mat4& model, float size, Color color, TextAlign align) = 0;
    /// Width and line height of the text in the pass's units.
    virtual Vec2 measureText(std::string_view text, float size) = 0;
    /// Seconds of real time, for animated art (grain).
    virtual float time() const = 0;
    /// Frames drawn so far; animated art is seeded by it so that headless runs repeat.
    virtual long frame() const { return 0; }
    /// Screen pixels per unit of this pass.
    virtual float pixelsPerUnit() const { return 1; }
    /// Triangles added onto what lies below (light cones, glows).
    virtual void glowTriangles(std::span<const DrawVertex> vertices) { triangles(vertices); }
    /// The scene is being looked over before its first frame for every picture it can show:
    /// nothing is drawn, and what is faded out or hidden now should still be drawn.
    virtual bool preparing() const { return false; }
};

/// Drawn in the world pass, sorted by sortingOrder, then from far (large z) to near.
class WorldDrawable {
public:
    virtual ~WorldDrawable() = default;
    virtual void drawWorld(DrawContext& ctx) = 0;
    virtual int sortingOrder() const { return 0; }
    virtual float sortDepth() const = 0;
    /// World-space box for culling: min and max corners (x, y); z of the drawable.
    virtual void worldBounds(Vec3& min, Vec3& max) const = 0;
};

/// Drawn in the UI pass on top of the world, by depth, then in registration order.
class UiDrawable {
public:
    virtual ~UiDrawable() = default;
    virtual void drawUi(DrawContext& ctx) = 0;
    virtual int uiDepth() const { return 0; }
};

} // namespace gloam
