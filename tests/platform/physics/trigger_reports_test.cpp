// Trigger enter/stay/exit between the player's kinematic body and the triggers of a stage.
#include "physics_fixture.h"

#include <functional>

namespace gloam::test {
namespace {

// The player is kinematic on layer 9 and starts left of the switch area at x = 0.
const char* kPlayerAndSwitch = R"([
  {"name": "Player", "layer": 9, "position": [-3, 0, 0], "components": [
    {"type": "Rigidbody2D", "bodyType": "kinematic"},
    {"type": "BoxCollider2D", "size": [0.5, 1]}]},
  {"name": "Switch", "layer": 10, "position": [0, 0, 0], "components": [
    %SWITCH_BODY%
    {"type": "BoxCollider2D", "isTrigger": true, "size": [1, 1]}]}
])";

std::string withSwitchBody(const std::string& body)
{
    std::string s = kPlayerAndSwitch;
    s.replace(s.find("%SWITCH_BODY%"), 13, body);
    return s;
}

struct PhysicsTriggerTest : PhysicsFixture {
    void moveTo(const std::string& name, Vec2 p) { object(name).transform().setPosition(Vec3(p)); }
};

struct SwitchBody {
    const char* what;
    const char* json;
};

class PhysicsTriggerAgainstKinematicPlayer : public PhysicsTriggerTest, public ::testing::WithParamInterface<SwitchBody> {};

TEST_P(PhysicsTriggerAgainstKinematicPlayer, EntersStaysAndExitsOnBothSides)
{
    load(withSwitchBody(GetParam().json));
    ContactLog& player = logOn("Player");
    ContactLog& area = logOn("Switch");
    steps(1);
    EXPECT_EQ(player.take(), Events{});

    moveTo("Player", {0.2f, 0}); // moved by its transform, as the character controller does
    steps(1);
    EXPECT_EQ(player.take(), Events{"enter Switch"});
    EXPECT_EQ(area.take(), Events{"enter Player"});
    steps(2);
    EXPECT_EQ(player.take(), (Events{"stay Switch", "stay Switch"}));
    EXPECT_EQ(area.take(), (Events{"stay Player", "stay Player"}));

    moveTo("Player", {3, 0});
    steps(1);
    EXPECT_EQ(player.take(), Events{"exit Switch"});
    EXPECT_EQ(area.take(), Events{"exit Player"});
    steps(1);
    EXPECT_EQ(area.take(), Events{});
}

INSTANTIATE_TEST_SUITE_P(PhysicsSwitchKinds, PhysicsTriggerAgainstKinematicPlayer,
                         ::testing::Values(SwitchBody{"NoBody", ""},
                                           SwitchBody{"Kinematic", R"({"type": "Rigidbody2D", "bodyType": "kinematic"},)"},
                                           SwitchBody{"StaticBody", R"({"type": "Rigidbody2D", "bodyType": "static"},)"},
                                           SwitchBody{"DynamicFloating",
                                                      R"({"type": "Rigidbody2D", "gravityScale": 0},)"}),
                         [](const auto& info) { return std::string(info.param.what); });

// A crate on the ground and a trigger area over it: the reports for each thing that can happen
// to a body inside, its sleep and waking among them, in order, on the area's side.
const char* kCrateAndArea = R"([
  {"name": "Ground", "position": [0, -0.5, 0], "components": [{"type": "BoxCollider2D", "size": [40, 1]}]},
  {"name": "Area", "position": [0, 0.5, 0], "components": [{"type": "BoxCollider2D", "isTrigger": true, "size": [2, 1]}]},
  {"name": "Crate", "position": [-6, 0.25, 0], "components": [
    {"type": "Rigidbody2D"}, {"type": "BoxCollider2D", "size": [0.5, 0.5]}]}
])";

