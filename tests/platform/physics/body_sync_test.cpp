// Who holds the truth between transforms and bodies: simulated bodies write back, moved
// transforms push in, moving parents drag, moving platforms carry.
#include "physics_fixture.h"

#include "platform/core/engine.h"

#include <cmath>

namespace gloam::test {
namespace {

// Moves its object by a constant velocity in every frame tick, as the stage's movers do.
class Mover : public Component {
public:
    Vec3 velocity;
    void update() override { transform().translate(velocity * engine().time().deltaTime()); }
};

using PhysicsBodySyncTest = PhysicsFixture;

TEST_F(PhysicsBodySyncTest, DynamicBodyFallsAndWritesItsPlaceBack)
{
    load(R"([{"name": "Crate", "position": [2, 10, 0.5], "components": [{"type": "Rigidbody2D"}, {"type": "BoxCollider2D"}]}])");
    steps(25);
    // Box2D integrates velocity first: after n steps y = y0 - g dt² n (n + 1) / 2.
    float expected = 10 - 9.81f * 0.02f * 0.02f * 25 * 26 / 2;
    Vec3 p = object("Crate").transform().position();
    EXPECT_NEAR(p.y, expected, 1e-3f);
    EXPECT_FLOAT_EQ(p.x, 2);
    EXPECT_FLOAT_EQ(p.z, 0.5f); // depth is the scene's, not the physics'
    EXPECT_NEAR(component<Rigidbody2D>("Crate").position().y, p.y, 1e-5f);
    EXPECT_NEAR(component<Rigidbody2D>("Crate").velocity().y, -9.81f * 0.5f, 1e-3f);
}

TEST_F(PhysicsBodySyncTest, DynamicChildIsDraggedByItsMovingParent)
{
    load(R"([{"name": "Carrier", "components": [],
              "children": [{"name": "Crate", "position": [1, 0, 0], "components": [
                  {"type": "Rigidbody2D", "gravityScale": 0, "velocity": [1, 0]}, {"type": "BoxCollider2D", "size": [0.2, 0.2]}]}]}])");
    steps(1);
    EXPECT_NEAR(at("Crate").x, 1.02f, 1e-4f);

    // The parent moves in a frame tick: the child keeps its own motion on top of the parent's.
    object("Carrier").transform().translate({0.5f, 0, 0});
    steps(1);
    EXPECT_NEAR(at("Crate").x, 1.54f, 1e-4f);
    EXPECT_NEAR(component<Rigidbody2D>("Crate").velocity().x, 1, 1e-4f);

    // Turning the parent swings the child round it.
    component<Rigidbody2D>("Crate").setVelocity({0, 0});
    object("Carrier").transform().setPosition({0, 0, 0});
    object("Carrier").transform().setEulerAngles({0, 0, 90});
    steps(1);
    EXPECT_NEAR(at("Crate").x, 0, 1e-4f);
    EXPECT_NEAR(at("Crate").y, 1.04f, 1e-4f);
    EXPECT_NEAR(component<Rigidbody2D>("Crate").rotation(), 90, 1e-3f);
}

TEST_F(PhysicsBodySyncTest, SimulatedChildOfASimulatedParentMovesOnItsOwn)
{
    // Both fall freely; the child must not fall twice as fast through its parent's write-back.
    load(R"([{"name": "Raft", "position": [0, 10, 0], "components": [{"type": "Rigidbody2D"}, {"type": "BoxCollider2D"}],
              "children": [{"name": "Crate", "position": [3, 0, 0], "components": [
                  {"type": "Rigidbody2D"}, {"type": "BoxCollider2D", "size": [0.2, 0.2]}]}]}])");
    steps(20);
    EXPECT_NEAR(at("Crate").y, at("Raft").y, 1e-3f);
}

TEST_F(PhysicsBodySyncTest, BoxStackRidesAMovingKinematicPlatform)
{
    load(R"([
      {"name": "Platform", "components": [{"type": "Rigidbody2D", "bodyType": "kinematic"}, {"type": "BoxCollider2D", "size": [6, 0.5]}]},
      {"name": "Low", "position": [0, 0.55, 0], "components": [{"type": "Rigidbody2D"}, {"type": "BoxCollider2D", "size": [0.6, 0.6]}]},
      {"name": "Mid", "position": [0, 1.2, 0], "components": [{"type": "Rigidbody2D"}, {"type": "BoxCollider2D", "size": [0.6, 0.6]}]},
      {"name": "Top", "position": [0, 1.85, 0], "components": [{"type": "Rigidbody2D"}, {"type": "BoxCollider2D", "size": [0.6, 0.6]}]}
    ])");
    steps(50);
    float settled[3] = {at("Low").y, at("Mid").y, at("Top").y};
    ASSERT_GT(settled[0], 0.25f);

    object("Platform").addComponent<Mover>().velocity = {1, 0, 0};
    steps(100); // two seconds at one unit per second
    EXPECT_NEAR(at("Platform").x, 2, 1e-3f);
    const char* names[3] = {"Low", "Mid", "Top"};
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(names[i]);
        // Friction needs a few steps to bring each box up to speed, then they ride along.
        EXPECT_GT(at(names[i]).x, 1.6f);
        EXPECT_LT(at(names[i]).x, 2.05f);
        EXPECT_NEAR(at(names[i]).y, settled[i], 0.03f);
        EXPECT_NEAR(component<Rigidbody2D>(names[i]).velocity().x, 1, 0.05f);
    }
    EXPECT_NEAR(component<Rigidbody2D>("Platform").velocity().x, 1, 1e-3f);
}

