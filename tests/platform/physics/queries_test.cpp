// Ray casts and box overlaps as the character controller, the player and the battery use them.
#include "physics_fixture.h"

#include <cmath>

namespace gloam::test {
namespace {

// Ground on layer 0 with its top at y = 0, a wall on layer 11 at x = 3, shallow water (a
// trigger on layer 4) over the ground's left half.
const char* kStage = R"([
  {"name": "Ground", "layer": 0, "position": [0, -0.5, 0], "components": [{"type": "BoxCollider2D", "size": [20, 1]}]},
  {"name": "Wall", "layer": 11, "position": [3.5, 1, 0], "components": [{"type": "BoxCollider2D", "size": [1, 2]}]},
  {"name": "Water", "layer": 4, "position": [-5, 0.25, 0], "components": [{"type": "BoxCollider2D", "isTrigger": true, "size": [4, 0.5]}]}
])";

constexpr LayerMask kGround = LayerMask::of(0) | LayerMask::of(4) | LayerMask::of(11);

struct PhysicsQueriesTest : PhysicsFixture {
    PhysicsQueriesTest() { load(kStage); }
};

void expectNear(Vec2 actual, Vec2 expected)
{
    EXPECT_NEAR(actual.x, expected.x, 1e-4f);
    EXPECT_NEAR(actual.y, expected.y, 1e-4f);
}

TEST_F(PhysicsQueriesTest, RayReportsTheFirstHitWithPointNormalDistanceAndFraction)
{
    RaycastHit2D hit = world.raycast({0, 2}, {0, -1}, 10, kGround);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit.gameObject(), &object("Ground"));
    EXPECT_EQ(hit.collider, &component<BoxCollider2D>("Ground"));
    EXPECT_EQ(hit.rigidbody, nullptr);
    expectNear(hit.point, {0, 0});
    expectNear(hit.normal, {0, 1});
    EXPECT_NEAR(hit.distance, 2, 1e-4f);
    EXPECT_NEAR(hit.fraction, 0.2f, 1e-5f);

    // Sideways the wall comes before the ground's far end.
    hit = world.raycast({0, 1}, {2, 0}, 10, kGround); // the direction need not be unit length
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit.gameObject(), &object("Wall"));
    EXPECT_NEAR(hit.distance, 3, 1e-4f);

    EXPECT_FALSE(world.raycast({0, 2}, {0, -1}, 1.5f, kGround)); // too short
}

TEST_F(PhysicsQueriesTest, MaskChoosesLayersAndTriggersAreHitToo)
{
    EXPECT_FALSE(world.raycast({0, 1}, {1, 0}, 10, LayerMask::of(0)));
    RaycastHit2D water = world.raycast({-5, 2}, {0, -1}, 5, kGround);
    ASSERT_TRUE(water);
    EXPECT_EQ(water.gameObject(), &object("Water"));
    expectNear(water.point, {-5, 0.5f});
    RaycastHit2D ground = world.raycast({-5, 2}, {0, -1}, 5, LayerMask::of(0));
    EXPECT_EQ(ground.gameObject(), &object("Ground"));
}

TEST_F(PhysicsQueriesTest, RayStartingInsideAColliderHitsItAtDistanceZero)
{
    // Footsteps in shallow water: the feet stand inside the water volume.
    RaycastHit2D hit = world.raycast({-5, 0.1f}, {0, -1}, 1, kGround);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit.gameObject(), &object("Water"));
    EXPECT_EQ(hit.distance, 0);
    EXPECT_EQ(hit.fraction, 0);
    expectNear(hit.point, {-5, 0.1f});
    expectNear(hit.normal, {0, 1});

    // Inside a collider whose layer is not asked for, the ray goes on and meets the next one.
    RaycastHit2D past = world.raycast({-5, 0.1f}, {0, -1}, 1, LayerMask::of(0));
    EXPECT_EQ(past.gameObject(), &object("Ground"));
    EXPECT_NEAR(past.distance, 0.1f, 1e-4f);

    // A zero direction only tests the origin.
    EXPECT_TRUE(world.raycast({3.5f, 1}, {0, 0}, 1, kGround));
    EXPECT_FALSE(world.raycast({0, 1}, {0, 0}, 1, kGround));
}

