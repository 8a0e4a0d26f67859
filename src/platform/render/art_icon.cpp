// The game's icon: the child in the lit exit door, the moment every stage ends on. "icon" is a
// card with rounded corners for a desktop's menus; "icon-maskable" is the same picture out to the
// edges with all that matters inside the middle circle (80 % of the width), for launchers that
// cut their own shape out of it. No detail finer than a pixel of a 16-pixel icon carries the
// picture, so it reads at every size.
#include "platform/render/art.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace gloam::art {

namespace {

// The scene in its own square units, (0, 0) bottom left.
constexpr float kGround = 0.2f;
// The door's foot stands below the ground's line, so the ground's swell never shows under it.
constexpr Vec2 kDoorLo{0.3f, kGround - 0.05f};
constexpr float kDoorWidth = 0.4f;
constexpr float kDoorHeight = 0.67f;
constexpr float kFrame = 0.06f; // the door's frame, in door heights
constexpr float kChildHeight = 0.4f;
constexpr float kChildX = 0.47f;

constexpr Color kDusk{0.11f, 0.085f, 0.07f, 1};
constexpr Color kDuskGlow{0.72f, 0.55f, 0.37f, 1};

float smooth01(float t)
{
    t = std::clamp(t, 0.0f, 1.0f);
    return t * t * (3 - 2 * t);
}

float sdDoor(Vec2 u, float inset)
{
    Vec2 q = (u - kDoorLo) / kDoorHeight;
    return sdArchDoor(q, kDoorWidth / kDoorHeight, inset) * kDoorHeight;
}

float sdFigure(Vec2 u) { return sdChild((u - Vec2{kChildX, kGround}) / kChildHeight) * kChildHeight; }

float sdGround(Vec2 u) { return u.y - kGround - 0.012f * std::sin(u.x * 9.0f + 0.6f); }

/// Paints the scene with its square scaled by `scale` about the picture's centre; with `card`
/// set, cut to a card with rounded corners.
void paintIcon(Canvas& c, float scale, bool card)
{
    const float w = c.aspect();
    const Vec2 centre{w / 2, 0.5f};
    auto toScene = [&](Vec2 p) { return (p - centre) / scale + Vec2{0.5f, 0.5f}; };
    const Vec2 doorMiddle = kDoorLo + Vec2{kDoorWidth / 2, kDoorHeight * 0.45f};
    // At a few pixels the frame would melt into the light; it keeps at least a pixel and a half.
    const float frame = std::max(kFrame, 1.5f * c.pixel() / (kDoorHeight * scale));

    // Dusk, warmest round the door.
    c.shade([&](Vec2 p) {
        Vec2 u = toScene(p);
        Vec2 d = u - doorMiddle;
        float light = smooth01(1.0f - std::sqrt(d.x * d.x * 1.4f + d.y * d.y) * 1.45f);
        Color col = mix(kDusk, kDuskGlow, light);
        float blotch = fbm(u * 3.0f, c.seed() + 5, 3) - 0.5f;
        float k = 1.0f + blotch * 0.18f;
        return Paint{col.r * k, col.g * k, col.b * k, 1};
    });
    // The door's light, round its frame.
    c.shade([&](Vec2 p) { return paint(kWarmLight, Canvas::soft(sdDoor(toScene(p), 0.0f) - 0.02f, 0.16f) * 0.35f); });
    // The ground, the door's frame and the opening full of light.
    const Color rim = mix(kRim, kWarmLight, 0.4f);
    silhouette(c, [&](Vec2 p) {
        Vec2 u = toScene(p);
        return std::min(sdGround(u), sdDoor(u, 0.0f)) * scale;
    }, kSilhouette, rim, 0.008f);
    c.shade([&](Vec2 p) {
        Vec2 u = toScene(p);
        float opening = sdDoor(u, frame) * scale;
        float high = std::clamp((u.y - kGround) / kDoorHeight, 0.0f, 1.0f);
        Color light = mix(kWarmLight, kPale, 0.2f + 0.5f * high);
        return paint(light, c.cover(std::max(opening, -sdGround(u) * scale)));
    });
    // Where the light falls on the ground before the door.
    c.shade([&](Vec2 p) {
        Vec2 u = toScene(p);
        Vec2 pool = u - Vec2{doorMiddle.x, kGround};
        float spill = std::clamp(1.0f - Vec2{pool.x / 0.3f, pool.y / 0.06f}.length(), 0.0f, 1.0f);
        return paint(kWarmLight, spill * 0.45f * c.cover(sdGround(u) * scale));
    });
    // The child, dark against the light, walking in.
    silhouette(c, [&](Vec2 p) { return sdFigure(toScene(p)) * scale; }, kSilhouette, rim, 0.006f);
    // The film's vignette.
    c.shade([&](Vec2 p) {
        Vec2 d = (p - centre) / std::min(w, 1.0f);
        return paint(kSilhouette, smooth01((d.length() - 0.34f) / 0.4f) * 0.55f);
    });
    if (!card)
        return;
    const float margin = std::max(c.pixel(), 0.03f);
    const Vec2 half{w / 2 - margin, 0.5f - margin};
    const float corner = 0.19f;
    // A dark edge with a thin line of light inside it, then the corners cut away.
    c.shade([&](Vec2 p) {
        float d = sdBox(p, centre, half, corner);
        float edge = std::fabs(d + 0.012f) - 0.012f;
        float line = std::fabs(d + 0.03f) - 0.004f;
        Paint dark = paint(kSilhouette, c.cover(edge) * 0.9f);
        // The line of light only where it has room to be a line.
        Paint lit = paint(kRim, c.cover(line) * 0.5f * std::clamp(0.006f / c.pixel() - 0.5f, 0.0f, 1.0f));
        float k = 1 - lit.a;
        return Paint{lit.r + dark.r * k, lit.g + dark.g * k, lit.b + dark.b * k, lit.a + dark.a * k};
    });
    c.mask([&](Vec2 p) { return c.cover(sdBox(p, centre, half, corner)); });
}

void paintIconCard(Canvas& c) { paintIcon(c, 1.0f, true); }

// Scaled so the door and the child lie well inside the circle a launcher keeps.
void paintIconMaskable(Canvas& c) { paintIcon(c, 0.8f, false); }

constexpr std::array kIcons{
    SpriteArt{"icon", Kind::Picture, paintIconCard},
    SpriteArt{"icon-maskable", Kind::Picture, paintIconMaskable},
};

} // namespace

std::span<const SpriteArt> iconSprites() { return kIcons; }

} // namespace gloam::art
