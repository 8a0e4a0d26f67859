// The story films and their questions: a dim room with a television, the things the figure is
// offered, and the three places an ending can leave it. The same silhouettes on lit gradients as
// the stages, kept a little colder and emptier.
#include "platform/render/art.h"

#include <array>
#include <cmath>

namespace gloam::art {

namespace {

// Expects colours already multiplied by their alpha, which is why top goes in unscaled and only
// under is dimmed. An alpha of 0.6 over an opaque layer gives 0.6 + 1 * 0.4 = 1; an empty top
// returns under unchanged.
Paint over(Paint top, Paint under)
{
    float k = 1 - top.a;
    return {top.r + under.r * k, top.g + under.g * k, top.b + under.b * k, top.a + under.a * k};
}

// A vertical gradient with a soft glow and a blotchy film texture.
void backdrop(Canvas& c, Color top, Color bottom, Color glow, Vec2 glowAt, float glowSize)
{
    float w = c.aspect();
    c.shade([&](Vec2 p) {
        Color col = mix(bottom, top, std::clamp(p.y, 0.0f, 1.0f));
        // glowAt is in fractions of the picture. Distance across is measured in widths, so the
        // glow widens with the aspect instead of staying round.
        Vec2 d{(p.x - glowAt.x * w) / w, p.y - glowAt.y};
        // A bell curve: 1 at the centre, 0.37 at glowSize away, 0.02 at twice that. Scaled by 0.8
        // below, the glow tints the gradient but never replaces it.
        float g = std::exp(-(d.x * d.x + d.y * d.y) / (glowSize * glowSize));
        col = mix(col, glow, g * 0.8f);
        float blotch = 1.0f + (fbm({p.x * 3, p.y * 3}, c.seed() + 3, 4) - 0.5f) * 0.14f;
        // A vignette: the corners fall into the dark.
        float vx = (p.x / w - 0.5f) * 2, vy = (p.y - 0.5f) * 2;
        // The clamp holds the darkest corner at 0.55 of its brightness, since 0.6 + 0.5 would pass
        // 1 there; the middle of a side keeps 0.73.
        float v = 1.0f - 0.45f * std::clamp(vx * vx * 0.6f + vy * vy * 0.5f, 0.0f, 1.0f);
        float k = blotch * v;
        return Paint{col.r * k, col.g * k, col.b * k, 1};
    });
}

// The room: a grey wall, a window on the left with a pale night outside, a floor line.
void paintRoom(Canvas& c)
{
    float w = c.aspect();
    backdrop(c, {0.22f, 0.2f, 0.18f, 1}, {0.1f, 0.09f, 0.08f, 1}, {0.5f, 0.52f, 0.55f, 1}, {0.6f, 0.45f}, 0.35f);
    Vec2 win{w * 0.22f, 0.62f};
    c.shade([&](Vec2 p) {
        float pane = sdBox(p, win, {0.13f, 0.17f});
        Paint out{};
        if (pane < 0.03f) {
            float frame = std::max(-pane, pane - 0.03f);
            float bars = std::min(std::fabs(p.x - win.x), std::fabs(p.y - win.y)) - 0.008f;
            Color night = mix({0.28f, 0.32f, 0.38f, 1}, {0.55f, 0.58f, 0.62f, 1}, std::clamp((p.y - 0.45f) * 3, 0.0f, 1.0f));
            float moon = Canvas::soft(sdCircle(p, {win.x + 0.06f, win.y + 0.08f}, 0.03f), 0.01f);
            night = mix(night, kPale, moon);
            out = paint(night, c.cover(pane));
            out = over(paint(kSilhouette, std::max(c.cover(-frame + 0.0f) * c.cover(pane - 0.03f), c.cover(bars) * c.cover(pane))), out);
        }
        // The floor is opaque and goes over whatever lies beneath it, with a hard edge at 0.16.
        // Its colour moves from 0.4 of the way to kShade at the bottom to 0.72 at the line.
        float floorLine = p.y - 0.16f;
        if (floorLine < 0)
            out = over(paint(mix(kSilhouette, kShade, 0.4f + p.y * 2), 1), out);
        return out;
    });
}

// An old television on short legs; its screen is left dark (a glow sprite lights it).
void paintTelevision(Canvas& c)
{
    float w = c.aspect();
    // The smallest of several signed distances is the distance to their union, so one silhouette
    // call draws set, legs and aerials as a single shape.
    silhouette(c, [&](Vec2 p) {
        float body = sdBox(p, {w / 2, 0.55f}, {w * 0.46f, 0.36f}, 0.06f);
        float legL = sdSegment(p, {w * 0.25f, 0.2f}, {w * 0.18f, 0.02f}, 0.015f, 0.012f);
        float legR = sdSegment(p, {w * 0.75f, 0.2f}, {w * 0.82f, 0.02f}, 0.015f, 0.012f);
        float aerial1 = sdSegment(p, {w * 0.5f, 0.9f}, {w * 0.3f, 0.995f}, 0.008f, 0.006f);
        float aerial2 = sdSegment(p, {w * 0.5f, 0.9f}, {w * 0.72f, 0.99f}, 0.008f, 0.006f);
        return std::min({body, legL, legR, aerial1, aerial2});
    });
    c.shade([&](Vec2 p) {
        float screen = sdBox(p, {w * 0.44f, 0.55f}, {w * 0.32f, 0.27f}, 0.05f);
        float knob = sdCircle(p, {w * 0.86f, 0.65f}, 0.035f);
        Paint out = paint({0.05f, 0.05f, 0.06f, 1}, c.cover(screen));
        return over(paint(kRim, c.cover(knob) * 0.6f), out);
    });
}

// The light of a television screen: cold, soft, brighter in the middle.
void paintScreenGlow(Canvas& c)
{
    float w = c.aspect();
    c.shade([&](Vec2 p) {
        float d = sdBox(p, {w / 2, 0.5f}, {w * 0.3f, 0.3f}, 0.1f);
        float a = Canvas::soft(d, 0.35f);
        return paint({0.78f, 0.84f, 0.9f, 1}, a);
    });
}

// A balloon on its string; drawn pale so that its tint gives its colour.
void paintBalloon(Canvas& c)
{
    float w = c.aspect();
    c.shade([&](Vec2 p) {
        float body = sdEllipse(p, {w / 2, 0.68f}, {w * 0.36f, 0.3f});
        float knot = sdTriangle(p, {w / 2, 0.39f}, {w / 2 - 0.035f, 0.34f}, {w / 2 + 0.035f, 0.34f});
        float bend = std::sin(p.y * 14.0f) * 0.025f;
        float string = std::fabs(p.x - w / 2 - bend) - 0.006f;
        // A distance of 1 is far outside, so the string stops at 0.36. That is inside the knot,
        // which spans 0.34 to 0.39 and hides the end.
        if (p.y > 0.36f)
            string = 1;
        float shape = std::min(body, knot);
        float shine = Canvas::soft(sdEllipse(p, {w * 0.38f, 0.8f}, {0.04f, 0.07f}), 0.03f);
        Color col = mix({0.78f, 0.78f, 0.78f, 1}, {1, 1, 1, 1}, shine);
        col = mix(col, {0.45f, 0.45f, 0.45f, 1}, std::clamp((0.68f - p.y) * 1.5f, 0.0f, 0.6f));
        return over(paint(col, c.cover(shape)), paint({0.2f, 0.19f, 0.18f, 1}, c.cover(string)));
    });
}

void paintPiano(Canvas& c)
{
    float w = c.aspect();
    silhouette(c, [&](Vec2 p) {
        float body = sdBox(p, {w / 2, 0.55f}, {w * 0.44f, 0.3f}, 0.03f);
        float lid = sdBox(p, {w / 2, 0.88f}, {w * 0.46f, 0.03f}, 0.01f);
        float legL = sdBox(p, {w * 0.14f, 0.14f}, {0.025f, 0.13f});
        float legR = sdBox(p, {w * 0.86f, 0.14f}, {0.025f, 0.13f});
        return std::min({body, lid, legL, legR});
    });
    c.shade([&](Vec2 p) {
        if (p.y < 0.4f || p.y > 0.55f || p.x < w * 0.1f || p.x > w * 0.9f)
            return Paint{};
        // The strip is cut into 14 keys, and key is the place within one, 0 to 1. At p.x = 0.5 w
        // the product is 7, so key is 0, the left edge of the eighth. The bounds above keep the
        // value from going negative.
        float key = std::fmod((p.x - w * 0.1f) / (w * 0.8f) * 14.0f, 1.0f);
        float black = (p.y > 0.47f && key > 0.62f && key < 0.95f) ? 1.0f : 0.0f;
        Color col = black > 0 ? kSilhouette : (key < 0.06f ? kShade : kPale);
        return paint(col, 0.95f);
    });
}

// A small loudspeaker struck through: nothing will sound.
void paintMute(Canvas& c)
{
    float w = c.aspect();
    // Offsets from m are in picture heights, not widths, so the sign keeps its shape at each
    // aspect. The cross reaches m.x + 0.34, so a picture narrower than about 0.68 would cut it.
    Vec2 m{w / 2, 0.5f};
    silhouette(c, [&](Vec2 p) {
        float box = sdBox(p, {m.x - 0.2f, 0.5f}, {0.07f, 0.1f}, 0.01f);
        float cone = sdTriangle(p, {m.x - 0.17f, 0.5f}, {m.x + 0.05f, 0.76f}, {m.x + 0.05f, 0.24f});
        return std::min(box, cone);
    });
    c.shade([&](Vec2 p) {
        float cross = std::min(sdSegment(p, {m.x + 0.12f, 0.38f}, {m.x + 0.32f, 0.62f}, 0.02f, 0.02f),
                               sdSegment(p, {m.x + 0.12f, 0.62f}, {m.x + 0.32f, 0.38f}, 0.02f, 0.02f));
        return paint(kRim, c.cover(cross));
    });
}

// A sitting dog, ears up, looking ahead, its tail out behind.
void paintDog(Canvas& c)
{
    float w = c.aspect();
    // Everything hangs from x, so the dog moves as one. The tail's tip reaches x - 0.415, so the
    // picture needs an aspect of about 0.91 to hold it.
    float x = w / 2 - 0.04f;
    silhouette(c, [&](Vec2 p) {
        float body = sdEllipse(p, {x - 0.06f, 0.27f}, {0.22f, 0.16f});
        float chest = sdEllipse(p, {x + 0.1f, 0.4f}, {0.11f, 0.19f});
        float head = sdCircle(p, {x + 0.15f, 0.66f}, 0.13f);
        float snout = sdBox(p, {x + 0.3f, 0.6f}, {0.11f, 0.065f}, 0.03f);
        float ear = std::min(sdTriangle(p, {x + 0.04f, 0.7f}, {x + 0.06f, 0.95f}, {x + 0.15f, 0.76f}),
                             sdTriangle(p, {x + 0.12f, 0.74f}, {x + 0.17f, 0.97f}, {x + 0.23f, 0.75f}));
        float nose = sdCircle(p, {x + 0.37f, 0.64f}, 0.025f);
        float leg1 = sdBox(p, {x + 0.1f, 0.12f}, {0.03f, 0.12f}, 0.015f);
        float leg2 = sdBox(p, {x + 0.19f, 0.12f}, {0.03f, 0.12f}, 0.015f);
        float haunch = sdEllipse(p, {x - 0.14f, 0.1f}, {0.14f, 0.08f});
        float tail = sdSegment(p, {x - 0.25f, 0.26f}, {x - 0.4f, 0.38f}, 0.03f, 0.015f);
        // Body, chest, head and snout melt into each other; the plain min below keeps ears, legs
        // and tail sharp where they join.
        float d = smoothUnion(smoothUnion(body, chest, 0.06f), smoothUnion(head, snout, 0.04f), 0.05f);
        return std::min({d, ear, nose, leg1, leg2, haunch, tail});
    });
}

void paintRope(Canvas& c)
{
    float w = c.aspect();
    c.shade([&](Vec2 p) {
        // A coil, and its end hanging down.
        float ring = std::fabs(sdEllipse(p, {w / 2, 0.62f}, {w * 0.3f, 0.2f})) - 0.035f;
        // The absolute distance less a half thickness turns a filled ellipse into a hoop, here
        // 0.06 thick. Shifted a little, it reads as a second turn of the coil.
        float ring2 = std::fabs(sdEllipse(p, {w / 2 + 0.03f, 0.6f}, {w * 0.26f, 0.17f})) - 0.03f;
        float tail = sdSegment(p, {w / 2 + w * 0.26f, 0.52f}, {w / 2 + w * 0.2f, 0.06f}, 0.03f, 0.025f);
        float d = std::min({ring, ring2, tail});
        // Stripes run along lines of equal p.x + p.y and repeat every 2 pi / 90, about 0.07, to
        // suggest twisted strands. The cover below is what cuts them to the rope.
        float twist = 0.5f + 0.5f * std::sin((p.x + p.y) * 90.0f);
        Color col = mix({0.42f, 0.34f, 0.24f, 1}, {0.66f, 0.56f, 0.4f, 1}, twist);
        return paint(col, c.cover(d));
    });
}

// Layers go from back to front: stem and leaf, petals, then the heart. The stem ends at head, so
// the bloom hides its tip.
void paintFlower(Canvas& c)
{
    float w = c.aspect();
    Vec2 head{w / 2, 0.72f};
    c.shade([&](Vec2 p) {
        float stem = sdSegment(p, {w / 2 + 0.02f, 0.02f}, head, 0.014f, 0.012f);
        float leaf = sdEllipse(p, {w / 2 + 0.09f, 0.3f}, {0.08f, 0.03f});
        Paint out = paint({0.16f, 0.2f, 0.13f, 1}, c.cover(std::min(stem, leaf)));
        Vec2 d = p - head;
        float r = d.length(), a = std::atan2(d.y, d.x);
        // cos(5a) gives five lobes, their radius running from 0.05 between petals to 0.15 at the
        // tips. It isn't a true distance away from the outline, but it is negative inside, and the
        // heart's 0.035 fits within the narrowest part.
        float petals = r - (0.1f + 0.05f * std::cos(a * 5.0f));
        Color petal = mix({0.86f, 0.84f, 0.8f, 1}, {0.62f, 0.58f, 0.56f, 1}, std::clamp(r * 6, 0.0f, 1.0f));
        out = over(paint(petal, c.cover(petals)), out);
        out = over(paint({0.5f, 0.42f, 0.2f, 1}, c.cover(r - 0.035f)), out);
        return out;
    });
}

void paintMirror(Canvas& c)
{
    float w = c.aspect();
    Vec2 m{w / 2, 0.58f};
    c.shade([&](Vec2 p) {
        float frame = sdEllipse(p, m, {w * 0.3f, 0.36f});
        float glass = sdEllipse(p, m, {w * 0.25f, 0.31f});
        float handle = sdBox(p, {w / 2, 0.1f}, {0.03f, 0.1f}, 0.01f);
        Paint out = paint(kSilhouette, c.cover(std::min(frame, handle)));
        float sheen = std::clamp((p.x - p.y * 0.6f - (m.x - 0.3f)) * 2.5f, 0.0f, 1.0f);
        Color g = mix({0.6f, 0.66f, 0.7f, 1}, {0.28f, 0.31f, 0.35f, 1}, sheen);
        // A second figure's shoulders in the glass, which should not be there.
        float other = std::min(sdCircle(p, {m.x + 0.02f, m.y + 0.08f}, 0.06f), sdEllipse(p, {m.x + 0.02f, m.y - 0.16f}, {0.13f, 0.14f}));
        // Mixed into the glass colour before cover trims it, so the figure can't spill over the
        // frame; at 0.7 it stays half seen.
        g = mix(g, {0.16f, 0.17f, 0.19f, 1}, c.cover(other) * 0.7f);
        return over(paint(g, c.cover(glass)), out);
    });
}

void paintPill(Canvas& c)
{
    float w = c.aspect();
    c.shade([&](Vec2 p) {
        Vec2 a{w / 2 - 0.18f, 0.38f}, b{w / 2 + 0.18f, 0.62f};
        float d = sdSegment(p, a, b, 0.12f, 0.12f);
        // Which half of the capsule: the side of the line across its middle.
        Vec2 mid = (a + b) * 0.5f;
        // A dot product with the capsule's axis: negative on a's side, positive on b's. At a it is
        // -0.18 * 0.36 - 0.12 * 0.24 = -0.094, so the lower left half is pale and the upper right
        // red.
        float side = (p.x - mid.x) * (b.x - a.x) + (p.y - mid.y) * (b.y - a.y);
        Color col = side < 0 ? Color{0.82f, 0.8f, 0.76f, 1} : Color{0.55f, 0.3f, 0.3f, 1};
        return paint(col, c.cover(d));
    });
}

void paintCandy(Canvas& c)
{
    float w = c.aspect();
    Vec2 m{w / 2, 0.5f};
    c.shade([&](Vec2 p) {
        float body = sdEllipse(p, m, {0.17f, 0.13f});
        // The wrapper ends start 0.14 from the middle, inside the body's 0.17, so the sweet, laid
        // on top, hides their points and no gap opens.
        float wrapL = sdTriangle(p, {m.x - 0.14f, m.y}, {m.x - 0.34f, m.y + 0.14f}, {m.x - 0.34f, m.y - 0.14f});
        float wrapR = sdTriangle(p, {m.x + 0.14f, m.y}, {m.x + 0.34f, m.y + 0.14f}, {m.x + 0.34f, m.y - 0.14f});
        float stripe = std::sin((p.x - p.y) * 60.0f);
        Color col = stripe > 0 ? Color{0.8f, 0.72f, 0.6f, 1} : Color{0.6f, 0.42f, 0.36f, 1};
        Paint out = paint({0.52f, 0.48f, 0.44f, 1}, c.cover(std::min(wrapL, wrapR)));
        return over(paint(col, c.cover(body)), out);
    });
}

void paintBottle(Canvas& c)
{
    float w = c.aspect();
    c.shade([&](Vec2 p) {
        float body = sdBox(p, {w / 2, 0.32f}, {0.13f, 0.26f}, 0.05f);
        float neck = sdBox(p, {w / 2, 0.7f}, {0.045f, 0.14f}, 0.02f);
        // The shoulder spans 0.48 to 0.64 and overlaps both the body, up to 0.58, and the neck,
        // from 0.56, so the outline narrows in a curve.
        float shoulder = sdEllipse(p, {w / 2, 0.56f}, {0.13f, 0.08f});
        float d = std::min({body, neck, shoulder});
        float cork = sdBox(p, {w / 2, 0.87f}, {0.04f, 0.04f}, 0.01f);
        float level = p.y < 0.36f ? 1.0f : 0.0f;
        Color glass = mix({0.22f, 0.3f, 0.27f, 1}, {0.36f, 0.44f, 0.4f, 1}, level);
        float sheen = Canvas::soft(std::fabs(p.x - (w / 2 - 0.07f)) - 0.012f, 0.01f) * (p.y > 0.1f && p.y < 0.5f ? 1.0f : 0.0f);
        glass = mix(glass, kPale, sheen * 0.6f);
        return over(paint({0.42f, 0.32f, 0.22f, 1}, c.cover(cork)), paint(glass, c.cover(d) * 0.92f));
    });
}

// The question screens' ground: a dark room seen from the dark, one warm lamp overhead.
void paintQuestion(Canvas& c)
{
    backdrop(c, {0.09f, 0.08f, 0.08f, 1}, {0.05f, 0.045f, 0.04f, 1}, {0.4f, 0.35f, 0.28f, 1}, {0.5f, 0.95f}, 0.45f);
}

// A round plate of warm light for an answer to stand on.
void paintPlate(Canvas& c)
{
    float w = c.aspect();
    c.shade([&](Vec2 p) {
        float d = sdEllipse(p, {w / 2, 0.5f}, {w * 0.48f, 0.48f});
        float a = Canvas::soft(d, 0.25f);
        return paint({0.55f, 0.5f, 0.42f, 1}, a * 0.55f);
    });
}

// Ending: the field at first light, a road running to the sun.
void paintDawn(Canvas& c)
{
    float w = c.aspect();
    backdrop(c, {0.45f, 0.5f, 0.58f, 1}, {0.9f, 0.78f, 0.56f, 1}, {1.0f, 0.95f, 0.8f, 1}, {0.5f, 0.34f}, 0.3f);
    c.shade([&](Vec2 p) {
        // Two sines of different length keep the ridge from looking regular; it lies between 0.16
        // and 0.28. hill is negative below it.
        float hill = p.y - (0.22f + 0.04f * std::sin(p.x * 5.0f) + 0.02f * std::sin(p.x * 13.0f));
        Paint out = paint(mix({0.3f, 0.27f, 0.22f, 1}, {0.55f, 0.48f, 0.36f, 1}, std::clamp(p.y * 3, 0.0f, 1.0f)), c.cover(hill));
        // The road's half width shrinks from 0.264 at the bottom to nothing at 0.22, the vanishing
        // point under the sun's glow at 0.34.
        float road = std::fabs(p.x - w / 2) - (0.22f - p.y) * 1.2f;
        if (p.y < 0.22f)
            out = over(paint({0.78f, 0.7f, 0.55f, 1}, c.cover(road) * 0.8f), out);
        return out;
    });
}

// Ending: a meadow under a low moon, grass moving.
void paintMeadow(Canvas& c)
{
    backdrop(c, {0.12f, 0.16f, 0.2f, 1}, {0.3f, 0.34f, 0.32f, 1}, {0.75f, 0.78f, 0.72f, 1}, {0.75f, 0.7f}, 0.18f);
    float w = c.aspect();
    c.shade([&](Vec2 p) {
        // Must match the glow given to backdrop above, 0.75 and 0.7, or the moon leaves its halo.
        float moon = sdCircle(p, {w * 0.75f, 0.7f}, 0.05f);
        Paint out = paint({0.92f, 0.9f, 0.82f, 1}, c.cover(moon));
        // Each cell is 1/160 of a picture height wide; blades is 0.5 at its sides and 0 in the
        // middle, where the grass is tallest.
        float blades = std::fabs(std::fmod(p.x * 160.0f, 1.0f) - 0.5f);
        // hash2 takes the cell's number, so a blade keeps one height over its whole width and
        // differs from its neighbours. A hash of 0.5 puts the tip at 0.2 + 0.5 * 0.05 * 1 = 0.225.
        float ground = p.y - (0.2f + (0.5f - blades) * 0.05f * (0.5f + hash2(static_cast<int>(p.x * 160), 0, c.seed())));
        out = over(paint(mix({0.08f, 0.1f, 0.08f, 1}, {0.18f, 0.22f, 0.16f, 1}, p.y * 3), c.cover(ground)), out);
        return out;
    });
}

constexpr std::array kStory{
    SpriteArt{"story-room", Kind::Picture, paintRoom, nullptr, 0.5f},
    SpriteArt{"story-television", Kind::Picture, paintTelevision},
    SpriteArt{"story-screen-glow", Kind::Picture, paintScreenGlow, nullptr, 0.5f},
    SpriteArt{"story-balloon", Kind::Picture, paintBalloon},
    SpriteArt{"story-piano", Kind::Picture, paintPiano},
    SpriteArt{"story-mute", Kind::Picture, paintMute},
    SpriteArt{"story-dog", Kind::Picture, paintDog},
    SpriteArt{"story-rope", Kind::Picture, paintRope},
    SpriteArt{"story-flower", Kind::Picture, paintFlower},
    SpriteArt{"story-mirror", Kind::Picture, paintMirror},
    SpriteArt{"story-pill", Kind::Picture, paintPill},
    SpriteArt{"story-candy", Kind::Picture, paintCandy},
    SpriteArt{"story-bottle", Kind::Picture, paintBottle},
    SpriteArt{"story-question", Kind::Picture, paintQuestion, nullptr, 0.5f},
    SpriteArt{"story-plate", Kind::Picture, paintPlate, nullptr, 0.5f},
    SpriteArt{"story-dawn", Kind::Picture, paintDawn, nullptr, 0.5f},
    SpriteArt{"story-meadow", Kind::Picture, paintMeadow, nullptr, 0.5f},
};

} // namespace

// The table has static storage, so the span outlives the call and stays valid.
std::span<const SpriteArt> storySprites() { return kStory; }

} // namespace gloam::art
