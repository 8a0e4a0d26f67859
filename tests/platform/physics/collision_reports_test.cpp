// Collision begin and end between solid colliders, as a box riding a carrier sees them.
#include "physics_fixture.h"

namespace gloam::test {
namespace {

// A box falls onto a kinematic carrier; the ground lies far below.
const char* kBoxOverCarrier = R"([
  {"name": "Carrier", "tag": "TRANSPORT", "layer": 3, "components": [
    {"type": "Rigidbody2D", "bodyType": "kinematic"}, {"type": "BoxCollider2D", "size": [4, 0.5]}]},
  {"name": "Box", "tag": "BOX", "position": [0, 1.5, 0], "components": [
    {"type": "Rigidbody2D"}, {"type": "BoxCollider2D", "size": [0.5, 0.5]}]},
  {"name": "Ground", "position": [0, -20, 0], "components": [{"type": "BoxCollider2D", "size": [40, 1]}]}
])";

using PhysicsCollisionTest = PhysicsFixture;

TEST_F(PhysicsCollisionTest, LandingAndLeavingReachBothSidesOnce)
{
    load(kBoxOverCarrier);
    ContactLog& box = logOn("Box");
    ContactLog& carrier = logOn("Carrier");
    steps(40);
    EXPECT_EQ(box.take(), Events{"hit Carrier"});
    EXPECT_EQ(carrier.take(), Events{"hit Box"});

    // From the box's side the normal points away from the carrier, and the carrier came at it
    // from below (the box was falling).
    const Collision2D& seen = box.lastCollision;
    EXPECT_EQ(seen.gameObject, &object("Carrier"));
    EXPECT_EQ(seen.collider, &component<BoxCollider2D>("Carrier"));
    EXPECT_EQ(seen.otherCollider, &component<BoxCollider2D>("Box"));
    EXPECT_EQ(seen.rigidbody, &component<Rigidbody2D>("Carrier"));
    EXPECT_NEAR(seen.normal.x, 0, 1e-4f);
    EXPECT_NEAR(seen.normal.y, 1, 1e-4f);
    EXPECT_GT(seen.relativeVelocity.y, 2);
    EXPECT_NEAR(carrier.lastCollision.normal.y, -1, 1e-4f);
    EXPECT_LT(carrier.lastCollision.relativeVelocity.y, -2);

    object("Box").transform().setPosition({0, 5, 0}); // picked up and carried off
    steps(1);
    EXPECT_EQ(box.take(), Events{"part Carrier"});
    EXPECT_EQ(carrier.take(), Events{"part Box"});
}

TEST_F(PhysicsCollisionTest, LayerSwitchLetsTheBoxFallThrough)
{
    load(kBoxOverCarrier);
    ContactLog& box = logOn("Box");
    world.ignoreLayerCollision(0, 3);
    steps(40);
    EXPECT_EQ(box.take(), Events{});
    EXPECT_LT(at("Box").y, 0);
}

TEST_F(PhysicsCollisionTest, SwitchingACarrierOffWhileTouchedEndsTheContact)
{
    load(kBoxOverCarrier);
    ContactLog& box = logOn("Box");
    steps(40);
    box.take();
    component<BoxCollider2D>("Carrier").setEnabled(false);
    steps(1);
    EXPECT_EQ(box.take(), Events{"part Carrier"});
}

TEST_F(PhysicsCollisionTest, ChildColliderOfABodyReportsToBothObjects)
{
    load(R"([
      {"name": "Cart", "position": [0, 1, 0], "components": [{"type": "Rigidbody2D"}],
       "children": [{"name": "Wheel", "position": [0, -0.2, 0], "components": [{"type": "CircleCollider2D", "radius": 0.2}]}]},
      {"name": "Ground", "position": [0, -0.5, 0], "components": [{"type": "BoxCollider2D", "size": [10, 1]}]}
    ])");
    ContactLog& cart = logOn("Cart");
    ContactLog& wheel = logOn("Wheel");
    ContactLog& ground = logOn("Ground");
    steps(40);
    EXPECT_EQ(cart.take(), Events{"hit Ground"});
    EXPECT_EQ(wheel.take(), Events{"hit Ground"});
    EXPECT_EQ(ground.take(), Events{"hit Wheel"});
    EXPECT_EQ(ground.lastCollision.rigidbody, &component<Rigidbody2D>("Cart"));
    // Resting on its wheel: the wheel's bottom on the ground's top.
    EXPECT_NEAR(at("Wheel").y, 0.2f, 0.03f);
}

TEST_F(PhysicsCollisionTest, ChangingABodyTypeEndsItsContacts)
{
    load(kBoxOverCarrier);
    ContactLog& box = logOn("Box");
    steps(40);
    box.take();
    // Kinematic against kinematic touches nothing.
    component<Rigidbody2D>("Box").setBodyType(BodyType::Kinematic);
    steps(2);
    EXPECT_EQ(box.take(), Events{"part Carrier"});
    component<Rigidbody2D>("Box").setBodyType(BodyType::Dynamic);
    steps(2);
    EXPECT_EQ(box.take(), Events{"hit Carrier"});
}

} // namespace
} // namespace gloam::test