struct EdgeCase {
    const char* face;
    Vec2 origin;
    Vec2 direction;
    Vec2 normal;
};

class PhysicsBoxEdgeNormals : public PhysicsFixture, public ::testing::WithParamInterface<EdgeCase> {};

TEST_P(PhysicsBoxEdgeNormals, EachFaceGivesItsOutwardNormal)
{
    load(R"([{"name": "Crate", "components": [{"type": "BoxCollider2D", "size": [2, 2]}]}])");
    const EdgeCase& c = GetParam();
    RaycastHit2D hit = world.raycast(c.origin, c.direction, 5);
    ASSERT_TRUE(hit);
    expectNear(hit.normal, c.normal);
    EXPECT_NEAR(hit.distance, 2, 1e-4f);
}

INSTANTIATE_TEST_SUITE_P(PhysicsFaces, PhysicsBoxEdgeNormals,
                         ::testing::Values(EdgeCase{"Left", {-3, 0.5f}, {1, 0}, {-1, 0}},
                                           EdgeCase{"Right", {3, -0.5f}, {-1, 0}, {1, 0}},
                                           EdgeCase{"Top", {0.9f, 3}, {0, -1}, {0, 1}},
                                           EdgeCase{"Bottom", {-0.9f, -3}, {0, 1}, {0, -1}}),
                         [](const auto& info) { return std::string(info.param.face); });

TEST_F(PhysicsQueriesTest, RotatedBoxIsASlopeWithItsAngleInTheNormal)
{
    load(R"([{"name": "Slope", "position": [0, 0, 0], "rotation": [0, 0, 30],
              "components": [{"type": "BoxCollider2D", "size": [4, 1]}]}])");
    RaycastHit2D hit = world.raycast({0, 3}, {0, -1}, 5);
    ASSERT_TRUE(hit);
    EXPECT_NEAR(Vec2::angle(hit.normal, {0, 1}), 30, 1e-3f);
    EXPECT_LT(hit.normal.x, 0); // the surface climbs to the right
    // The top face passes through (0, 0.5 / cos 30).
    EXPECT_NEAR(hit.point.y, 0.5f / std::cos(30 * kDeg2Rad), 1e-4f);
}

TEST_F(PhysicsQueriesTest, QueriesSeeTransformsMovedSinceTheLastStep)
{
    steps(1);
    // A platform moved in the frame tick, then a ray in the late tick of the same frame.
    object("Ground").transform().setPosition({0, -1.5f, 0});
    RaycastHit2D hit = world.raycast({0, 2}, {0, -1}, 10, kGround);
    EXPECT_NEAR(hit.distance, 3, 1e-4f);

    load(R"([{"name": "Lift", "position": [10, 0, 0], "components": [
        {"type": "Rigidbody2D", "bodyType": "kinematic"}, {"type": "BoxCollider2D"}]}])");
    steps(1);
    object("Lift").transform().setPosition({0, 1, 0});
    hit = world.raycast({0, 3}, {0, -1}, 10, kGround);
    EXPECT_EQ(hit.gameObject(), &object("Lift"));
    EXPECT_NEAR(hit.distance, 1.5f, 1e-4f);
    EXPECT_EQ(hit.rigidbody, &component<Rigidbody2D>("Lift"));
}

TEST_F(PhysicsQueriesTest, ShortRaysFindWhatLongOnesFind)
{
    // Short rays (a controller's) test the shapes gathered around the first of them; each must
    // find the hit a long one along the same line finds first, at the same place.
    struct Case {
        Vec2 origin, direction;
    };
    const Case cases[] = {
        {{0, 0.5f}, {0, -1}},      // down onto the ground
        {{2.2f, 1}, {1, 0}},       // into the wall's face
        {{-5, 0.6f}, {0, -1}},     // into the water, a trigger
        {{-5, 0.1f}, {0, -1}},     // from inside the water
        {{2.6f, 0.4f}, {1, -1}},   // at a slant into the wall's corner
        {{0, 1}, {-1, 0}},         // nothing that way within reach
    };
    for (const Case& c : cases) {
        RaycastHit2D shortRay = world.raycast(c.origin, c.direction, 1.2f, kGround);
        RaycastHit2D longRay = world.raycast(c.origin, c.direction, 50, kGround);
        if (!longRay || longRay.distance > 1.2f) {
            EXPECT_FALSE(shortRay) << c.origin.x << ", " << c.origin.y;
            continue;
        }
        ASSERT_TRUE(shortRay) << c.origin.x << ", " << c.origin.y;
        EXPECT_EQ(shortRay.gameObject(), longRay.gameObject()) << c.origin.x << ", " << c.origin.y;
        EXPECT_NEAR(shortRay.distance, longRay.distance, 1e-5f) << c.origin.x << ", " << c.origin.y;
        expectNear(shortRay.point, longRay.point);
        expectNear(shortRay.normal, longRay.normal);
    }
}

