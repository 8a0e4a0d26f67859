// The drawn light: a fan that stops at occluders and fades to its edges and its range.
#include "light_fixture.h"

#include <algorithm>
#include <cmath>

namespace gloam::test {
namespace {

/// Keeps the glow triangles handed to it.
class GlowCapture : public DrawContext {
public:
    std::vector<DrawVertex> glow;
    int plain = 0;

    void triangles(std::span<const DrawVertex>, std::string_view) override { ++plain; }
    void glowTriangles(std::span<const DrawVertex> v) override { glow.assign(v.begin(), v.end()); }
    void sprite(std::string_view, const Mat4&, Color, SpriteStyle) override {}
    void text(std::string_view, const Mat4&, float, Color, TextAlign) override {}
    Vec2 measureText(std::string_view, float) override { return {}; }
    float time() const override { return 0; }
};

struct LightGlowTest : LightTest {
    GlowCapture ctx;
    /// The farthest a glow vertex lies from the lamp among those within `width` of x = 0.
    float reachNearMiddle(float width)
    {
        float far = 0;
        Vec2 o = light().origin();
        for (const DrawVertex& v : ctx.glow)
            if (std::fabs(v.position.x) < width)
                far = std::max(far, (v.position - o).length());
        return far;
    }
};

TEST_F(LightGlowTest, FanReachesTheRangeAndStopsAtOccluders)
{
    load(lampAndEye(R"(,
      {"name": "Beam", "position": [0, 2.5, 0], "components": [{"type": "BoxCollider2D", "size": [1, 0.2]}]})"));
    light().drawWorld(ctx);
    ASSERT_FALSE(ctx.glow.empty());
    EXPECT_EQ(ctx.glow.size() % 3, 0u);
    // Below the beam's underside nothing of the glow shows in the middle.
    EXPECT_NEAR(reachNearMiddle(0.05f), 2.4f, 1e-3f);
    float farthest = 0;
    for (const DrawVertex& v : ctx.glow)
        farthest = std::max(farthest, (v.position - light().origin()).length());
    EXPECT_NEAR(farthest, 10, 1e-3f);

    moveTo("Beam", {20, 2.5f});
    light().drawWorld(ctx);
    EXPECT_GT(reachNearMiddle(0.5f), 9.9f);
}

TEST_F(LightGlowTest, GlowFadesToTheEdgesAndTheEndOfTheRange)
{
    load(lampAndEye());
    light().drawWorld(ctx);
    Vec2 o = light().origin();
    Vec2 down = light().direction();
    float brightest = 0;
    for (const DrawVertex& v : ctx.glow) {
        Vec2 d = v.position - o;
        float dist = d.length();
        brightest = std::max(brightest, v.color.a);
        if (dist > 9.999f) {
            EXPECT_NEAR(v.color.a, 0, 1e-5f) << "at the end of the range";
        }
        if (dist > 0.01f && Vec2::dot(d, down) / dist < std::cos(29.9f * kDeg2Rad)) {
            EXPECT_NEAR(v.color.a, 0, 1e-2f) << "on the cone's edge";
        }
    }
    EXPECT_NEAR(brightest, light().intensity * light().color.a, 1e-5f);
}

TEST_F(LightGlowTest, BoundsHoldTheCone)
{
    load(lampAndEye());
    Vec3 lo, hi;
    light().worldBounds(lo, hi);
    light().drawWorld(ctx);
    for (const DrawVertex& v : ctx.glow) {
        EXPECT_GE(v.position.x, lo.x - 1e-3f);
        EXPECT_LE(v.position.x, hi.x + 1e-3f);
        EXPECT_GE(v.position.y, lo.y - 1e-3f);
        EXPECT_LE(v.position.y, hi.y + 1e-3f);
    }
    // Down from the lamp by the full range, not a square around it.
    EXPECT_NEAR(lo.y, -5, 1e-3f);
    EXPECT_NEAR(hi.y, 5, 1e-3f);
    EXPECT_NEAR(hi.x, 5, 1e-3f); // the cone's edge: 10 * sin 30
}

} // namespace
} // namespace gloam::test