TEST_F(PhysicsTriggerTest, ABodyThatSleepsOrWakesInsideStaysInsideUntilItLeaves)
{
    load(kCrateAndArea);
    ContactLog& area = logOn("Area");
    Rigidbody2D& crate = component<Rigidbody2D>("Crate");
    struct Phase {
        const char* what;
        std::function<void()> act;
        int steps;
        /// The reports of the phase's last step.
        Events last;
        std::size_t count;
        bool asleep;
    };
    const std::vector<Phase> phases = {
        {"rests outside", [] {}, 60, {}, 0, true},
        {"is put inside", [&] { moveTo("Crate", {0, 0.25f}); }, 1, {"enter Crate"}, 1, false},
        {"stays", [] {}, 3, {"stay Crate"}, 3, false},
        {"falls asleep inside", [] {}, 60, {"stay Crate"}, 60, true},
        {"is woken inside", [&] { crate.setVelocity({0.3f, 0}); }, 5, {"stay Crate"}, 5, false},
        {"sleeps again", [] {}, 60, {"stay Crate"}, 60, true},
        {"leaves", [&] { moveTo("Crate", {6, 0.25f}); }, 1, {"exit Crate"}, 1, false},
        {"rests outside again", [] {}, 60, {}, 0, true},
    };
    for (const Phase& phase : phases) {
        phase.act();
        steps(phase.steps);
        Events got = area.take();
        EXPECT_EQ(got.size(), phase.count) << phase.what;
        Events last = got.empty() ? Events{} : Events{got.back()};
        EXPECT_EQ(last, phase.last) << phase.what;
        for (const std::string& e : got)
            EXPECT_EQ(e, got.front()) << phase.what;
        EXPECT_EQ(crate.isSleeping(), phase.asleep) << phase.what;
    }
}

TEST_F(PhysicsTriggerTest, TwoStaticCollidersNeverReport)
{
    // A floor button resting in the ground must not count the ground as something pressing it.
    load(R"([
      {"name": "Ground", "components": [{"type": "BoxCollider2D", "size": [10, 1]}]},
      {"name": "Button", "position": [0, 0.5, 0], "components": [{"type": "BoxCollider2D", "isTrigger": true, "size": [1, 0.4]}]}
    ])");
    ContactLog& button = logOn("Button");
    steps(3);
    EXPECT_EQ(button.take(), Events{});
}

TEST_F(PhysicsTriggerTest, LayerSwitchStopsAndRestoresTriggerReports)
{
    load(withSwitchBody(""));
    ContactLog& area = logOn("Switch");
    world.ignoreLayerCollision(9, 10);
    EXPECT_TRUE(world.getIgnoreLayerCollision(10, 9));
    moveTo("Player", {0, 0});
    steps(3);
    EXPECT_EQ(area.take(), Events{});

    world.ignoreLayerCollision(10, 9, false);
    steps(1);
    EXPECT_EQ(area.take(), Events{"enter Player"});

    world.ignoreLayerCollision(9, 10);
    steps(1);
    EXPECT_EQ(area.take(), Events{"exit Player"}); // switching a pair off while inside ends the overlap
}

TEST_F(PhysicsTriggerTest, SwitchingTheColliderOffEndsItsOverlapsWithExitReports)
{
    load(withSwitchBody(""));
    ContactLog& player = logOn("Player");
    ContactLog& area = logOn("Switch");
    moveTo("Player", {0, 0});
    steps(1);
    player.take();
    area.take();

    // The player dies inside the area: its collider goes off and nothing may stay inside.
    component<BoxCollider2D>("Player").setEnabled(false);
    steps(2);
    EXPECT_EQ(area.take(), Events{"exit Player"});
    EXPECT_EQ(player.take(), Events{"exit Switch"});

    component<BoxCollider2D>("Player").setEnabled(true);
    steps(1);
    EXPECT_EQ(area.take(), Events{"enter Player"});
}

TEST_F(PhysicsTriggerTest, DeactivatingOrDestroyingTheTriggerObjectSendsExit)
{
    load(withSwitchBody(""));
    ContactLog& player = logOn("Player");
    moveTo("Player", {0, 0});
    steps(1);
    EXPECT_EQ(player.take(), Events{"enter Switch"});

    GameObject& key = object("Switch");
    key.setActive(false); // a picked-up key
    steps(1);
    EXPECT_EQ(player.take(), Events{"exit Switch"});

    key.setActive(true);
    steps(1);
    EXPECT_EQ(player.take(), Events{"enter Switch"});

    te.scene().destroy(key);
    steps(3);
    EXPECT_EQ(player.take(), Events{"exit Switch"});
}

