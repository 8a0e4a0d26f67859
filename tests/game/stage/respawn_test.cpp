// Death, respawn and the re-initialisation of the objects listed for the checkpoint.
#include "game/stage/check_point.h"
#include "game/stage/object_init.h"
#include "stage_fixture.h"

#include <map>

namespace gloam::test {
namespace {

/// Every init, in call order, as "kind:object".
std::vector<std::string> initLog;

// Both kinds write to the same log, so a test can read back the order in which they ran on one
// object as well as the order of the objects.
struct FirstKind : Component {
    void init() { initLog.push_back("first:" + gameObject().name()); }
};
struct LaterKind : Component {
    void init() { initLog.push_back("later:" + gameObject().name()); }
};

class Respawn : public StageTest {
protected:
    // FirstKind is registered under 3 and LaterKind under 12, and the expected logs have 3 ahead
    // of 12 on each object. The log is global and outlives a test, so it has to be emptied here or
    // entries of an earlier test would break the exact comparisons.
    Respawn() : first_({3, &initFirst<FirstKind>}), later_({12, &initFirst<LaterKind>}) { initLog.clear(); }

    /// A crate with a lid and an inactive hinge, and a lamp elsewhere; checkpoint 0 lists the crate.
    void loadWithObjects(const std::string& gameOverride = R"({"type": "CGame", "InitObjects": ["/Lamp"]})")
    {
        // Overrides are keyed by object path, with "" for the stage's root. The parameter replaces
        // the root's whole CGame entry, which is how a test changes the controller's own list.
        loadStage(R"({"": {"components": [)" + gameOverride + R"(]},
                     "checkPoint_0": {"components": [{"type": "CCheckPoint", "InitObjects": ["/Crate"]}]}})",
                  R"({"name": "Crate", "children": [{"name": "Lid", "children": [{"name": "Hinge", "active": false}]}]},
                     {"name": "Lamp"},)");
        // The lookup starts at the object that bears the name itself, so it has to return its own
        // starting point and not just descendants.
        for (const char* name : {"Crate", "Lamp"})
            objects_[name] = Etc::getChildGameObject(engine().find(name), name);
        GameObject* lid = Etc::getChildGameObject(objects_["Crate"], "Lid");
        GameObject* hinge = Etc::getChildGameObject(objects_["Crate"], "Hinge");
        // A failed ASSERT leaves only this helper, not the calling test. It stops a null object
        // from being dereferenced on the next line.
        for (GameObject* o : {objects_["Crate"], lid, hinge, objects_["Lamp"]}) {
            ASSERT_NE(o, nullptr);
            o->addComponent<FirstKind>();
        }
        // Lid gets no LaterKind. With the checkpoint's list that makes seven entries per respawn:
        // two for Crate as the listed object, then two for Crate, one for Lid and two for Hinge.
        objects_["Crate"]->addComponent<LaterKind>();
        hinge->addComponent<LaterKind>();
    }

    /// Kills the player and runs frames until the stage has respawned it.
    void dieAndRespawn()
    {
        player->onDie();
        // The limit of 100 frames is 2 s of real time, so a respawn that never comes fails the
        // assertion below and does not hang the test.
        for (int i = 0; i < 100 && player->isDie(); ++i)
            frame();
        ASSERT_FALSE(player->isDie());
    }

    // Held as members so that both registrations last for the whole test body, including every
    // respawn in it.
    ScopedObjectInitKind first_;
    ScopedObjectInitKind later_;
    std::map<std::string, GameObject*> objects_;
};

TEST_F(Respawn, ListedObjectsTwiceAndTheirHierarchyOnceInTheFixedOrder)
{
    loadWithObjects();
    frames(3);
    dieAndRespawn();
    EXPECT_EQ(initLog, (std::vector<std::string>{"first:Crate", "later:Crate",                  // the listed object
                                                 "first:Crate", "later:Crate", "first:Lid",     // its hierarchy,
                                                 "first:Hinge", "later:Hinge"}));              // inactive too
}

TEST_F(Respawn, TakesTheListOfTheCheckpointNamedAfterTheNumber)
{
    loadWithObjects();
    frames(3);
    player->setCheckPoint(4); // no "checkPoint_4": the controller's own list stays
    dieAndRespawn();
    // Lamp appears twice for the same reason as Crate: once as the listed object, once as the root
    // of its own hierarchy. It has no children and no LaterKind, so nothing else is logged.
    EXPECT_EQ(initLog, (std::vector<std::string>{"first:Lamp", "first:Lamp"}));

    initLog.clear();
    player->setCheckPoint(0);
    dieAndRespawn();
    EXPECT_EQ(initLog.size(), 7u);
    // The checkpoint's list replaces the controller's list and is not appended to it: Lamp is gone
    // after this respawn.
    EXPECT_EQ(game->InitObjects, (std::vector<GameObject*>{objects_["Crate"]}));
}

