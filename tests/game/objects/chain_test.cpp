// The chain between two objects: its angle and its place half-way.
#include "game/objects/chain.h"
#include "support/test_engine.h"

#include <gtest/gtest.h>

#include <cmath>

namespace gloam::test {
namespace {

// Returns the gap between two angles in degrees, 0 to 180, with whole turns dropped, so -270 and
// 90 count as equal and a test compares the result with a small tolerance.
float sameAngle(float a, float b)
{
    float d = std::fmod(a - b, 360.0f);
    // fmod keeps the sign of its first argument, so a negative difference is brought into 0..360
    // before the shorter way round is taken: 359 against 0 gives 1, not 359.
    if (d < 0)
        d += 360;
    return std::min(d, 360 - d);
}

TEST(Chain, PointsFromItsBaseToItsTargetAndStandsHalfWay)
{
    struct Case {
        Vec3 base;
        float baseAngle;
        Vec3 target;
        float angle;
        Vec3 middle;
    };
    // Each angle is the direction from base to target, less 270, less the base's own turn:
    // straight down is -90 - 270 = -360, and with a base turned by 30 it is -390.
    const Case cases[] = {
        {{0, 2, 0}, 0, {0, 0, 0}, -360, {0, 1, 0}},        // hanging straight down
        {{1, 1, 0}, 0, {3, 1, 0}, -270, {2, 1, 0}},        // level, to the right
        {{0, 0, 0}, 30, {0, -2, 0}, -390, {0, -1, 0}},     // the base's own turn comes off
        {{0, 0, 1}, 0, {-2, 2, -1}, 135 - 270, {-1, 1, 0}} // up to the left, depth half-way too
    };
    for (const Case& c : cases) {
        TestEngine t;
        t.load(R"({"objects": [{"name": "Base"}, {"name": "Target"},
            {"name": "Chain", "components": [{"type": "CChain", "baseObj": "/Base", "TargetObj": "/Target"}]}]})");
        GameObject* base = t.engine().find("Base");
        base->transform().setPosition(c.base);
        base->transform().setLocalEulerAngles({0, 0, c.baseAngle});
        t.engine().find("Target")->transform().setPosition(c.target);
        t.frames(1);
        Transform& chain = t.engine().find("Chain")->transform();
        EXPECT_LT(sameAngle(chain.localEulerAngles().z, c.angle), 1e-3f) << c.angle;
        Vec3 p = chain.position();
        EXPECT_NEAR(p.x, c.middle.x, 1e-5f);
        EXPECT_NEAR(p.y, c.middle.y, 1e-5f);
        EXPECT_NEAR(p.z, c.middle.z, 1e-5f);
    }
}

// With no TargetObj the chain has no half-way point, so a frame must leave it at its scene
// position.
TEST(Chain, WithoutItsEndsItStaysWhereItIs)
{
    TestEngine t;
    t.load(R"({"objects": [{"name": "Base"},
        {"name": "Chain", "position": [4, 5, 0], "components": [{"type": "CChain", "baseObj": "/Base"}]}]})");
    t.frames(1);
    EXPECT_FLOAT_EQ(t.engine().find("Chain")->transform().position().x, 4);
}

} // namespace
} // namespace gloam::test
