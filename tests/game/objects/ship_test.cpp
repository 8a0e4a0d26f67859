// The boat: pushed by its force while driven, held to 0.5 units per second, free once let go;
// the engine heard only above 0.2 sideways; init puts it back.
#include "game/objects/ship.h"
#include "platform/audio/audio.h"
#include "platform/physics/physics.h"
#include "support/test_engine.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

namespace gloam::test {
namespace {

class Ship : public ::testing::Test {
protected:
    Ship()
    {
        t.engine().addSystem(std::make_unique<PhysicsWorld>());
        t.engine().addSystem(AudioSystem::createSilent(t.engine()));
        // No gravity and no water: only the drive moves it.
        t.load(R"({"objects": [{"name": "Boat", "position": [1, 2, 0], "rotation": [0, 0, 5], "scale": [1, 1, 1],
            "components": [{"type": "Rigidbody2D", "gravityScale": 0, "mass": 1, "fixedRotation": true},
                           {"type": "BoxCollider2D", "size": [1.2, 0.3]},
                           {"type": "AudioSource", "clip": "boat-engine", "loop": true},
                           {"type": "CShip", "fMoveSpeed": 3}]}]})");
        GameObject* boat = t.engine().find("Boat");
        ship = boat->getComponent<CShip>();
        body = boat->getComponent<Rigidbody2D>();
        sound = boat->getComponent<AudioSource>();
    }

    TestEngine t;
    CShip* ship = nullptr;
    Rigidbody2D* body = nullptr;
    AudioSource* sound = nullptr;
};

TEST_F(Ship, DrivenItGainsSpeedUpToHalfAUnitASecond)
{
    // The push lands in the step after the limit, so between limits the boat may gain one step
    // of it: 3 N on 1 kg for 0.02 s.
    const float most = 0.5f + 3.0f * 0.02f + 1e-4f;
    for (float sign : {1.0f, -1.0f}) {
        ship->init();
        if (sign > 0)
            ship->moveRight();
        else
            ship->moveLeft();
        float fastest = 0;
        t.frames(3); // a push left over from before init may still land first
        for (int i = 0; i < 150; ++i) {
            t.frames(1);
            EXPECT_GT(body->velocity().x * sign, 0);
            fastest = std::max(fastest, body->velocity().length());
        }
        EXPECT_GE(fastest, 0.5f);
        EXPECT_LE(fastest, most);
    }
}

TEST(ShipRates, ItSailsAlikeAtEveryFrameRate)
{
    // Where the boat is after two seconds of game time, driven from rest.
    auto sailed = [](int fps) {
        TestEngine t;
        t.engine().addSystem(std::make_unique<PhysicsWorld>());
        t.load(R"({"objects": [{"name": "Boat", "components": [
            {"type": "Rigidbody2D", "gravityScale": 0, "mass": 1.5, "fixedRotation": true, "linearDrag": 1},
            {"type": "BoxCollider2D", "size": [1.2, 0.3]}, {"type": "CShip", "fMoveSpeed": 3}]}]})");
        t.engine().find("Boat")->getComponent<CShip>()->moveRight();
        double until = t.engine().time().timeAsDouble() + 2;
        while (t.engine().time().timeAsDouble() < until - 1e-9)
            t.frames(1, 1.0 / fps);
        return t.engine().find("Boat")->transform().position().x;
    };
    const float at50 = sailed(50);
    EXPECT_GT(at50, 0.5f);
    for (int fps : {30, 60, 9})
        EXPECT_NEAR(sailed(fps), at50, 0.03f) << fps << " fps";
}

TEST_F(Ship, LetGoItDriftsWithoutTheLimit)
{
    ship->moveRight();
    t.frames(100);
    ship->moveCancel();
    EXPECT_EQ(ship->moveState(), -1);
    t.frames(1); // the last push lands
    body->setVelocity({2, 0});
    t.frames(20);
    EXPECT_NEAR(body->velocity().x, 2, 1e-3);
}

TEST_F(Ship, TheEngineIsHeardOnlyAboveAFifthSideways)
{
    const struct {
        Vec2 velocity;
        bool muted;
    } cases[] = {{{0, 0}, true}, {{0.2f, 0}, true}, {{-0.2f, 0}, true}, {{0, 0.9f}, true},
                 {{0.25f, 0}, false}, {{-0.25f, 0}, false}};
    for (const auto& c : cases) {
        body->setVelocity(c.velocity);
        t.frames(1);
        EXPECT_EQ(sound->mute(), c.muted) << c.velocity.x << "," << c.velocity.y;
    }
}

TEST_F(Ship, InitStopsItAndPutsItBack)
{
    Transform& boat = t.engine().find("Boat")->transform();
    ship->moveLeft();
    t.frames(40);
    boat.setLocalScale({2, 2, 2});
    boat.setLocalEulerAngles({0, 0, 40});
    ship->init();
    EXPECT_EQ(ship->moveState(), -1);
    EXPECT_FLOAT_EQ(body->velocity().length(), 0);
    EXPECT_FLOAT_EQ(body->angularVelocity(), 0);
    EXPECT_FLOAT_EQ(boat.localPosition().x, 1);
    EXPECT_FLOAT_EQ(boat.localPosition().y, 2);
    EXPECT_FLOAT_EQ(boat.localEulerAngles().z, 5);
    EXPECT_FLOAT_EQ(boat.localScale().x, 1);
}

} // namespace
} // namespace gloam::test
