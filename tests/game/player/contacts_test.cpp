// The player's contacts: killers by their body, pressers only on the ground, the key, drowning
// by the head line, carriers, and what a death lets go of and counts.
#include "game/stage/object_init.h"
#include "platform/physics/rigidbody2d.h"
#include "../objects/switch_fixture.h"

namespace gloam::test {
namespace {

class Contacts : public SwitchTest {
protected:
    void settle() { frames(10); }
    Collider2D& playerBox() { return *player->gameObject().getComponent<BoxCollider2D>(); }
};

struct KillerRow {
    const char* name;
    const char* body;
    bool kills;
};
// What kills is decided by the body type on the killer object: having none or a dynamic one is
// deadly, while a kinematic or static one makes the same template harmless.
class KillerBody : public SwitchTableTest<KillerRow> {};

TEST_P(KillerBody, KillsWithoutABodyOrWithADynamicOne)
{
    const KillerRow& row = GetParam();
    // When row.body holds no characters, the components entry is left out and the template stays
    // as it is. Gravity is switched off so that a dynamic killer does not fall away before it is
    // moved onto the player.
    std::string components = *row.body ? std::string(R"(, "components": [{"type": "Rigidbody2D", "gravityScale": 0, "bodyType": ")") +
                                             row.body + R"("}])"
                                       : "";
    // The fragment is placed in front of other objects in a JSON list, so it has to end with a
    // comma. The killer starts 2 units away to show that the player is alive before the contact.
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

// The death is decided at the moment the overlap begins. Someone who enters in the air and then
// lands while still inside stays alive, because the stay handler does not kill even on the ground.
// Only a new enter while grounded does.
TEST_F(Contacts, PresserKillsOnlyWhenItsOverlapBeginsOnTheGround)
{
    loadSwitches(R"({"template": "presser", "name": "Presser", "position": [6, 0, 0]},)");
    Collider2D& head = *Etc::getChildGameObject(engine().find("Presser"), "Head")->getComponent<Collider2D>();
    settle();
    // In the air: no death, and staying inside later does not kill either.
    player->transform().setPosition({0, 1, 0});
    frame();
    // The handlers are called directly, so the test chooses the order of enter and stay and does
    // not depend on the presser's own movement.
    player->onTriggerEnterEvent(head);
    player->onTriggerStayEvent(head);
    EXPECT_FALSE(player->isDie());
    // Gives the player time to fall from y = 1, and the check after it makes sure that the next
    // two calls really happen on the ground.
    frames(60);
    ASSERT_TRUE(player->gameObject().getComponent<CharacterController2D>()->isGrounded());
    player->onTriggerStayEvent(head);
    EXPECT_FALSE(player->isDie());
    player->onTriggerEnterEvent(head);
    EXPECT_TRUE(player->isDie());
}

TEST_F(Contacts, KeyIsTakenAndARespawnThatResetsItTakesItBack)
{
    loadSwitches(R"({"template": "key", "name": "Key", "position": [0, 0.2, 0]},)");
    GameObject* key = engine().find("Key");
    ASSERT_NE(key, nullptr);
    frames(3);
    EXPECT_TRUE(player->hasKey);
    EXPECT_FALSE(key->activeSelf());
    // Resetting the key object does two things that have to go together: it becomes active again
    // in the scene, and the player loses hasKey. Otherwise the player could hold a key that also
    // lies in the stage.
    game->ObjectTypeCheckInit(key);
    EXPECT_TRUE(key->activeSelf());
    EXPECT_FALSE(player->hasKey);
}

// Positive offsets put the surface below the player's top edge, negative ones above it. The head
// line is 0.025 × 0.5 = 0.0125 below that edge, so 0.011 still drowns and 0.014 does not.
struct WaterRow {
    const char* name;
    /// Water top relative to the player's top edge.
    float topBelowPlayerTop;
    bool drowns;
};
class HeadLine : public SwitchTableTest<WaterRow> {};

