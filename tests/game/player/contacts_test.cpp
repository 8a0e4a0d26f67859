// The player's contacts: killers by their body, pressers only on the ground, the key, drowning
// by the head line, carriers, and what a death lets go of and counts.
#include "game/stage/object_init.h"
#include "platform/physics/rigidbody2d.h"
#include "../objects/switch_fixture.h"

namespace gloam::test {
namespace {

class Contacts : public SwitchTest {
protected:
    // Gives the loaded stage ten frames to come to rest before a test calls the player's contact
    // handlers by hand.
    void settle() { frames(10); }
    Collider2D& playerBox() { return *player->gameObject().getComponent<BoxCollider2D>(); }
};

// The body text goes into the JSON as the bodyType. A row whose body has no characters gets no
// Rigidbody2D component at all, which is a case of its own and not the same as a static body.
struct KillerRow {
    const char* name;
    const char* body;
    bool kills;
};
class KillerBody : public SwitchTableTest<KillerRow> {};

// The killer starts two units away and is then moved onto the player, so a death can be put down
// to the overlap and not to the loading of the stage.
TEST_P(KillerBody, KillsWithoutABodyOrWithADynamicOne)
{
    const KillerRow& row = GetParam();
    // A gravityScale of 0 keeps the dynamic killer at its height, so during the first five frames
    // it neither falls nor drifts into the player.
    std::string components = *row.body ? std::string(R"(, "components": [{"type": "Rigidbody2D", "gravityScale": 0, "bodyType": ")") +
                                             row.body + R"("}])"
                                       : "";
    loadSwitches(R"({"template": "killer", "name": "Killer", "position": [2, 0, 0])" + components + "},");
    frames(5);
    ASSERT_FALSE(player->isDie());
    engine().find("Killer")->transform().setPosition({0, 0, 0});
    frames(3);
    EXPECT_EQ(player->isDie(), row.kills);
}