TEST_F(PhysicsQueriesTest, ShortRaysSeeWhatMovedCameOrWentSinceTheLast)
{
    auto down = [&] { return world.raycast({0, 1}, {0, -1}, 1.5f, kGround); };
    EXPECT_NEAR(down().distance, 1, 1e-4f);
    object("Ground").transform().setPosition({0, -1.2f, 0}); // its top now 1.7 below
    EXPECT_FALSE(down());
    object("Ground").transform().setPosition({0, -0.5f, 0});
    component<BoxCollider2D>("Ground").setEnabled(false);
    EXPECT_FALSE(down());
    component<BoxCollider2D>("Ground").setEnabled(true);
    EXPECT_NEAR(down().distance, 1, 1e-4f);

    load(R"([{"name": "Lift", "position": [10, 0, 0], "components": [
        {"type": "Rigidbody2D", "bodyType": "kinematic"}, {"type": "BoxCollider2D"}]}])");
    EXPECT_NEAR(down().distance, 1, 1e-4f);
    object("Lift").transform().setPosition({0, 0, 0}); // its top at 0.5
    EXPECT_EQ(down().gameObject(), &object("Lift"));
    EXPECT_NEAR(down().distance, 0.5f, 1e-4f);
    component<BoxCollider2D>("Lift").setSize({1, 0.4f}); // its top at 0.2
    EXPECT_NEAR(down().distance, 0.8f, 1e-4f);
}

TEST_F(PhysicsQueriesTest, ColliderSizeChangedAtRunTimeIsSeenAtOnce)
{
    component<BoxCollider2D>("Wall").setSize({3, 2}); // now spans x 2..5
    EXPECT_NEAR(world.raycast({0, 1}, {1, 0}, 10, kGround).distance, 2, 1e-4f);
    component<BoxCollider2D>("Wall").setEnabled(false);
    EXPECT_EQ(world.raycast({0, 1}, {1, 0}, 10, kGround).gameObject(), nullptr);
}

TEST_F(PhysicsQueriesTest, OverlapBoxFindsTriggersByMask)
{
    // The battery's water test: an unrotated box the size of its collider, water layer only.
    constexpr LayerMask kWater(16);
    EXPECT_EQ(world.overlapBox({-3.2f, 0.1f}, {0.5f, 0.5f}, 0, kWater), &component<BoxCollider2D>("Water"));
    EXPECT_EQ(world.overlapBox({-2.5f, 0.1f}, {0.5f, 0.5f}, 0, kWater), nullptr);
    EXPECT_EQ(world.overlapBox({-3.2f, 0.1f}, {0.5f, 0.5f}, 0, LayerMask::of(11)), nullptr);
    EXPECT_EQ(world.overlapBox({-3.2f, 0.1f}, {0.5f, 0.5f}, 0), &component<BoxCollider2D>("Ground"));
}

TEST_F(PhysicsQueriesTest, OverlapBoxUsesTheRotatedShape)
{
    // Both boxes, unrotated, would miss the wall's corner at (3, 0); turned by 45° the
    // query's corner reaches 0.5 · √2 ≈ 0.707 out.
    Vec2 nearCorner{2.4f, -0.5f};
    EXPECT_EQ(world.overlapBox(nearCorner + Vec2{0, 0.9f}, {1, 1}, 0, LayerMask::of(11)), nullptr);
    EXPECT_EQ(world.overlapBox(nearCorner + Vec2{0, 0.9f}, {1, 1}, 45, LayerMask::of(11)), &component<BoxCollider2D>("Wall"));
}

} // namespace
} // namespace gloam::test