TEST_F(PhysicsBodySyncTest, RisingKinematicPlatformLiftsWhatStandsOnIt)
{
    load(R"([
      {"name": "Lift", "components": [{"type": "Rigidbody2D", "bodyType": "kinematic"}, {"type": "BoxCollider2D", "size": [2, 0.5]}]},
      {"name": "Crate", "position": [0, 0.6, 0], "components": [{"type": "Rigidbody2D"}, {"type": "BoxCollider2D", "size": [0.5, 0.5]}]}
    ])");
    steps(30);
    float start = at("Crate").y;
    object("Lift").addComponent<Mover>().velocity = {0, 1, 0};
    steps(50);
    EXPECT_NEAR(at("Crate").y - start, 1, 0.03f);
}

TEST_F(PhysicsBodySyncTest, KinematicJumpIsATeleportThatFlingsNothing)
{
    load(R"([
      {"name": "Lift", "components": [{"type": "Rigidbody2D", "bodyType": "kinematic"}, {"type": "BoxCollider2D", "size": [2, 0.5]}]},
      {"name": "Crate", "position": [0, 0.6, 0], "components": [{"type": "Rigidbody2D"}, {"type": "BoxCollider2D", "size": [0.5, 0.5]}]}
    ])");
    steps(30);
    object("Lift").transform().setPosition({0, 5, 0}); // reset to its start after a death
    steps(1);
    EXPECT_NEAR(at("Lift").y, 5, 1e-4f);
    EXPECT_NEAR(component<Rigidbody2D>("Lift").velocity().y, 0, 1e-4f);
    EXPECT_LT(at("Crate").y, 1); // left behind, falling
    EXPECT_LT(std::fabs(component<Rigidbody2D>("Crate").velocity().y), 1);
}

// A reset that puts a lift back 0.3 higher, with a crate resting on it; teleported or swept.
struct ShortReset : PhysicsFixture, ::testing::WithParamInterface<bool> {};

TEST_P(ShortReset, MarkedAsAJumpItThrowsNothing)
{
    bool jump = GetParam();
    load(R"([
      {"name": "Rig", "children": [{"name": "Lift", "components": [
          {"type": "Rigidbody2D", "bodyType": "kinematic"}, {"type": "BoxCollider2D", "size": [2, 0.5]}]}]},
      {"name": "Crate", "position": [0, 0.6, 0], "components": [{"type": "Rigidbody2D"}, {"type": "BoxCollider2D", "size": [0.5, 0.5]}]}
    ])");
    steps(30);
    object("Rig").transform().setPosition({0, 0.3f, 0});
    if (jump)
        teleportBodies(object("Rig")); // the lift is the rig's child
    steps(1);
    EXPECT_NEAR(at("Lift").y, 0.3f, 1e-4f);
    float thrown = component<Rigidbody2D>("Crate").velocity().y;
    if (!jump) {
        EXPECT_GT(thrown, 10); // swept 0.3 in one step of 0.02 s
        return;
    }
    EXPECT_NEAR(component<Rigidbody2D>("Lift").velocity().y, 0, 1e-4f);
    EXPECT_LT(thrown, 1);
    steps(50);
    EXPECT_NEAR(at("Crate").y, 0.8f, 0.03f); // settled on the lift where it now stands
}

INSTANTIATE_TEST_SUITE_P(Moves, ShortReset, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "Teleported" : "Swept"; });

TEST_F(PhysicsBodySyncTest, KinematicBodyWithItsOwnVelocityMovesAndWritesBack)
{
    load(R"([{"name": "Cart", "components": [{"type": "Rigidbody2D", "bodyType": "kinematic", "velocity": [2, 0]}, {"type": "BoxCollider2D"}]}])");
    steps(10);
    EXPECT_NEAR(at("Cart").x, 0.4f, 1e-4f);
    EXPECT_NEAR(at("Cart").y, 0, 1e-6f); // no gravity for kinematic bodies
}