INSTANTIATE_TEST_SUITE_P(Bodies, KillerBody,
                         ::testing::Values(KillerRow{"none", "", true}, KillerRow{"dynamic", "dynamic", true},
                                           KillerRow{"kinematic", "kinematic", false}, KillerRow{"static", "static", false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Contacts, PresserKillsOnlyWhenItsOverlapBeginsOnTheGround)
{
    // At x = 6 the presser's own collider stays clear of the player. The contacts below come from
    // direct calls, which lets the test pick the moment and the kind of event.
    loadSwitches(R"({"template": "presser", "name": "Presser", "position": [6, 0, 0]},)");
    Collider2D& head = *Etc::getChildGameObject(engine().find("Presser"), "Head")->getComponent<Collider2D>();
    settle();
    // In the air: no death, and staying inside later does not kill either.
    player->transform().setPosition({0, 1, 0});
    // This frame lets the controller notice that it has left the ground; the enter event below
    // then arrives in the air.
    frame();
    player->onTriggerEnterEvent(head);
    player->onTriggerStayEvent(head);
    EXPECT_FALSE(player->isDie());
    frames(60);
    ASSERT_TRUE(player->gameObject().getComponent<CharacterController2D>()->isGrounded());
    // Being on the ground is not enough: a stay event belongs to an overlap that began earlier.
    // The same collider kills two lines later, through a new enter event.
    player->onTriggerStayEvent(head);
    EXPECT_FALSE(player->isDie());
    player->onTriggerEnterEvent(head);
    EXPECT_TRUE(player->isDie());
}

TEST_F(Contacts, KeyIsTakenAndARespawnThatResetsItTakesItBack)
{
    // The key lies 0.2 above the player's feet, inside its box, so it is picked up through a real
    // overlap without any move.
    loadSwitches(R"({"template": "key", "name": "Key", "position": [0, 0.2, 0]},)");
    GameObject* key = engine().find("Key");
    ASSERT_NE(key, nullptr);
    frames(3);
    EXPECT_TRUE(player->hasKey);
    EXPECT_FALSE(key->activeSelf());
    // Resetting the key works on both sides: the object is shown again and the player loses
    // hasKey, so the key can't be held and lie in the stage at once.
    game->ObjectTypeCheckInit(key);
    EXPECT_TRUE(key->activeSelf());
    EXPECT_FALSE(player->hasKey);
}

struct WaterRow {
    const char* name;
    /// Water top relative to the player's top edge.
    float topBelowPlayerTop;
    bool drowns;
};
class HeadLine : public SwitchTableTest<WaterRow> {};

// The line is 0.0125 below the top edge. A surface 0.011 below that edge is still above the line
// and drowns; one at 0.014 is under it and does not. These two rows pin the limit to within 0.003.
TEST_P(HeadLine, DrownsWhenTheSurfaceIsAboveTheHeadLine)
{
    const WaterRow& row = GetParam();
    loadSwitches(R"({"template": "water-volume", "name": "Water", "position": [6, 0, 0]},)");
    frames(10);
    auto& box = *player->gameObject().getComponent<BoxCollider2D>();
    float top = box.bounds().max().y;
    auto& water = *engine().find("Water")->getComponent<BoxCollider2D>();
    // The water box is 0.8 high: its centre stands 0.4 below its top.
    engine().find("Water")->transform().setPosition({0, top - row.topBelowPlayerTop - 0.4f, 0});
    // No frame runs between moving the water and this call, so the verdict comes from where both
    // boxes stand now, not from a physics step.
    player->onTriggerStayEvent(water);
    EXPECT_EQ(player->isDie(), row.drowns);
}

// The head line lies 0.025 × 0.5 below the top edge of the player's box.
INSTANTIATE_TEST_SUITE_P(Surfaces, HeadLine,
                         ::testing::Values(WaterRow{"overTheHead", -0.1f, true}, WaterRow{"justAboveTheLine", 0.011f, true},
                                           WaterRow{"justBelowTheLine", 0.014f, false}, WaterRow{"waistDeep", 0.25f, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Contacts, StandingOnACarrierRidesItTouchingItsSideOnlyTurns)
{
    loadSwitches(R"({"name": "Raft", "tag": "TRANSPORT", "position": [3, 0, 0], "rotation": [0, 0, 10],
                     "components": [{"type": "Rigidbody2D", "bodyType": "kinematic"},
                                    {"type": "BoxCollider2D", "size": [1, 0.2]}]},)");
    settle();
    GameObject* raft = engine().find("Raft");
    RaycastHit2D hit;
    hit.collider = raft->getComponent<Collider2D>();
    hit.rigidbody = raft->getComponent<Rigidbody2D>();
    // A normal along x means that the side was touched. The player is not made a child, but it
    // takes the raft's tilt with the sign reversed: 10 degrees become -10, read back as 350.
    hit.normal = {1, 0};
    player->onControllerCollider(hit);
    EXPECT_NE(player->gameObject().parent(), raft);
    EXPECT_NEAR(player->transform().localEulerAngles().z, 350, 1e-3);

    // With the normal pointing up the player stands on the raft and becomes its child, which is
    // how it is carried along.
    hit.normal = {0, 1};
    player->onControllerCollider(hit);
    EXPECT_EQ(player->gameObject().parent(), raft);

    // Dying on it leaves the player where it died while the carrier moves on.
    player->onDie();
    EXPECT_EQ(player->gameObject().parent(), nullptr);
    Vec3 at = player->transform().position();
    raft->transform().setPosition({5, 0, 0});
    frames(3);
    EXPECT_NEAR(player->transform().position().x, at.x, 1e-4);
}

TEST_F(Contacts, TreesArePushedOnEveryHitFloatingObjectsNever)
{
    loadSwitches(R"({"name": "Tree", "tag": "TREE", "position": [3, 1, 0],
                     "components": [{"type": "Rigidbody2D", "gravityScale": 0}, {"type": "BoxCollider2D", "size": [0.2, 1]}]},
                    {"name": "Log", "tag": "WOOD_WATER_OBJECT", "position": [-3, 1, 0],
                     "components": [{"type": "Rigidbody2D", "gravityScale": 0}, {"type": "BoxCollider2D", "size": [0.6, 0.2]}]},)");
    settle();
    // Both objects get the same two hits, and their tags decide the outcome. The normal points to
    // -x, so a push against it drives the tree towards +x. With a physics step of 0.02 s, two hits
    // would give 10 x 0.02 = 0.2 units a second.
    for (const char* name : {"Tree", "Log"}) {
        GameObject* o = engine().find(name);
        RaycastHit2D hit;
        hit.collider = o->getComponent<Collider2D>();
        hit.rigidbody = o->getComponent<Rigidbody2D>();
        hit.normal = {-1, 0};
        player->onControllerCollider(hit);
        player->onControllerCollider(hit);
    }
    frames(2);
    // Two hits of 5 newtons against the normal, for one step, on a body of mass 1.
    EXPECT_GT(engine().find("Tree")->getComponent<Rigidbody2D>()->velocity().x, 0.1f);
    EXPECT_FLOAT_EQ(engine().find("Log")->getComponent<Rigidbody2D>()->velocity().x, 0);
}

TEST_F(Contacts, DeathCountsInTheAttemptAndInTheLifetimeRecord)
{
    FakeKeeper keeper;
    // The guard is declared after the keeper and is therefore destroyed before it, so the keeper
    // outlives the guard that points to it.
    KeeperGuard guard(&keeper);
    loadSwitches("");
    settle();
    player->onDie();
    // The second call finds the player already dead and must leave both the attempt's count and
    // the lifetime record at 1.
    player->onDie();
    EXPECT_EQ(player->iDeathCount, 1);
    EXPECT_EQ(keeper.mProgress.data.iDeathCount, 1);
    EXPECT_GE(keeper.achievementChecks, 1);
}

TEST_F(Contacts, StunLocksTheControlsForItsTime)
{
    loadSwitches("");
    settle();
    player->setPlayerStun(1);
    // A jump asked for during the stun is dropped. The same request works once 1.05 s, a little
    // more than the stun's one second, have passed.
    player->setJump();
    frame();
    EXPECT_NE(player->state(), CPlayer::PlayerBehaviorState::Jump);
    runGameSeconds(1.05);
    player->setJump();
    frame();
    EXPECT_EQ(player->state(), CPlayer::PlayerBehaviorState::Jump);
}

} // namespace
} // namespace gloam::test
