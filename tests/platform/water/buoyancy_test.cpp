// Floating: a body settles with its mass's worth of water displaced, rides the water up when it
// rises, and a body without gravity or a kinematic one is left alone.
#include "platform/physics/physics.h"
#include "platform/water/buoyancy.h"
#include "support/test_engine.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace gloam::test {
namespace {

struct Buoyancy : ::testing::Test {
    std::unique_ptr<TestEngine> t;

    // A pool 6 wide whose top is at y = 1, and a crate 0.5 wide dropped into it.
    void load(const std::string& crateBody)
    {
        t.reset(); // one engine at a time: it is the current one
        t = std::make_unique<TestEngine>();
        t->engine().addSystem(std::make_unique<PhysicsWorld>());
        t->load(R"({"objects": [
            {"name": "Water", "layer": 4, "tag": "WATER", "components": [
                {"type": "BoxCollider2D", "isTrigger": true, "size": [6, 2]},
                {"type": "WaterBuoyancy", "density": 10, "drag": 8}]},
            {"name": "Crate", "position": [0, 1.6, 0], "components": [)" + crateBody + R"(,
                {"type": "BoxCollider2D", "size": [0.5, 0.5]}]}]})");
    }
    GameObject& crate() { return *t->engine().find("Crate"); }
    Bounds crateBox() { return crate().getComponent<Collider2D>()->bounds(); }
    float crateBottom() { return crateBox().min().y; }
    /// Depth under water for a mass: its own mass of water, over the box's width.
    float settledDepth(float mass) { return mass / (10 * crateBox().size.x); }
};

TEST_F(Buoyancy, ABodySettlesWithItsMassOfWaterDisplaced)
{
    const struct {
        float mass, under;
    } cases[] = {{1, 0.2f}, {2, 0.4f}, {0.5f, 0.1f}};
    for (const auto& c : cases) {
        load(R"({"type": "Rigidbody2D", "fixedRotation": true, "mass": )" + std::to_string(c.mass) + "}");
        t->frames(400);
        EXPECT_NEAR(1 - crateBottom(), settledDepth(c.mass), 2e-3f) << c.mass;
        EXPECT_NEAR(settledDepth(c.mass), c.under, 0.01f);
    }
}

TEST_F(Buoyancy, RisingWaterLiftsWhatFloats)
{
    load(R"({"type": "Rigidbody2D", "fixedRotation": true, "mass": 1})");
    t->frames(300);
    t->engine().find("Water")->transform().setPosition({0, 1, 0});
    t->frames(300);
    EXPECT_NEAR(2 - crateBottom(), settledDepth(1), 2e-3f);
}

TEST_F(Buoyancy, OnlyDynamicBodiesWithGravityFloat)
{
    load(R"({"type": "Rigidbody2D", "gravityScale": 0, "velocity": [0, -1]})");
    t->frames(100); // no lift, only the water's drag
    EXPECT_LT(crateBottom(), 1);
    EXPECT_LE(crate().getComponent<Rigidbody2D>()->velocity().y, 0);
    load(R"({"type": "Rigidbody2D", "bodyType": "kinematic", "velocity": [0, -1]})");
    t->frames(100);
    EXPECT_NEAR(crate().transform().position().y, 1.6f - 2.0f, 0.02f);
}

} // namespace
} // namespace gloam::test
