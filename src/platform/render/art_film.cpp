// The light and the film: the lit background, fog, light cones, and the old-film layers (grain
// that changes every frame, the scratch line, the vignette frame) with the plain covers.
#include "platform/render/art.h"

#include <array>
#include <cmath>

namespace gloam::art {

namespace {

void paintBackground(Canvas& c)
{
    float w = c.aspect();
    auto thrice = [](float v) { return v * 3.0f; };
    PixelNoise blotches(c, thrice, thrice, c.seed() + 3, 4);
    PixelNoise streaks(c, [](float v) { return v * 140.0f; }, [](float v) { return v * 0.5f; }, c.seed() + 11, 1);
    c.shade([&](Vec2 p, int x) {
        Vec2 d{(p.x - w * 0.5f) / w, p.y - 0.64f};
        float r = std::sqrt(d.x * d.x * 1.6f + d.y * d.y);
        // Light is fullest at 0.64 of the height and runs out at r = 1 / 1.35, about 0.74; the
        // curve below eases both ends.
        float light = std::clamp(1.0f - r * 1.35f, 0.0f, 1.0f);
        light = light * light * (3 - 2 * light);
        Color col = mix({0.17f, 0.155f, 0.135f, 1}, {0.64f, 0.60f, 0.52f, 1}, light);
        float blotch = blotches.fbm(p, x) - 0.5f;
        float streak = streaks.value(p, x) - 0.5f;
        float k = 1.0f + blotch * 0.16f + streak * 0.025f;
        return Paint{col.r * k, col.g * k, col.b * k, 1};
    });
}

void paintFog(Canvas& c)
{
    const float wide = std::max(c.aspect(), 0.1f);
    // Dividing by the width spreads the same 6.6 noise units across the card at any aspect from
    // 0.1 up, so a wide fog gets broader drifts, not more of them.
    PixelNoise drifts(c, [wide](float v) { return v * 2.2f / wide * 3.0f; }, [](float v) { return v * 3.0f; }, c.seed(), 4);
    c.shade([&](Vec2 p, int x) {
        float base = std::clamp(1.0f - p.y * 1.1f, 0.0f, 1.0f);
        float drift = drifts.fbm(p, x);
        float a = base * (0.35f + 0.65f * drift) * 0.7f;
        return paint({0.72f, 0.70f, 0.65f, 1}, a);
    });
}

void paintLightCone(Canvas& c)
{
    float w = c.aspect();
    c.shade([&](Vec2 p) {
        float spread = (1.0f - p.y);
        // Opens from 0.04 of the width at the top to 0.5 at the bottom; on the way down the soft
        // edge widens and the alpha falls from 0.55 to about 0.08.
        float halfWidth = 0.04f * w + spread * 0.46f * w;
        float edge = std::fabs(p.x - w / 2) - halfWidth;
        float a = Canvas::soft(edge, 0.12f * w * (0.3f + spread)) * (1.0f - spread * 0.85f) * 0.55f;
        return paint(kWarmLight, a);
    });
}

// The light cone mesh as a picture: the lamp at the top centre, fading as the cone opens.
void paintConeGlow(Canvas& c)
{
    float w = c.aspect();
    c.shade([&](Vec2 p) {
        float t = 1.0f - p.y;
        float halfWidth = w * 0.5f * (0.08f + 0.92f * t);
        float a = std::fabs(p.x - w / 2) / std::max(halfWidth, 1e-4f);
        if (a >= 1)
            return Paint{};
        float edge = 1.0f - a * a * a;
        // On the axis the alpha is 0.5 at the lamp, 0.125 halfway down and 0 at the bottom, so the
        // picture ends without a seam.
        return paint(kWarmLight, (1.0f - t) * (1.0f - t) * 0.5f * edge);
    });
}

void paintGlow(Canvas& c)
{
    float w = c.aspect();
    c.shade([&](Vec2 p) {
        // Each axis is measured in half sizes, so the glow is an ellipse that reaches zero just at
        // the card's sides.
        float r = Vec2{(p.x - w / 2) / (w / 2), (p.y - 0.5f) / 0.5f}.length();
        float a = std::clamp(1.0f - r, 0.0f, 1.0f);
        return paint(kWarmLight, a * a * 0.8f);
    });
}

void paintScratch(Canvas& c)
{
    float w = c.aspect();
    c.shade([&](Vec2 p) {
        // The fixed x makes the noise depend on height alone, so the line sways as one.
        float wiggle = (valueNoise({0.5f, p.y * 4.0f}, c.seed()) - 0.5f) * w * 0.5f;
        // At least 0.6 of a pixel to each side, so the scratch survives on a card where 8 % of the
        // width is less.
        float d = std::fabs(p.x - w / 2 - wiggle) - std::max(w * 0.08f, c.pixel() * 0.6f);
        float along = 0.35f + 0.65f * valueNoise({2.0f, p.y * 9.0f}, c.seed() + 5);
        float ends = std::clamp(std::min(p.y, 1 - p.y) * 6.0f, 0.0f, 1.0f);
        return paint({0.92f, 0.9f, 0.84f, 1}, c.cover(d) * along * ends * 0.8f);
    });
}

// Vignette and a dark, slightly burnt frame; the centre stays clear.
void paintFilter(Canvas& c)
{
    float w = c.aspect();
    c.shade([&](Vec2 p) {
        Vec2 d{(p.x - w / 2) / (w / 2), (p.y - 0.5f) / 0.5f};
        float r = std::sqrt(d.x * d.x * 0.8f + d.y * d.y * 0.9f);
        // Clear out to r = 0.66; a corner has r of about 1.30, which gives 0.92 here and 0.85 once
        // squared.
        float vignette = std::clamp((r - 0.66f) / 0.7f, 0.0f, 1.0f);
        vignette = vignette * vignette;
        float edge = sdBox(p, {w / 2, 0.5f}, {w / 2 - 0.03f, 0.47f}, 0.09f);
        // The burn (0 to 1) moves the edge by at most 0.02, and the soft edge is 0 or 1 beyond
        // 0.025 of it: away from the frame's rim the noise cannot change a thing.
        float frame = edge <= -0.05f ? 1.0f : edge >= 0.03f ? 0.0f
                                           : Canvas::soft(edge + 0.02f * fbm({p.x * 6.0f, p.y * 6.0f}, c.seed(), 3), 0.05f);
        float a = std::clamp(vignette * 0.78f + (1.0f - frame) * 0.9f, 0.0f, 0.95f);
        return paint({0.03f, 0.025f, 0.02f, 1}, a);
    });
}

struct Speck {
    float u, v, size, alpha;
    bool pale;
};

// Appends two triangles for a quad centred on (u, v) with half sizes du and dv, in the model's
// local units. It leaves earlier vertices in place, so liveNoise can gather the whole pattern in
// one list.
void quadAt(std::vector<DrawVertex>& out, const Mat4& model, float u, float v, float du, float dv, Color col)
{
    auto at = [&](float x, float y) {
        Vec3 p = model.transformPoint({x, y, 0});
        return DrawVertex{{p.x, p.y}, col, {}};
    };
    DrawVertex a = at(u - du, v - dv), b = at(u + du, v - dv), c = at(u + du, v + dv), d = at(u - du, v + dv);
    out.insert(out.end(), {a, b, c, a, c, d});
}

// Grain: specks and the odd hair, a new pattern every frame.
void liveNoise(DrawContext& ctx, const Mat4& model, Color tint, std::uint32_t seed, std::vector<DrawVertex>& out)
{
    float ppu = ctx.pixelsPerUnit();
    // The determinant gives the card's area in pixels even when the model turns or mirrors it.
    float areaPx = std::fabs(model.m[0][0] * model.m[1][1] - model.m[0][1] * model.m[1][0]) * ppu * ppu;
    float sizeX = Vec2{model.m[0][0], model.m[0][1]}.length() * ppu;
    float sizeY = Vec2{model.m[1][0], model.m[1][1]}.length() * ppu;
    // Both sizes are divisors below, so a card under a pixel either way draws nothing.
    if (sizeX < 1 || sizeY < 1)
        return;
    // One speck per 1400 square pixels: 1280 by 720 gives 658, while 1920 by 1080 would give 1481
    // and is held to 900.
    int count = std::clamp(static_cast<int>(areaPx / 1400.0f), 40, 900);
    out.clear();
    for (int i = 0; i < count; ++i) {
        // Unsigned arithmetic wraps, so any seed will do and the same seed repeats the same
        // pattern; the xor constants below draw separate values from one key.
        std::uint32_t k = seed * 0x9e3779b1u + static_cast<std::uint32_t>(i) * 0x85ebca77u;
        float u = hash(k) - 0.5f, v = hash(k ^ 0x68e31da4u) - 0.5f;
        float px = 0.6f + hash(k ^ 0xb5297a4du) * 1.6f;
        bool pale = hash(k ^ 0x1b56c4e9u) < 0.35f;
        float alpha = (0.18f + hash(k ^ 0x7f4a7c15u) * 0.4f) * tint.a;
        Color col = pale ? Color{0.9f * tint.r, 0.87f * tint.g, 0.8f * tint.b, alpha} : Color{0.04f, 0.035f, 0.03f, alpha};
        // Dividing by the card's size in pixels keeps specks square however the card is stretched.
        quadAt(out, model, u, v, px / sizeX, px / sizeY, col);
    }
    // A hair caught in the gate now and then.
    if (hash(seed ^ 0x2545f491u) < 0.25f) {
        float u = hash(seed ^ 0x3c6ef372u) * 0.6f - 0.3f, v = hash(seed ^ 0xa54ff53au) * 0.6f - 0.3f;
        float len = (40.0f + hash(seed ^ 0x510e527fu) * 80.0f) / sizeY;
        float bend = hash(seed ^ 0x9b05688cu) * 2 - 1;
        for (int s = 0; s < 12; ++s) {
            float t = static_cast<float>(s) / 12.0f;
            float x = u + std::sin(t * 3.0f) * bend * 20.0f / sizeX, y = v + t * len;
            // A half height of len / 24 matches the step of len / 12, so the twelve pieces meet
            // end to end.
            quadAt(out, model, x, y, 0.6f / sizeX, len / 24.0f, {0.05f, 0.045f, 0.04f, 0.5f * tint.a});
        }
    }
    ctx.triangles(out);
}

// Row order is free, since the lookup sorts by name, but the array needs static storage because
// the index points at its rows. A black solid stays black under any tint colour, as the two are
// multiplied; white takes the tint's colour.
constexpr std::array kFilm{
    SpriteArt{"bg", Kind::Picture, paintBackground, nullptr, 0.5f},
    SpriteArt{"background", Kind::Picture, paintBackground, nullptr, 0.5f},
    SpriteArt{"fog", Kind::Picture, paintFog, nullptr, 0.5f},
    SpriteArt{"light-cone", Kind::Picture, paintLightCone, nullptr, 0.5f},
    SpriteArt{"glow", Kind::Picture, paintGlow, nullptr, 0.5f},
    SpriteArt{"light-cone-glow", Kind::Picture, paintConeGlow},
    SpriteArt{"scratch", Kind::Picture, paintScratch},
    SpriteArt{"filter", Kind::Picture, paintFilter, nullptr, 0.5f},
    SpriteArt{"noise", Kind::Live, nullptr, liveNoise},
    SpriteArt{"cover", Kind::Solid, nullptr, nullptr, 1.0f, Color::black()},
    SpriteArt{"SceneChangeBackGround", Kind::Solid, nullptr, nullptr, 1.0f, Color::black()},
    SpriteArt{"black", Kind::Solid, nullptr, nullptr, 1.0f, Color::black()},
    SpriteArt{"white", Kind::Solid},
};

} // namespace

std::span<const SpriteArt> filmSprites() { return kFilm; }

} // namespace gloam::art