TEST_P(HeadLine, DrownsWhenTheSurfaceIsAboveTheHeadLine)
{
    const WaterRow& row = GetParam();
    loadSwitches(R"({"template": "water-volume", "name": "Water", "position": [6, 0, 0]},)");
    frames(10);
    auto& box = *player->gameObject().getComponent<BoxCollider2D>();
    // Read after the player has settled, because the water is placed relative to this height.
    float top = box.bounds().max().y;
    auto& water = *engine().find("Water")->getComponent<BoxCollider2D>();
    // The water box is 0.8 high: its centre stands 0.4 below its top.
    engine().find("Water")->transform().setPosition({0, top - row.topBelowPlayerTop - 0.4f, 0});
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
    // A normal pointing sideways means that the player touches the raft's side. It is turned
    // against the raft's 10° tilt, which reads as 350 because angles are given from 0 to 360, but
    // it does not become the raft's child.
    hit.normal = {1, 0};
    player->onControllerCollider(hit);
    EXPECT_NE(player->gameObject().parent(), raft);
    EXPECT_NEAR(player->transform().localEulerAngles().z, 350, 1e-3);

    hit.normal = {0, 1};
    player->onControllerCollider(hit);
    EXPECT_EQ(player->gameObject().parent(), raft);

    // Dying on it leaves the player where it died while the carrier moves on.
    player->onDie();
    // Unparenting is what leaves the body behind. As a child of the raft it would be carried along
    // when the raft jumps to x = 5.
    EXPECT_EQ(player->gameObject().parent(), nullptr);
    Vec3 at = player->transform().position();
    raft->transform().setPosition({5, 0, 0});
    frames(3);
    EXPECT_NEAR(player->transform().position().x, at.x, 1e-4);
}

// Both objects get the same two hits, so the tag alone decides whether the player pushes.
TEST_F(Contacts, TreesArePushedOnEveryHitFloatingObjectsNever)
{
    loadSwitches(R"({"name": "Tree", "tag": "TREE", "position": [3, 1, 0],
                     "components": [{"type": "Rigidbody2D", "gravityScale": 0}, {"type": "BoxCollider2D", "size": [0.2, 1]}]},
                    {"name": "Log", "tag": "WOOD_WATER_OBJECT", "position": [-3, 1, 0],
                     "components": [{"type": "Rigidbody2D", "gravityScale": 0}, {"type": "BoxCollider2D", "size": [0.6, 0.2]}]},)");
    settle();
    for (const char* name : {"Tree", "Log"}) {
        GameObject* o = engine().find(name);
        RaycastHit2D hit;
        hit.collider = o->getComponent<Collider2D>();
        hit.rigidbody = o->getComponent<Rigidbody2D>();
        // The normal points left, towards the player, so a push against it drives the tree to the
        // right and its x velocity becomes positive.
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
    // Declared before the guard, so it is destroyed after it and outlives the guard's use of it.
    // Both are in place before the scene loads.
    FakeKeeper keeper;
    KeeperGuard guard(&keeper);
    loadSwitches("");
    settle();
    player->onDie();
    // A second death while already dead must add nothing, neither to the player's own count nor to
    // the lifetime record in the keeper.
    player->onDie();
    EXPECT_EQ(player->iDeathCount, 1);
    EXPECT_EQ(keeper.mProgress.data.iDeathCount, 1);
    EXPECT_GE(keeper.achievementChecks, 1);
}

TEST_F(Contacts, StunLocksTheControlsForItsTime)
{
    loadSwitches("");
    settle();
    // The stun lasts one second of game time. The jump asked for in the next frame is refused, and
    // after 1.05 seconds, a little past the end, the same request goes through.
    player->setPlayerStun(1);
    player->setJump();
    frame();
    EXPECT_NE(player->state(), CPlayer::PlayerBehaviorState::Jump);
    runGameSeconds(1.05);
    player->setJump();
    frame();
    EXPECT_EQ(player->state(), CPlayer::PlayerBehaviorState::Jump);
}

// The rows differ in what the crate rests on, the direction of the hit and whether the player is
// alive. Together they settle who the player's parent is afterwards.
struct UnderfootRow {
    const char* name;
    /// Tag of the box's parent; none: the box stands free at the scene root.
    const char* carrierTag;
    Vec2 normal;
    bool dead;
    /// Where the player ends up: on "carrier", at the scene root ("none"), or still on "raft".
    const char* parent;
};

void PrintTo(const UnderfootRow& r, std::ostream* os) { *os << r.name; }

class BoxUnderfoot : public SwitchTableTest<UnderfootRow> {};

