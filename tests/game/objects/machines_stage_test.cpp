// The machines in a stage: the film and the machines' steady frames allocate nothing, the boat
// floats with the player aboard, and a respawn puts the boat and the water back.
#include "game/objects/child_weight_checker.h"
#include "game/objects/move_object.h"
#include "game/objects/ship.h"
#include "game/objects/water.h"
#include "game/stage/check_point.h"
#include "support/alloc_hook.h"
#include "../stage/stage_fixture.h"

#include <algorithm>

namespace gloam::test {
namespace {

// A crane weighing two crates, the boat in water 1 deep on the floor beside the start, rising
// water further on.
const char* kMachines = R"(
    {"template": "crane", "name": "Crane", "position": [-3, 1.6, 0]},
    {"template": "box", "name": "Crate A", "position": [-2.8, 2, 0], "components": [{"type": "Rigidbody2D", "mass": 3}]},
    {"template": "box", "name": "Crate B", "position": [-3.2, 2, 0], "components": [{"type": "Rigidbody2D", "mass": 3}]},
    {"template": "water-volume", "name": "Pool", "position": [3, 0.5, 0],
     "components": [{"type": "BoxCollider2D", "size": [4, 1]}, {"type": "WaterBuoyancy"}]},
    {"template": "ship", "name": "Boat", "position": [2, 1, 0]},
    {"template": "rising-water", "name": "Tank", "position": [8, -3, 0],
     "components": [{"type": "CMoveObject", "destination": [8, -2, 0], "returnPosition": [8, -3, 0]}]},)";

class Machines : public StageTest {
protected:
    void load(const std::string& overrides = "{}")
    {
        loadStage(overrides, kMachines);
        boat = engine().find("Boat")->getComponent<CShip>();
    }
    GameObject& object(const char* name) { return *engine().find(name); }

    CShip* boat = nullptr;
};

TEST_F(Machines, SteadyFramesAllocateNothing)
{
    load();
    boat->moveRight();
    object("Tank").getComponent<CWater>()->onTrigger();
    frames(100);
    AllocationCounter counter;
    counter.start();
    frames(50);
    EXPECT_EQ(counter.stop(), 0);
    EXPECT_FALSE(object("BaseLink").getComponent<CMoveObject>()->bMove); // the crates weigh 6
}

TEST_F(Machines, TheBoatCarriesThePlayerAfloat)
{
    load(R"({"Player": {"position": [2, 1.6, -0.2]}})");
    frames(200);
    float deck = object("Boat").transform().position().y + 0.28f;
    EXPECT_NEAR(player->transform().position().y, deck, 0.02f);
    EXPECT_GT(deck, 1.0f); // afloat: the water's top is at 1
    EXPECT_FALSE(player->isDie());
}

TEST_F(Machines, StepsOffTheBoatAndStaysAsItSailsAway)
{
    // The boat moored against a pier level with its deck.
    loadStage(R"({"Player": {"position": [4.7, 1.6, -0.2]}})", std::string(kMachines) + R"(
        {"name": "Pier", "position": [7, 0.58, 0], "components": [{"type": "BoxCollider2D", "size": [3, 1.17]}]},)");
    boat = engine().find("Boat")->getComponent<CShip>();
    object("Boat").transform().setPosition({4.8f, 1, 0});
    frames(100);
    ASSERT_EQ(player->gameObject().parent(), &object("Boat"));
    for (int i = 0; i < 120; ++i)
        frame(0.02, [](Input& in) { in.keyEvent(Key::Right, true); });
    frame(0.02, [](Input& in) { in.keyEvent(Key::Right, false); });
    float x = player->transform().position().x;
    ASSERT_GT(x, 5.7f); // on the pier
    boat->moveLeft();
    frames(150);
    EXPECT_LT(object("Boat").transform().position().x, 4.0f);
    EXPECT_NEAR(player->transform().position().x, x, 0.05f);
    EXPECT_NE(player->gameObject().parent(), &object("Boat"));
}

TEST_F(Machines, ARespawnPutsTheBoatAndTheWaterBack)
{
    load(R"({"checkPoint_0": {"components": [{"type": "CCheckPoint", "InitObjects": ["/Boat", "/Tank"]}]}})");
    frames(50);
    Vec3 start = object("Boat").transform().position();
    boat->moveRight();
    CWater* tank = object("Tank").getComponent<CWater>();
    for (int i = 0; i < 3; ++i)
        tank->countUP();
    frames(100);
    EXPECT_GT(object("Boat").transform().position().x, start.x + 0.3f);
    EXPECT_GT(object("Tank").transform().position().y, -3);

    player->onDie();
    for (int i = 0; i < 200 && player->isDie(); ++i)
        frame();
    ASSERT_FALSE(player->isDie());
    EXPECT_EQ(boat->moveState(), -1);
    EXPECT_NEAR(object("Boat").transform().position().x, 2, 1e-4);
    EXPECT_EQ(tank->iCount, 0);
    EXPECT_FLOAT_EQ(object("Tank").transform().position().y, -3);
    EXPECT_FALSE(object("Tank").getComponent<CMoveObject>()->bMove);
}

TEST_F(Machines, ARespawnLiftsALoweredPlatformBackWithoutThrowingItsLoad)
{
    // A platform that sank 0.4 with a crate on it goes back up in one step at the respawn. The
    // crate does not ride as its child, so the reset leaves it where it is.
    loadStage(R"({"checkPoint_0": {"components": [{"type": "CCheckPoint", "InitObjects": ["/Lift"]}]}})", R"(
        {"name": "Lift", "position": [-6, 1.4, 0], "components": [{"type": "Rigidbody2D", "bodyType": "kinematic"},
         {"type": "BoxCollider2D", "size": [1.2, 0.16], "offset": [0, -0.08]}, {"type": "CMoveObject", "bMove": true,
         "isRepeatMoving": false, "fMoveSpeed": 0.5, "destination": [-6, 1, 0], "returnPosition": [-6, 1.4, 0]}]},
        {"template": "box", "name": "Load", "position": [-6, 1.45, 0]},)");
    frames(100);
    ASSERT_NEAR(object("Lift").transform().position().y, 1, 1e-4);
    player->onDie();
    float fastest = 0;
    for (int i = 0; i < 200 && player->isDie(); ++i) {
        frame();
        fastest = std::max(fastest, object("Load").getComponent<Rigidbody2D>()->velocity().y);
    }
    ASSERT_FALSE(player->isDie());
    EXPECT_NEAR(object("Lift").transform().position().y, 1.4f, 1e-4);
    frames(2); // the step that puts its body there, and it sinks on as its mover says
    fastest = std::max(fastest, object("Load").getComponent<Rigidbody2D>()->velocity().y);
    EXPECT_LT(fastest, 1); // swept, it would leave at 20 units a second
}

} // namespace
} // namespace gloam::test