TEST_F(PhysicsTriggerTest, ChildColliderReportsReachItsObjectAndTheBodyObject)
{
    load(R"([
      {"name": "Player", "position": [0, 0, 0], "components": [{"type": "Rigidbody2D", "bodyType": "kinematic"}],
       "children": [{"name": "BaseBody", "position": [0, -0.4, 0], "components": [{"type": "CircleCollider2D", "radius": 0.1}]}]},
      {"name": "Water", "position": [0, -1, 0], "components": [{"type": "BoxCollider2D", "isTrigger": true, "size": [4, 1.4]}]}
    ])");
    ContactLog& player = logOn("Player");
    ContactLog& feet = logOn("BaseBody");
    ContactLog& water = logOn("Water");
    steps(1);
    EXPECT_EQ(player.take(), Events{"enter Water"});
    EXPECT_EQ(feet.take(), Events{"enter Water"});
    EXPECT_EQ(water.take(), Events{"enter BaseBody"});
    EXPECT_EQ(component<CircleCollider2D>("BaseBody").attachedRigidbody(), &component<Rigidbody2D>("Player"));
}

TEST_F(PhysicsTriggerTest, TwoTriggersReportOncePerStepToEachSide)
{
    load(R"([
      {"name": "A", "components": [{"type": "Rigidbody2D", "bodyType": "kinematic"},
                                    {"type": "BoxCollider2D", "isTrigger": true}]},
      {"name": "B", "position": [0.5, 0, 0], "components": [{"type": "BoxCollider2D", "isTrigger": true}]}
    ])");
    ContactLog& a = logOn("A");
    ContactLog& b = logOn("B");
    steps(2);
    EXPECT_EQ(a.take(), (Events{"enter B", "stay B"}));
    EXPECT_EQ(b.take(), (Events{"enter A", "stay A"}));
}

// Switches its own object's collider off when it is told something stays inside.
class OffOnStay : public Component {
public:
    Collider2D* target = nullptr;
    void onTriggerStay2D(Collider2D&) override
    {
        if (target)
            target->setEnabled(false);
    }
};

TEST_F(PhysicsTriggerTest, AReportThatSwitchesAColliderOffDropsItsLaterReportsOfTheStep)
{
    // The player overlaps deep water and a switch; the water's stay report kills the player, whose
    // collider goes off in the middle of the step's reports. The switch must then hear the exit,
    // not a stale stay.
    load(R"([
      {"name": "Player", "components": [{"type": "Rigidbody2D", "bodyType": "kinematic"}, {"type": "BoxCollider2D"}]},
      {"name": "Water", "components": [{"type": "BoxCollider2D", "isTrigger": true, "size": [4, 4]}]},
      {"name": "Switch", "components": [{"type": "BoxCollider2D", "isTrigger": true}]}
    ])");
    ContactLog& water = logOn("Water");
    ContactLog& area = logOn("Switch");
    steps(1);
    EXPECT_EQ(area.take(), Events{"enter Player"});
    water.take();

    object("Water").addComponent<OffOnStay>().target = &component<BoxCollider2D>("Player");
    steps(1);
    EXPECT_EQ(water.take(), (Events{"stay Player", "exit Player"}));
    EXPECT_EQ(area.take(), Events{"exit Player"});
    steps(1);
    EXPECT_EQ(water.take(), Events{});
    EXPECT_EQ(area.take(), Events{});
}

// Switches a collider off when it sees something enter.
class OffOnEnter : public Component {
public:
    Collider2D* target = nullptr;
    void onTriggerEnter2D(Collider2D&) override { target->setEnabled(false); }
};

TEST_F(PhysicsTriggerTest, AnEnterCancelledBeforeItsDeliveryIsNeverEnded)
{
    // The player steps into a killer and a switch in the same step; the killer's enter report,
    // delivered first, switches the player off. The switch was never told of the player, so it
    // hears neither an enter nor an exit.
    load(R"([
      {"name": "Player", "position": [-3, 0, 0], "components": [{"type": "Rigidbody2D", "bodyType": "kinematic"},
                                                                 {"type": "BoxCollider2D", "size": [0.5, 1]}]},
      {"name": "Killer", "position": [0.9, 0, 0], "components": [{"type": "BoxCollider2D", "isTrigger": true, "size": [0.2, 0.2]}]},
      {"name": "Switch", "components": [{"type": "BoxCollider2D", "isTrigger": true}]}
    ])");
    ContactLog& area = logOn("Switch");
    ContactLog& player = logOn("Player");
    object("Killer").addComponent<OffOnEnter>().target = &component<BoxCollider2D>("Player");
    moveTo("Player", {0.6f, 0});
    steps(2);
    EXPECT_EQ(area.take(), Events{});
    EXPECT_EQ(player.take(), (Events{"enter Killer", "exit Killer"}));
}

} // namespace
} // namespace gloam::test