// Standing on a box makes the player a child of the box's parent, not of the box, provided that
// parent is a carrier. A box on an untagged parent changes nothing, while a free box at the scene
// root releases the player from the carrier it came on.
TEST_P(BoxUnderfoot, RidesWhatTheBoxRidesAndAFreeBoxTakesThePlayerOffItsCarrier)
{
    const UnderfootRow& row = GetParam();
    // The player stands on a raft twice its size until it hits the box; the box rides "Carrier".
    std::string box = R"({"template": "box", "name": "Crate", "position": [0, 0.3, 0],
                          "components": [{"type": "Rigidbody2D", "bodyType": "kinematic"}]})";
    // With a carrier tag the crate is nested in Carrier's children, and otherwise it follows as an
    // object of its own. Carrier itself exists in each row, so the lookups below find it either
    // way.
    loadSwitches(R"({"name": "Raft", "tag": "TRANSPORT", "position": [0, -2, 0], "scale": [2, 2, 1]},
                    {"name": "Carrier", "tag": ")" + std::string(row.carrierTag ? row.carrierTag : "Untagged") +
                 R"(", "position": [3, 0, 0], "children": [)" + (row.carrierTag ? box : "") + "]}," +
                 (row.carrierTag ? "" : box + ","));
    frames(5);
    GameObject* raft = engine().find("Raft");
    GameObject* carrier = engine().find("Carrier");
    GameObject* crate = engine().find("Crate");
    // Parenting keeps the size in the world: a scale of 0.25 under a raft scaled by 2 becomes a
    // local 0.125.
    player->gameObject().setParent(raft);
    ASSERT_NEAR(player->transform().localScale().x, 0.125f, 1e-6);
    // The raft swells as the player rides it: the player with it.
    raft->transform().setLocalScale({3, 3, 1});
    // Death already takes the player off the raft. The hit that follows must not attach it to the
    // carrier, which is why this row ends at the scene root.
    if (row.dead)
        player->onDie();
    RaycastHit2D hit;
    hit.collider = crate->getComponent<Collider2D>();
    hit.rigidbody = crate->getComponent<Rigidbody2D>();
    hit.normal = row.normal;
    player->onControllerCollider(hit);

    GameObject* expected = std::string(row.parent) == "carrier" ? carrier : std::string(row.parent) == "raft" ? raft : nullptr;
    EXPECT_EQ(player->gameObject().parent(), expected);
    // With the raft grown to 3 the player's world scale is 0.125 × 3 = 0.375. Letting go must
    // restore its own 0.25 and not keep the swollen size.
    if (!expected) {
        EXPECT_NEAR(player->transform().localScale().x, 0.25f, 1e-6) << "the player's own scale again";
    }
    if (expected == carrier) {
        // Carried: the platform moves and the player with it.
        Vec3 before = player->transform().position();
        carrier->transform().setPosition(carrier->transform().position() + Vec3(1, 0.5f, 0));
        EXPECT_NEAR(player->transform().position().x, before.x + 1, 1e-4);
        EXPECT_NEAR(player->transform().position().y, before.y + 0.5f, 1e-4);
    }
}

// Standing on it means a hit normal whose y is above 0.5.
INSTANTIATE_TEST_SUITE_P(
    Boxes, BoxUnderfoot,
    ::testing::Values(UnderfootRow{"onABoxOnAPlatform", "TRANSPORT", {0, 1}, false, "carrier"},
                      UnderfootRow{"onABoxInALift", "ELEVATOR", {0, 1}, false, "carrier"},
                      UnderfootRow{"onABoxOnACar", "CAR", {0, 1}, false, "carrier"},
                      UnderfootRow{"onTheSlantOfABoxOnAPlatform", "TRANSPORT", {0.86f, 0.51f}, false, "carrier"},
                      UnderfootRow{"atTheEdgeOfStanding", "TRANSPORT", {0.866f, 0.5f}, false, "raft"},
                      UnderfootRow{"besideABoxOnAPlatform", "TRANSPORT", {1, 0}, false, "raft"},
                      UnderfootRow{"onABoxOnAShelf", "Untagged", {0, 1}, false, "raft"},
                      UnderfootRow{"onAFreeBox", nullptr, {0, 1}, false, "none"},
                      UnderfootRow{"deadOnABoxOnAPlatform", "TRANSPORT", {0, 1}, true, "none"}),
    [](const auto& info) { return std::string(info.param.name); });

struct StepOffRow {
    const char* tag;
    bool letsGo;
};

void PrintTo(const StepOffRow& r, std::ostream* os) { *os << r.tag; }

class SteppingOff : public SwitchTableTest<StepOffRow> {};

