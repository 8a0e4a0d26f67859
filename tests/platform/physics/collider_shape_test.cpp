// World shapes of colliders: offset, rotation and scale, and the fixture kept in line with them.
#include "physics_fixture.h"

#include <cmath>

namespace gloam::test {
namespace {

using PhysicsShapeTest = PhysicsFixture;

// Checks that a collider's bounds, the rays cast at it and its listed outline all agree with its
// object's transform. Rows of a table drive one parameterised test, which sets up a box through
// setters, compares its bounds with the row and then casts a ray at it. Later tests load small
// scenes, and two of them move, scale and turn objects between ray casts, some before a physics
// step and some after, so a fixture left behind shows as a wrong hit.
struct BoundsCase {
    const char* what;
    Vec3 position;
    float rotation;
    Vec3 scale;
    Vec2 offset;
    Vec2 size;
    Vec2 center;
    // Half the size, so the top of the bounds is center.y + extent.y.
    Vec2 extent;
};

class PhysicsColliderBounds : public PhysicsFixture, public ::testing::WithParamInterface<BoundsCase> {};

TEST_P(PhysicsColliderBounds, FollowTheWorldTransform)
{
    const BoundsCase& c = GetParam();
    GameObject& o = te.scene().createObject("Crate");
    o.transform().setPosition(c.position);
    o.transform().setEulerAngles({0, 0, c.rotation});
    o.transform().setLocalScale(c.scale);
    auto& box = o.addComponent<BoxCollider2D>();
    box.setOffset(c.offset);
    box.setSize(c.size);
    Bounds b = box.bounds();
    EXPECT_NEAR(b.center.x, c.center.x, 1e-4f);
    EXPECT_NEAR(b.center.y, c.center.y, 1e-4f);
    EXPECT_FLOAT_EQ(b.center.z, c.position.z);
    EXPECT_NEAR(b.extents().x, c.extent.x, 1e-4f);
    EXPECT_NEAR(b.extents().y, c.extent.y, 1e-4f);
    EXPECT_EQ(b.size.z, 0);
    EXPECT_NEAR(b.min().y, c.center.y - c.extent.y, 1e-4f);

    // The physics sees the same shape: a ray from above meets the top of the bounds.
    RaycastHit2D hit = world.raycast({c.center.x, 50}, {0, -1}, 100);
    ASSERT_TRUE(hit);
    // The ray falls through the centre, so a row's highest point must lie straight above it.
    // Quarter turns and a square at 45 degrees meet this; a box turned by 30 would be hit below
    // the top of its bounds.
    EXPECT_NEAR(hit.point.y, c.center.y + c.extent.y, 1e-3f);
}

// Scaled: offset (0, 2) and size (2, 4) times 0.25 give centre (0, 0.5) and half size (0.25, 0.5).
// Mirrored: the offset keeps the sign, 1 · -2 = -2, but the half size does not, 0.5 · 2 = 1.
// Turned45: 0.5 · cos 45 + 0.5 · sin 45 ≈ 0.70711. The first member becomes the test's name, so it
// must be unique and alphanumeric.
INSTANTIATE_TEST_SUITE_P(
    PhysicsPlacements, PhysicsColliderBounds,
    ::testing::Values(BoundsCase{"Plain", {1, 2, -0.2f}, 0, {1, 1, 1}, {0, 0}, {2, 1}, {1, 2}, {1, 0.5f}},
                      BoundsCase{"Offset", {1, 2, 0}, 0, {1, 1, 1}, {0.5f, -1}, {2, 1}, {1.5f, 1}, {1, 0.5f}},
                      // The player's own scale: (0.25, 0.25, 0.25).
                      BoundsCase{"Scaled", {0, 0, 0}, 0, {0.25f, 0.25f, 0.25f}, {0, 2}, {2, 4}, {0, 0.5f}, {0.25f, 0.5f}},
                      BoundsCase{"Mirrored", {0, 0, 0}, 0, {-2, 1, 1}, {1, 0}, {1, 1}, {-2, 0}, {1, 0.5f}},
                      BoundsCase{"QuarterTurn", {0, 0, 0}, 90, {1, 1, 1}, {1, 0}, {2, 1}, {0, 1}, {0.5f, 1}},
                      BoundsCase{"Turned45", {0, 0, 0}, 45, {1, 1, 1}, {0, 0}, {1, 1}, {0, 0}, {0.70711f, 0.70711f}}),
    [](const auto& info) { return std::string(info.param.what); });

// The sign is dropped and the larger magnitude wins: 0.5 · max(0.5, 3) = 1.5, so the ray from x =
// 5 travels 3.5.
TEST_F(PhysicsShapeTest, CircleRadiusScalesWithTheLargerAxis)
{
    load(R"([{"name": "Ball", "scale": [0.5, -3, 1], "components": [{"type": "CircleCollider2D", "radius": 0.5}]}])");
    Bounds b = component<CircleCollider2D>("Ball").bounds();
    EXPECT_FLOAT_EQ(b.extents().x, 1.5f);
    EXPECT_FLOAT_EQ(b.extents().y, 1.5f);
    EXPECT_NEAR(world.raycast({5, 0}, {-1, 0}, 10).distance, 3.5f, 1e-4f);
}

TEST_F(PhysicsShapeTest, FixtureFollowsScaleAndChildPlacementChanges)
{
    load(R"([{"name": "Lift", "components": [{"type": "Rigidbody2D", "bodyType": "kinematic"}],
              "children": [{"name": "Floor", "position": [0, -1, 0], "components": [{"type": "BoxCollider2D", "size": [2, 0.2]}]}]}])");
    EXPECT_NEAR(world.raycast({0, 5}, {0, -1}, 10).point.y, -0.9f, 1e-4f);

