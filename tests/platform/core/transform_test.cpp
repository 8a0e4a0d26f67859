/*
 * Checks how local and world placement follow from each other through a parent's position,
 * rotation and scale. Each test builds one or two objects in the engine's active scene, sets local
 * values, and compares the world values read back, or goes the other way. The numbers are small
 * enough to work out by hand, and comparisons allow for float rounding.
 */
#include "platform/core/engine.h"

#include <gtest/gtest.h>

namespace gloam {
namespace {

// Compares component by component as plain numbers, so angles are not treated as equal modulo 360.
void expectNear(Vec3 a, Vec3 b, float eps = 1e-4f)
{
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}

struct TransformTest : ::testing::Test {
    Engine engine;
    GameObject& make(const char* name, GameObject* parent = nullptr) { return engine.activeScene().createObject(name, parent); }
};

TEST_F(TransformTest, ChildOfARotatedScaledParent)
{
    GameObject& parent = make("parent");
    parent.transform().setLocalPosition({10, 5, 0});
    parent.transform().setLocalEulerAngles({0, 0, 90});
    parent.transform().setLocalScale({2, 2, 1});
    GameObject& child = make("child", &parent);
    child.transform().setLocalPosition({1, 0, 0});

    // x of the child runs along the parent's y after a quarter turn, doubled by the scale.
    expectNear(child.transform().position(), {10, 7, 0});
    // The way back: the offset from the parent is (0, 2), turning it by -90 degrees gives (2, 0),
    // and dividing by the scale of 2 gives (1, 0).
    expectNear(parent.transform().inverseTransformPoint({10, 7, 0}), {1, 0, 0});
    expectNear(child.transform().eulerAngles(), {0, 0, 90});
    expectNear(child.transform().lossyScale(), {2, 2, 1});

    // A world position is turned into a local one: the offset (-2, 0) rotated by -90 degrees is
    // (0, 2), halved to (0, 1).
    child.transform().setPosition({8, 5, 0});
    expectNear(child.transform().localPosition(), {0, 1, 0});
}

TEST_F(TransformTest, MovingTheParentMovesTheChildAndChangesItsVersion)
{
    GameObject& parent = make("parent");
    GameObject& child = make("child", &parent);
    child.transform().setLocalPosition({1, 0, 0});
    auto before = child.transform().worldVersion();
    parent.transform().translate({0, 3, 0});
    // The child itself was not touched; its version has to change because an ancestor moved, or
    // anything that compares versions would keep a stale placement.
    EXPECT_NE(child.transform().worldVersion(), before);
    expectNear(child.transform().position(), {1, 3, 0});
}

TEST_F(TransformTest, ReparentingKeepsTheWorldPlacementOrTheLocalOne)
{
    GameObject& carrier = make("carrier");
    carrier.transform().setLocalPosition({4, 1, 0});
    carrier.transform().setLocalEulerAngles({0, 0, 30});
    carrier.transform().setLocalScale({0.5f, 0.5f, 1});
    GameObject& box = make("box");
    box.transform().setLocalPosition({5, 2, 0});
    box.transform().setLocalScale({0.25f, 0.25f, 0.25f});

    // Keeping the world placement means new local values: under a carrier scaled by 0.5 in x and
    // y, the local scale there has to become 0.5 to still give 0.25.
    box.setParent(&carrier, true);
    expectNear(box.transform().position(), {5, 2, 0});
    expectNear(box.transform().lossyScale(), {0.25f, 0.25f, 0.25f});
    expectNear(box.transform().eulerAngles(), {0, 0, 0});

    box.setParent(nullptr, true);
    expectNear(box.transform().position(), {5, 2, 0});
    // Without a parent, local and world values coincide, so the compensation made for the carrier
    // must be undone.
    expectNear(box.transform().localScale(), {0.25f, 0.25f, 0.25f});

    Vec3 local = box.transform().localPosition();
    // Here the local numbers stay, so the box ends up elsewhere in the world.
    box.setParent(&carrier, false);
    expectNear(box.transform().localPosition(), local);
}

TEST_F(TransformTest, EulerAnglesReadBackInZeroTo360)
{
    struct Case {
        Vec3 set;
        Vec3 read;
    };
    const Case cases[] = {
        {{0, 0, -90}, {0, 0, 270}}, {{0, 0, 450}, {0, 0, 90}}, {{0, -90, 0}, {0, 270, 0}}, {{0, 0, 360}, {0, 0, 0}}};
    GameObject& o = make("o");
    for (const Case& c : cases) {
        o.transform().setLocalEulerAngles(c.set);
        expectNear(o.transform().localEulerAngles(), c.read);
        // The world value comes through the rotation, not the stored angles.
        Vec3 world = o.transform().eulerAngles();
        EXPECT_GE(world.x, 0);
        EXPECT_LT(world.y, 360);
        // The tolerance is wider because the angles are recovered from a rotation. A tiny negative
        // angle wrapped to 359.999 would still fail where 0 is expected.
        expectNear(world, c.read, 2e-3f);
    }
}

TEST_F(TransformTest, YawTurnsTheModelAboutTheVerticalAxis)
{
    GameObject& model = make("model");
    model.transform().setLocalEulerAngles({0, 90, 0});
    // Facing right: the model's forward (+z) now points along +x.
    expectNear(model.transform().transformPoint({0, 0, 1}), {1, 0, 0});
}

} // namespace
} // namespace gloam