// The player is a child of Raft, but the exit is reported for Thing. The release therefore depends
// on the tag of what was left and not on whether it is the current parent.
TEST_P(SteppingOff, ACarrierOrBoxLeftBehindUnparentsThePlayerAndSetsItUpright)
{
    const StepOffRow& row = GetParam();
    loadSwitches(R"({"name": "Raft", "tag": "TRANSPORT", "position": [0, -2, 0], "rotation": [0, 0, 10], "scale": [2, 2, 1]},
                    {"name": "Thing", "tag": ")" + std::string(row.tag) + R"(", "position": [4, 0, 0],
                     "components": [{"type": "BoxCollider2D", "size": [0.4, 0.4]}]},)");
    frames(5);
    GameObject* raft = engine().find("Raft");
    player->gameObject().setParent(raft);
    // As riding a tilted carrier leaves it: turned against the carrier's tilt.
    player->transform().setLocalEulerAngles({0, 0, -10});
    player->onTriggerExitEvent(*engine().find("Thing")->getComponent<Collider2D>());
    // Letting go undoes everything riding has changed: the parent, the scale, which returns from
    // 0.125 under the raft to 0.25, and the tilt.
    if (row.letsGo) {
        EXPECT_EQ(player->gameObject().parent(), nullptr);
        EXPECT_NEAR(player->transform().localScale().x, 0.25f, 1e-6);
        EXPECT_NEAR(player->transform().localScale().y, 0.25f, 1e-6);
        Vec3 e = player->transform().localEulerAngles();
        EXPECT_NEAR(e.x, 0, 1e-4);
        EXPECT_NEAR(e.y, 0, 1e-4);
        EXPECT_NEAR(e.z, 0, 1e-4) << "upright again";
    } else {
        // For the other tags nothing may change, so the player keeps both its parent and its
        // counter tilt of -10, read as 350.
        EXPECT_EQ(player->gameObject().parent(), raft);
        EXPECT_NEAR(player->transform().localEulerAngles().z, 350, 1e-3);
    }
}

// WATER_OBJECT lets go and WOOD_WATER_OBJECT does not, although one tag contains the other, so the
// whole tag has to match.
INSTANTIATE_TEST_SUITE_P(Tags, SteppingOff,
                         ::testing::Values(StepOffRow{"TRANSPORT", true}, StepOffRow{"ELEVATOR", true},
                                           StepOffRow{"CAR", true}, StepOffRow{"WATER_OBJECT", true},
                                           StepOffRow{"BOX", true}, StepOffRow{"WOOD_WATER_OBJECT", false},
                                           StepOffRow{"TREE", false}, StepOffRow{"Untagged", false}),
                         [](const auto& info) { return std::string(info.param.tag); });

struct BridgeRow {
    const char* name;
    float mass;
    Vec2 normal;
    /// The plank's velocity afterwards; it starts at (0.2, 0.3).
    Vec2 velocity;
};

void PrintTo(const BridgeRow& r, std::ostream* os) { *os << r.name; }

class BridgePress : public SwitchTableTest<BridgeRow> {};

// The press replaces the plank's velocity instead of adding to it: the sideways 0.2 is wiped out
// and the vertical 0.3 becomes -0.5 × mass, for example -1.5 at mass 3. A heavier plank therefore
// goes down faster.
TEST_P(BridgePress, StandingOnAPlankPressesItDownAtHalfItsMass)
{
    const BridgeRow& row = GetParam();
    loadSwitches(R"({"name": "Plank", "tag": "BRIDGE", "position": [4, 1, 0],
                     "components": [{"type": "Rigidbody2D", "gravityScale": 0, "mass": )" + num(row.mass) + R"(},
                                    {"type": "BoxCollider2D", "size": [0.5, 0.1]}]},)");
    frames(2);
    auto* plank = engine().find("Plank")->getComponent<Rigidbody2D>();
    ASSERT_NEAR(plank->mass(), row.mass, 1e-4);
    // Starting from a velocity other than zero on both axes tells a plank that was left alone from
    // one whose velocity was overwritten.
    plank->setVelocity({0.2f, 0.3f});
    RaycastHit2D hit;
    hit.collider = engine().find("Plank")->getComponent<Collider2D>();
    hit.rigidbody = plank;
    // The slanted row has a normal with y = 0.3, too flat to count as standing on a box, yet it
    // presses the plank. A level or downward normal leaves it alone.
    hit.normal = row.normal;
    player->onControllerCollider(hit);
    EXPECT_NEAR(plank->velocity().x, row.velocity.x, 1e-5);
    EXPECT_NEAR(plank->velocity().y, row.velocity.y, 1e-5);
}

// Pressed whenever the hit normal points up at all: velocity (0, -0.5 × mass).
INSTANTIATE_TEST_SUITE_P(Planks, BridgePress,
                         ::testing::Values(BridgeRow{"fromAbove", 1, {0, 1}, {0, -0.5f}},
                                           BridgeRow{"aHeavyPlank", 3, {0, 1}, {0, -1.5f}},
                                           BridgeRow{"aSlantedTop", 2, {0.95f, 0.3f}, {0, -1}},
                                           BridgeRow{"fromTheSide", 2, {1, 0}, {0.2f, 0.3f}},
                                           BridgeRow{"fromBelow", 2, {0, -1}, {0.2f, 0.3f}}),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace gloam::test