TEST_F(Respawn, PutsThePlayerBackAndResetsTouchAndCamera)
{
    loadWithObjects();
    frames(3);
    Vec3 start = player->transform().position();
    // -300 lies between the left zone's edge at -448 and the centre, so this touch walks the
    // player to the right, away from the start.
    touch(0, TouchPhase::Began, -300);
    frames(30);
    ASSERT_GT(player->transform().position().x, start.x + 0.1f);
    ASSERT_EQ(game->moveTouchId(), 0);

    player->onDie();
    frames(5);
    EXPECT_EQ(game->moveTouchId(), 0) << "no respawn while the dissolve runs";
    for (int i = 0; i < 100 && player->isDie(); ++i)
        frame();
    // The finger was never lifted, so it is the respawn that drops the move touch. Without that
    // the player would walk off again at once.
    EXPECT_EQ(game->moveTouchId(), -1);
    EXPECT_NEAR(player->transform().position().x, start.x, 1e-4);
    auto* follow = find("Camera")->getComponent<SmoothFollow>();
    EXPECT_EQ(follow->smoothTime(), 0.5f);
    EXPECT_EQ(player->iDeathCount, 1);
}

// The first two deaths respawn unaided. The third leaves the player dead until the death count is
// reset, and a touch that begins meanwhile is not taken as a move touch.
TEST_F(Respawn, ThirdDeathWaitsForTheRetryPanelAndSkipsTheTouchStep)
{
    loadWithObjects();
    frames(3);
    dieAndRespawn();
    dieAndRespawn();
    initLog.clear();
    player->onDie();
    frames(40);
    EXPECT_TRUE(player->isDie());
    EXPECT_TRUE(game->retryWanted());
    EXPECT_TRUE(initLog.empty());
    touch(0, TouchPhase::Began, -300);
    EXPECT_EQ(game->moveTouchId(), -1);

    player->iDeathCount = 0; // what the retry buttons do
    // One frame is enough: the dissolve has long run out in the 40 frames above, so only the count
    // was holding the respawn back.
    frame();
    EXPECT_FALSE(player->isDie());
    EXPECT_EQ(initLog.size(), 7u);
}

TEST_F(Respawn, DeathRequestsTheLivesPanel)
{
    loadWithObjects();
    frames(3);
    player->onDie();
    // The death only raises the flag; the stage takes the request and lowers it within the next
    // frame.
    EXPECT_TRUE(player->isRequestHpUI);
    frame();
    EXPECT_FALSE(player->isRequestHpUI);
}

TEST_F(Respawn, MissingObjectsAreSkipped)
{
    loadWithObjects(R"({"type": "CGame", "InitObjects": [null, "/Lamp"]})");
    frames(3);
    player->setCheckPoint(4);
    // A direct call with null must add nothing to the log, which the exact comparison at the end
    // confirms. The null entry in the list is met later, during the respawn.
    game->ObjectTypeCheckInit(nullptr);
    dieAndRespawn();
    EXPECT_EQ(initLog, (std::vector<std::string>{"first:Lamp", "first:Lamp"}));
}

class CheckPointTest : public StageTest {};

TEST_F(CheckPointTest, ReachedOnceByThePlayer)
{
    // The trigger is 0.4 wide around x = 1.5, so it spans 1.3 to 1.7, and the offset of 0.5 lifts
    // the 1.0 high box to stand on the floor.
    loadStage("{}", R"({"name": "checkPoint_1", "layer": 2, "position": [1.5, 0, 0],
                        "components": [{"type": "CCheckPoint", "iNumber": 1},
                                       {"type": "BoxCollider2D", "isTrigger": true, "size": [0.4, 1.0], "offset": [0, 0.5]}]},)");
    auto* point = engine().find("checkPoint_1")->getComponent<CCheckPoint>();
    frames(3);
    touch(0, TouchPhase::Began, -300);
    for (int i = 0; i < 200 && !point->useEvent; ++i)
        frame();
    ASSERT_TRUE(point->useEvent);
    EXPECT_EQ(player->CheckPoint(), 1);

    // Reached once: walking through it again changes nothing.
    player->setCheckPoint(7);
    // Finger 0 is still down, so the player walks right from here through the trigger once more.
    // The 7 set above would turn back into 1 if the checkpoint counted again.
    player->transform().setPosition({0, 0, -0.2f});
    frames(150);
    EXPECT_GT(player->transform().position().x, 2.0f);
    EXPECT_EQ(player->CheckPoint(), 7);

    // Died past it: back at the checkpoint, not at the start.
    player->setCheckPoint(1);
    // Lifting the finger first keeps the player from walking on after the respawn, which would
    // spoil the position check.
    touch(0, TouchPhase::Ended, -300);
    player->onDie();
    for (int i = 0; i < 100 && player->isDie(); ++i)
        frame();
    EXPECT_NEAR(player->transform().position().x, 1.5f, 1e-4);
    // The checkpoint's own z is 0, so only its x is taken over and the player keeps its depth of
    // -0.2.
    EXPECT_NEAR(player->transform().position().z, -0.2f, 1e-6);

    // Re-initialising the checkpoint arms it again, so it can be reached once more.
    point->init();
    EXPECT_FALSE(point->useEvent);
}

} // namespace
} // namespace gloam::test
