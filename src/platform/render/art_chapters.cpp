// The four chapters' skies and far skylines. Each chapter has its own light: warm dusk over the
// fields, a cold blue night in the lamp quarter, green-grey water light in the drowned works,
// violet and gold under the upturned sky. Skylines are hazy silhouettes, lighter than anything the
// player can touch, so they never read as ground.
#include "platform/render/art.h"

#include <array>
#include <cmath>
#include <vector>

namespace gloam::art {

namespace {

struct Sky {
    Color zenith;
    Color horizon;
    Color glow;
    /// Height of the horizon glow in the picture (0 bottom, 1 top).
    float glowAt;
};

constexpr Sky kSkies[4] = {
    {{0.13f, 0.085f, 0.07f, 1}, {0.55f, 0.36f, 0.22f, 1}, {0.95f, 0.68f, 0.40f, 1}, 0.36f},
    {{0.035f, 0.05f, 0.085f, 1}, {0.19f, 0.25f, 0.34f, 1}, {0.50f, 0.60f, 0.72f, 1}, 0.42f},
    {{0.06f, 0.08f, 0.075f, 1}, {0.30f, 0.36f, 0.32f, 1}, {0.62f, 0.70f, 0.60f, 1}, 0.40f},
    {{0.09f, 0.05f, 0.13f, 1}, {0.42f, 0.26f, 0.42f, 1}, {0.96f, 0.78f, 0.42f, 1}, 0.34f},
};

template <int Chapter>
void paintSky(Canvas& c)
{
    const Sky& s = kSkies[Chapter - 1];
    float w = c.aspect();
    auto times = [](float v) { return v * 2.5f; };
    PixelNoise blotches(c, times, times, c.seed() + 7, 4);
    c.shade([&](Vec2 p, int x) {
        float up = std::clamp((p.y - s.glowAt) / (1.0f - s.glowAt), 0.0f, 1.0f);
        Color col = mix(s.horizon, s.zenith, std::sqrt(up));
        float dx = (p.x - w * 0.5f) / w;
        float dy = p.y - s.glowAt;
        float glow = std::exp(-(dx * dx * 3.0f + dy * dy * 14.0f));
        col = mix(col, s.glow, glow * 0.75f);
        float below = std::clamp((s.glowAt - p.y) * 2.5f, 0.0f, 1.0f);
        col = mix(col, s.horizon, below * 0.5f);
        float blotch = blotches.fbm(p, x) - 0.5f;
        float k = 1.0f + blotch * 0.12f;
        return Paint{col.r * k, col.g * k, col.b * k, 1};
    });
    if constexpr (Chapter == 2) {
        // A few cold stars over the roofs.
        c.shade([&](Vec2 p) {
            float cell = 0.045f;
            int ix = static_cast<int>(p.x / cell), iy = static_cast<int>(p.y / cell);
            float h = hash2(ix, iy, c.seed() + 31);
            if (h < 0.975f || p.y < 0.55f)
                return Paint{};
            Vec2 centre{(static_cast<float>(ix) + 0.5f) * cell, (static_cast<float>(iy) + 0.5f) * cell};
            float r = 0.0015f + (h - 0.975f) * 0.06f;
            return paint({0.8f, 0.85f, 0.95f, 1}, Canvas::soft(sdCircle(p, centre, r), 0.004f) * 0.7f);
        });
    }
    if constexpr (Chapter == 4) {
        // The turning rings of the upturned sky.
        c.shade([&](Vec2 p) {
            Vec2 centre{w * 0.62f, 0.78f};
            float r = (p - centre).length();
            float ring = std::min(std::fabs(r - 0.16f), std::fabs(r - 0.26f)) - 0.003f;
            return paint(s.glow.withAlpha(0.35f), Canvas::soft(ring, 0.01f));
        });
    }
}

/// The fields' windmills, as far as they are the same at every pixel: each one's post, foot,
/// hub and blade tips are worked out once a picture, not at each pixel twice.
struct Mill {
    float mx, base;
    Vec2 hub;
    std::array<Vec2, 4> tips;
};
using Mills = std::array<Mill, 4>;

Mills millsFor(float w)
{
    Mills mills{};
    const float posts[4] = {w * 0.12f, w * 0.41f, w * 0.63f, w * 0.88f};
    for (int m = 0; m < 4; ++m) {
        Mill& mill = mills[static_cast<std::size_t>(m)];
        float mx = posts[m];
        mill.mx = mx;
        mill.base = 0.22f + 0.05f * std::sin(mx * 2.1f) + 0.03f * std::sin(mx * 5.3f + 1.0f);
        mill.hub = {mx, mill.base + 0.33f};
        float turn = mx * 3.0f;
        for (int i = 0; i < 4; ++i) {
            float a = turn + static_cast<float>(i) * 1.5707963f;
            mill.tips[static_cast<std::size_t>(i)] = mill.hub + Vec2{std::cos(a), std::sin(a)} * 0.16f;
        }
    }
    return mills;
}

/// What the fields are at one x, whatever the height: the hill's top, the fence's top and the
/// distance across to the nearest post. Worked out once a column, as the sines and the post's
/// remainder cost more than the rest of a pixel.
struct FieldColumn {
    float ground, fenceTop, post;
    /// How far x lies beyond each windmill's reach across.
    std::array<float, 4> millAcross;
};

FieldColumn fieldColumn(float x, const Mills& mills)
{
    float swell = std::sin(x * 2.1f);
    FieldColumn col;
    col.ground = 0.22f + 0.05f * swell + 0.03f * std::sin(x * 5.3f + 1.0f);
    col.post = std::fabs(std::fmod(x + 10.0f, 0.09f) - 0.045f) - 0.004f;
    col.fenceTop = 0.3f + 0.05f * swell;
    for (std::size_t m = 0; m < mills.size(); ++m)
        col.millAcross[m] = std::fabs(x - mills[m].mx) - 0.19f;
    return col;
}

/// Rolling hills with a fence line and two windmills, col being p.x's column. Distances at or
/// beyond `far` only need to say so (what is that far is not shown), which lets a windmill out of
/// reach be skipped.
float sdFields(Vec2 p, const FieldColumn& col, const Mills& mills, float far)
{
    float hill = p.y - col.ground;
    float d = hill;
    // Fence posts and rails along the near slope.
    float post = col.post;
    float fenceTop = col.fenceTop;
    float posts = std::max(post, std::max(p.y - fenceTop, -(p.y - fenceTop + 0.09f)));
    float rail = std::fabs(p.y - fenceTop + 0.03f) - 0.003f;
    rail = std::max(rail, hill - 0.12f);
    d = std::min({d, posts, std::max(rail, -hill - 0.2f)});
    for (std::size_t m = 0; m < mills.size(); ++m) {
        const Mill& mill = mills[m];
        float mx = mill.mx, base = mill.base;
        // The mill lies within 0.18 of its post and between its foot and its top blade; nothing
        // in it is nearer than that box, so when the box is no nearer than what is found already
        // (or is far), the mill cannot change what is drawn. Far across, it is not even looked at.
        const float across = col.millAcross[m];
        if (across >= far)
            continue;
        float outside = std::max({across, base - 0.03f - p.y, p.y - (base + 0.52f)});
        if (outside >= std::min(d, far))
            continue;
        float tower = sdSegment(p, {mx, base}, {mx, base + 0.32f}, 0.028f, 0.012f);
        float blades = 1e9f;
        for (const Vec2& tip : mill.tips)
            blades = std::min(blades, sdSegment(p, mill.hub, tip, 0.006f, 0.02f));
        d = std::min({d, tower, blades, sdCircle(p, mill.hub, 0.012f)});
    }
    return d;
}

/// Roofs, chimneys and a lamp post or two.
float sdRoofs(Vec2 p, float w)
{
    float cellW = 0.22f;
    float k = std::floor(p.x / cellW);
    float h = hash2(static_cast<int>(k), 3, 77);
    float x0 = k * cellW, mid = x0 + cellW * 0.5f;
    float wall = 0.25f + h * 0.18f;
    float roof = wall + 0.07f - std::fabs(p.x - mid) * (0.5f + h * 0.4f);
    float house = p.y - std::max(std::min(roof, wall + 0.07f), wall * 0.98f);
    float chimney = sdBox(p, {x0 + cellW * (0.3f + 0.4f * h), wall + 0.07f}, {0.012f, 0.05f});
    float d = std::min(house, chimney);
    for (float lampX : {w * 0.18f, w * 0.47f, w * 0.79f}) {
        d = std::min(d, sdSegment(p, {lampX, 0.0f}, {lampX, 0.62f}, 0.008f, 0.005f));
        d = std::min(d, sdSegment(p, {lampX, 0.62f}, {lampX + 0.05f, 0.63f}, 0.005f, 0.005f));
    }
    return d;
}

/// Tanks, pipes on trestles and a sluice tower.
float sdWorks(Vec2 p, float w)
{
    float d = p.y - 0.14f;
    for (int i = 0; i < 6; ++i) {
        float cx = w * (0.07f + 0.165f * static_cast<float>(i));
        float r = 0.09f + 0.03f * static_cast<float>(i % 2);
        float tank = sdBox(p, {cx, 0.14f + r}, {r, r}, r * 0.5f);
        d = std::min(d, tank);
    }
    float pipe = std::fabs(p.y - (0.36f + 0.02f * std::sin(p.x * 1.3f))) - 0.012f;
    d = std::min(d, pipe);
    float leg = std::fabs(std::fmod(p.x + 10.0f, 0.3f) - 0.15f) - 0.006f;
    d = std::min(d, std::max(leg, p.y - 0.36f));
    for (float tx : {w * 0.3f, w * 0.74f})
        d = std::min(d, sdBox(p, {tx, 0.35f}, {0.04f, 0.3f}));
    return d;
}

/// Clock faces, hanging wires and the arm of a turning machine.
float sdMachine(Vec2 p, float w)
{
    float d = p.y - (0.12f + 0.02f * std::sin(p.x * 3.0f));
    for (float cx : {w * 0.1f, w * 0.36f, w * 0.64f, w * 0.9f}) {
        Vec2 centre{cx, 0.42f};
        float face = std::fabs((p - centre).length() - 0.1f) - 0.01f;
        float hand = sdSegment(p, centre, centre + Vec2{0.05f, 0.06f}, 0.006f, 0.004f);
        float stand = sdSegment(p, {cx, 0.1f}, {cx, 0.32f}, 0.014f, 0.01f);
        d = std::min({d, face, hand, stand});
    }
    // Wires sag between the clocks.
    float sag = 0.62f - 0.1f * std::fabs(std::sin((p.x / w) * 3.14159265f * 3.5f));
    d = std::min(d, std::fabs(p.y - sag) - 0.002f);
    float arm = sdSegment(p, {w * 0.5f, 0.1f}, {w * 0.53f, 0.62f}, 0.03f, 0.014f);
    float wheel = std::fabs((p - Vec2{w * 0.53f, 0.62f}).length() - 0.12f) - 0.01f;
    return std::min({d, arm, wheel});
}

/// The fields as a silhouette: what silhouette() paints, with each column's share of the
/// distance worked out once for the pixel and once for its neighbour towards the light.
void paintFieldsSilhouette(Canvas& c, Color body, Color rim, float rimWidth)
{
    const Mills mills = millsFor(c.aspect());
    const Vec2 toLight = Vec2{0.6f, 0.8f} * rimWidth;
    thread_local std::vector<FieldColumn> here, lit;
    here.resize(static_cast<std::size_t>(c.width()));
    lit.resize(static_cast<std::size_t>(c.width()));
    for (int x = 0; x < c.width(); ++x) {
        const float px = c.columnX(x);
        here[static_cast<std::size_t>(x)] = fieldColumn(px, mills);
        lit[static_cast<std::size_t>(x)] = fieldColumn(px + toLight.x, mills);
    }
    const float far = c.pixel();
    c.shade([&](Vec2 p, int x) {
        float d = sdFields(p, here[static_cast<std::size_t>(x)], mills, far);
        float inside = c.cover(d);
        if (inside <= 0)
            return Paint{};
        float light = 1.0f - c.cover(sdFields(p + toLight, lit[static_cast<std::size_t>(x)], mills, far));
        return paint(mix(body, rim, light * 0.9f), inside);
    });
}

template <int Chapter>
void paintSkyline(Canvas& c)
{
    const Sky& s = kSkies[Chapter - 1];
    float w = c.aspect();
    Color haze = mix(s.horizon, kSilhouette, 0.55f);
    Color rim = mix(haze, s.glow, 0.35f);
    if constexpr (Chapter == 1) {
        paintFieldsSilhouette(c, haze, rim, 0.01f);
    } else {
        auto sd = [&](Vec2 p) {
            switch (Chapter) {
            case 2: return sdRoofs(p, w);
            case 3: return sdWorks(p, w);
            default: return sdMachine(p, w);
            }
        };
        silhouette(c, sd, haze, rim, 0.01f);
    }
    // Mist where the skyline meets the ground hides its foot.
    c.shade([&](Vec2 p) { return paint(s.horizon, std::clamp(1.0f - p.y * 5.0f, 0.0f, 1.0f) * 0.6f); });
}

constexpr std::array kChapters{
    SpriteArt{"sky-1", Kind::Picture, paintSky<1>, nullptr, 0.5f},
    SpriteArt{"sky-2", Kind::Picture, paintSky<2>, nullptr, 0.5f},
    SpriteArt{"sky-3", Kind::Picture, paintSky<3>, nullptr, 0.5f},
    SpriteArt{"sky-4", Kind::Picture, paintSky<4>, nullptr, 0.5f},
    SpriteArt{"skyline-1", Kind::Picture, paintSkyline<1>, nullptr, 0.6f},
    SpriteArt{"skyline-2", Kind::Picture, paintSkyline<2>, nullptr, 0.6f},
    SpriteArt{"skyline-3", Kind::Picture, paintSkyline<3>, nullptr, 0.6f},
    SpriteArt{"skyline-4", Kind::Picture, paintSkyline<4>, nullptr, 0.6f},
};

} // namespace

std::span<const SpriteArt> chapterSprites() { return kChapters; }

} // namespace gloam::art