TEST_F(PhysicsBodySyncTest, BodyTypeChangesAtRunTime)
{
    load(R"([{"name": "Door", "position": [0, 10, 0], "components": [{"type": "Rigidbody2D", "bodyType": "kinematic"}, {"type": "BoxCollider2D"}]}])");
    Rigidbody2D& body = component<Rigidbody2D>("Door");
    steps(5);
    EXPECT_FLOAT_EQ(at("Door").y, 10);

    body.setBodyType(BodyType::Dynamic); // a swing door released by its switch
    steps(10);
    float fallSpeed = body.velocity().y;
    EXPECT_NEAR(fallSpeed, -9.81f * 0.2f, 1e-3f);

    body.setBodyType(BodyType::Kinematic); // keeps the motion it had, without gravity
    float y = at("Door").y;
    steps(10);
    EXPECT_NEAR(body.velocity().y, fallSpeed, 1e-4f);
    EXPECT_NEAR(at("Door").y, y + fallSpeed * 0.2f, 1e-3f);

    body.setBodyType(BodyType::Static);
    y = at("Door").y;
    steps(5);
    EXPECT_EQ(body.velocity().y, 0);
    EXPECT_FLOAT_EQ(at("Door").y, y);
    EXPECT_EQ(body.bodyType(), BodyType::Static);
}

TEST_F(PhysicsBodySyncTest, ForcesFollowMassAndActForOneStep)
{
    load(R"([{"name": "Boat", "components": [{"type": "Rigidbody2D", "mass": 2, "gravityScale": 0}, {"type": "BoxCollider2D"}]}])");
    Rigidbody2D& boat = component<Rigidbody2D>("Boat");
    EXPECT_FLOAT_EQ(boat.mass(), 2);
    boat.addForce({4, 0});
    steps(2);
    EXPECT_NEAR(boat.velocity().x, 4.0f / 2 * 0.02f, 1e-5f);
    EXPECT_NEAR(boat.angularVelocity(), 0, 1e-5f);

    // Pushed upwards at its right edge it turns counter-clockwise, unless its rotation is fixed.
    boat.addForceAtPosition({0, 1}, at("Boat") + Vec2{0.5f, 0});
    steps(1);
    EXPECT_GT(boat.angularVelocity(), 0);
    boat.setAngularVelocity(0);
    boat.setFixedRotation(true);
    boat.setVelocity({0, 0});
    boat.addForceAtPosition({4, 0}, at("Boat") + Vec2{0, 0.5f});
    steps(1);
    EXPECT_EQ(boat.angularVelocity(), 0);
    EXPECT_NEAR(boat.velocity().x, 4.0f / 2 * 0.02f, 1e-5f); // fixing the rotation keeps the mass
}

TEST_F(PhysicsBodySyncTest, GravityScaleAndWorldGravity)
{
    load(R"([{"name": "Crate", "components": [{"type": "Rigidbody2D", "gravityScale": 0.5}, {"type": "BoxCollider2D"}]}])");
    EXPECT_EQ(world.gravity(), Vec2(0, -9.81f));
    world.setGravity({0, -10});
    steps(10);
    EXPECT_NEAR(component<Rigidbody2D>("Crate").velocity().y, -10 * 0.5f * 0.2f, 1e-4f);
    component<Rigidbody2D>("Crate").setGravityScale(0);
    steps(10);
    EXPECT_NEAR(component<Rigidbody2D>("Crate").velocity().y, -1, 1e-4f);
}

TEST_F(PhysicsBodySyncTest, DisabledBodyLeavesItsCollidersStaticAndComesBackWithItsMotion)
{
    load(R"([{"name": "Crate", "position": [0, 5, 0], "components": [{"type": "Rigidbody2D"}, {"type": "BoxCollider2D"}]}])");
    Rigidbody2D& body = component<Rigidbody2D>("Crate");
    steps(10);
    float v = body.velocity().y;
    body.setEnabled(false);
    EXPECT_EQ(component<BoxCollider2D>("Crate").attachedRigidbody(), nullptr);
    EXPECT_FALSE(body.simulated());
    float y = at("Crate").y;
    steps(5);
    EXPECT_FLOAT_EQ(at("Crate").y, y);
    EXPECT_TRUE(world.raycast({0, 10}, {0, -1}, 10)); // still there, as a static collider

    body.setEnabled(true);
    EXPECT_EQ(component<BoxCollider2D>("Crate").attachedRigidbody(), &body);
    EXPECT_NEAR(body.velocity().y, v, 1e-5f);
}

} // namespace
} // namespace gloam::test