    // The floor moves inside the lift: the lift's body takes the new shape.
    object("Floor").transform().setLocalPosition({0, 1, 0});
    EXPECT_NEAR(world.raycast({0, 5}, {0, -1}, 10).point.y, 1.1f, 1e-4f);
    // The parent's scale stretches both the floor's height and its thickness: (1 + 0.1) · 2 = 2.2,
    // before any step and unchanged after one.
    object("Lift").transform().setLocalScale({1, 2, 1});
    EXPECT_NEAR(world.raycast({0, 5}, {0, -1}, 10).point.y, 2.2f, 1e-4f);
    steps(1);
    EXPECT_NEAR(world.raycast({0, 5}, {0, -1}, 10).point.y, 2.2f, 1e-4f);
    // The lift's uneven scale does not shear the box: its slope stays at the floor's own 30
    // degrees.
    object("Floor").transform().setLocalEulerAngles({0, 0, 30});
    EXPECT_NEAR(Vec2::angle(world.raycast({0, 5}, {0, -1}, 10).normal, {0, 1}), 30, 1e-2f);
    EXPECT_EQ(component<BoxCollider2D>("Floor").attachedRigidbody(), &component<Rigidbody2D>("Lift"));

    // Taken out of the lift, the floor is static on its own.
    object("Floor").setParent(nullptr);
    EXPECT_EQ(world.raycast({0, 5}, {0, -1}, 10).gameObject(), &object("Floor"));
    EXPECT_EQ(component<BoxCollider2D>("Floor").attachedRigidbody(), nullptr);
}

TEST_F(PhysicsShapeTest, ColliderOnItsBodysOwnObjectFollowsMovesFlipsAndScales)
{
    // As the player's collider: offset up and forward, the object moved and mirrored by code.
    load(R"([{"name": "Walker", "components": [{"type": "Rigidbody2D", "bodyType": "kinematic"},
              {"type": "BoxCollider2D", "size": [1, 2], "offset": [0.5, 1]}]}])");
    // -1 marks a miss; the tops expected below are 0 or higher, so the two cannot be confused.
    auto topAt = [&](float x) {
        RaycastHit2D hit = world.raycast({x, 10}, {0, -1}, 20);
        return hit ? hit.point.y : -1.0f;
    };
    Transform& t = object("Walker").transform();
    t.setPosition({3, 0, 0});
    steps(1);
    EXPECT_NEAR(topAt(3.2f), 2, 1e-4f);
    EXPECT_EQ(topAt(2.8f), -1);

    t.setPosition({5, 0, 0});
    t.setLocalScale({-1, 1, 1}); // turned round: the collider now stands behind x = 5
    steps(1);
    EXPECT_NEAR(topAt(4.5f), 2, 1e-4f);
    EXPECT_EQ(topAt(5.5f), -1);

    t.setLocalScale({-1, 2, 1});
    EXPECT_NEAR(topAt(4.5f), 4, 1e-4f);
    // The scale (-1, 2) still applies before the turn: the box covers x -1..0, y 0..4 around the
    // object, and the quarter turn makes that x -4..0, y -1..0.
    t.setPosition({6, 0, 0});
    t.setEulerAngles({0, 0, 90}); // lying down: x 2..6, y -1..0
    steps(1);
    EXPECT_NEAR(topAt(4.5f), 0, 1e-4f);
    EXPECT_EQ(topAt(6.5f), -1);
}

TEST_F(PhysicsShapeTest, OutlinesListEveryColliderInTheWorld)
{
    load(R"([
      {"name": "Crate", "position": [1, 1, 0], "components": [{"type": "BoxCollider2D", "size": [2, 1]}]},
      {"name": "Ball", "position": [-1, 0, 0], "components": [{"type": "CircleCollider2D", "radius": 0.25}]},
      {"name": "Off", "components": [{"type": "BoxCollider2D", "enabled": false}]}
    ])");
    std::vector<ColliderOutline> outlines;
    world.outlines(outlines);
    ASSERT_EQ(outlines.size(), 2u);
    // The list's order is not relied on; the circle flag tells the two apart.
    const ColliderOutline& box = outlines[0].circle ? outlines[1] : outlines[0];
    const ColliderOutline& ball = outlines[0].circle ? outlines[0] : outlines[1];
    EXPECT_EQ(box.collider, &component<BoxCollider2D>("Crate"));
    // Corners 0 and 2 are diagonal opposites, lower left and upper right: (1 - 1, 1 - 0.5) and (1
    // + 1, 1 + 0.5).
    EXPECT_NEAR(box.corners[0].x, 0, 1e-5f);
    EXPECT_NEAR(box.corners[0].y, 0.5f, 1e-5f);
    EXPECT_NEAR(box.corners[2].x, 2, 1e-5f);
    EXPECT_NEAR(box.corners[2].y, 1.5f, 1e-5f);
    EXPECT_FLOAT_EQ(ball.radius, 0.25f);
    EXPECT_EQ(ball.center, Vec2(-1, 0));
}

} // namespace
} // namespace gloam::test
