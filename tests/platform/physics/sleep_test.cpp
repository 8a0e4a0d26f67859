// Bodies at rest fall asleep; whatever the stage moves, switches or changes wakes what it
// touches, trigger areas keep reporting sleepers and queries still find them.
#include "physics_fixture.h"

#include "platform/core/engine.h"

#include <cmath>
#include <functional>

namespace gloam::test {
namespace {

// Moves its object by a constant velocity in every frame tick, as the stage's movers do.
class Mover : public Component {
public:
    // In units per second, because update() scales it by the frame's deltaTime. Tests set it right
    // after addComponent, before the next step.
    Vec3 velocity;
    // Only the transform is moved and no velocity is set on the body, so the physics has to notice
    // the motion from the transform and wake what rests on it.
    void update() override { transform().translate(velocity * engine().time().deltaTime()); }
};

// A 4 x 0.5 platform on layer 3 at the origin, a crate resting on it; %BODY% is the platform's
// body, if any.
const char* kCrateOnPlatform = R"([
  {"name": "Platform", "layer": 3, "components": [%BODY% {"type": "BoxCollider2D", "size": [4, 0.5]}]},
  {"name": "Crate", "position": [0, 0.55, 0], "components": [{"type": "Rigidbody2D"}, {"type": "BoxCollider2D", "size": [0.5, 0.5]}]}
])";

// The trailing comma belongs here: the text is spliced in front of the collider in the components
// array, so an empty body still leaves valid JSON.
const char* kKinematic = R"({"type": "Rigidbody2D", "bodyType": "kinematic"},)";

// Replaces the first %BODY% only. The scene must contain it, since replace() throws
// std::out_of_range when find() returns npos.
std::string withBody(const char* scene, const std::string& body)
{
    std::string s = scene;
    // 6 is the length of "%BODY%"; change both together.
    s.replace(s.find("%BODY%"), 6, body);
    return s;
}

struct PhysicsSleepTest : PhysicsFixture {
    /// Lets the crate settle and fall asleep; returns where it rests.
    Vec2 settle(const std::string& name)
    {
        // 100 steps are two seconds, enough to close the gap the crate starts with: its underside
        // is at 0.55 - 0.25 = 0.3, the platform's top at 0.25.
        steps(100);
        // EXPECT rather than ASSERT, as gtest's fatal checks can't be used in a function that
        // returns a value. The test therefore runs on after a failure here.
        EXPECT_TRUE(component<Rigidbody2D>(name).isSleeping()) << name << " never fell asleep";
        return at(name);
    }
};

enum class Then { Follows, Falls };

struct PlatformChange {
    // Becomes the end of the test's name, so it must be unique in its suite and made of characters
    // gtest accepts there, without spaces.
    const char* what;
    const char* body;
    // Gets the fixture as an argument because the cases are built outside any test and have no
    // scene or world of their own.
    std::function<void(PhysicsSleepTest&)> change;
    Then then;
};

class PhysicsSleepOnAPlatform : public PhysicsSleepTest, public ::testing::WithParamInterface<PlatformChange> {};

TEST_P(PhysicsSleepOnAPlatform, SleepingCrateFollowsOrFallsWhenThePlatformChanges)
{
    const PlatformChange& p = GetParam();
    load(withBody(kCrateOnPlatform, p.body));
    Vec2 rest = settle("Crate");
    // Runs only after settle() has checked for sleep, so it is this change that must wake the
    // crate; nothing here touches the crate itself.
    p.change(*this);
    if (p.then == Then::Follows) {
        steps(100); // two seconds at one unit per second
        // The platform travels 2 units; the missing 0.4 allows for slip while friction brings the
        // crate up to speed.
        EXPECT_GT(at("Crate").x, 1.6f);
        EXPECT_NEAR(at("Crate").y, rest.y, 0.03f);
    } else {
        // Half a second: a free fall at 9.81 covers about 1.2 units and the platform sinking at 3
        // units per second 1.5, both well past the 0.5 asked for.
        steps(25);
        EXPECT_LT(at("Crate").y, rest.y - 0.5f);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Changes, PhysicsSleepOnAPlatform,
    ::testing::Values(
        PlatformChange{"KinematicSlides", kKinematic,
                       [](PhysicsSleepTest& t) { t.object("Platform").addComponent<Mover>().velocity = {1, 0, 0}; },
                       Then::Follows},
        PlatformChange{"KinematicSinks", kKinematic,
                       [](PhysicsSleepTest& t) { t.object("Platform").addComponent<Mover>().velocity = {0, -3, 0}; },
                       Then::Falls},
        PlatformChange{"KinematicJumpsAway", kKinematic,
                       [](PhysicsSleepTest& t) { t.object("Platform").transform().setPosition({0, -3, 0}); }, Then::Falls},
        PlatformChange{"StaticJumpsAway", "",
                       [](PhysicsSleepTest& t) { t.object("Platform").transform().setPosition({5, 0, 0}); }, Then::Falls},
        PlatformChange{"StaticSwitchedOff", "", [](PhysicsSleepTest& t) { t.object("Platform").setActive(false); },
                       Then::Falls},
        PlatformChange{"KinematicSwitchedOff", kKinematic,
                       [](PhysicsSleepTest& t) { t.object("Platform").setActive(false); }, Then::Falls},
        PlatformChange{"StaticColliderShiftedAway", "",
                       [](PhysicsSleepTest& t) { t.component<BoxCollider2D>("Platform").setOffset({5, 0}); }, Then::Falls},
        PlatformChange{"StaticBecomesATrigger", "",
                       [](PhysicsSleepTest& t) { t.component<BoxCollider2D>("Platform").setIsTrigger(true); }, Then::Falls},
        PlatformChange{"LayersStopColliding", "", [](PhysicsSleepTest& t) { t.world.ignoreLayerCollision(3, 0); },
                       Then::Falls},
        PlatformChange{"PlatformLayerChanged", "",
                       [](PhysicsSleepTest& t) {
                           // The crate names no layer and counts as layer 0. This call alone
                           // changes nothing for it, as the platform is still on layer 3; the
                           // switch to layer 5 below has to do the waking.
                           t.world.ignoreLayerCollision(5, 0);
                           t.object("Platform").setLayer(5);
                       },
                       Then::Falls}),
    [](const auto& info) { return std::string(info.param.what); });

struct BodyChange {
    const char* what;
    std::function<void(PhysicsSleepTest&)> change;
};

class PhysicsSleepWakes : public PhysicsSleepTest, public ::testing::WithParamInterface<BodyChange> {};

TEST_P(PhysicsSleepWakes, SettingsTheGameChangesWakeTheBody)
{
    load(withBody(kCrateOnPlatform, ""));
    Vec2 rest = settle("Crate");
    float turn = component<Rigidbody2D>("Crate").rotation();
    GetParam().change(*this);
    steps(1);
    EXPECT_FALSE(component<Rigidbody2D>("Crate").isSleeping());
    // Five steps in all, a tenth of a second. The slowest start, reversed gravity, still gives
    // about 0.5 * 9.81 * 0.01 = 0.05 units, above the 0.01 limit.
    steps(4);
    Vec2 moved = at("Crate") - rest;
    EXPECT_TRUE(moved.length() > 0.01f || std::fabs(component<Rigidbody2D>("Crate").rotation() - turn) > 1)
        << "still at " << at("Crate").x << ", " << at("Crate").y;
}

INSTANTIATE_TEST_SUITE_P(
    Settings, PhysicsSleepWakes,
    ::testing::Values(
        BodyChange{"Velocity", [](PhysicsSleepTest& t) { t.component<Rigidbody2D>("Crate").setVelocity({2, 0}); }},
        BodyChange{"GravityScale", [](PhysicsSleepTest& t) { t.component<Rigidbody2D>("Crate").setGravityScale(-1); }},
        BodyChange{"WorldGravity", [](PhysicsSleepTest& t) { t.world.setGravity({0, 9.81f}); }},
        BodyChange{"Force", [](PhysicsSleepTest& t) { t.component<Rigidbody2D>("Crate").addForce({0, 40}); }},
        BodyChange{"MovedByCode", [](PhysicsSleepTest& t) { t.object("Crate").transform().translate({0, 1, 0}); }},
        BodyChange{"KinematicWithAVelocity",
                   [](PhysicsSleepTest& t) {
                       auto& crate = t.component<Rigidbody2D>("Crate");
                       crate.setBodyType(BodyType::Kinematic);
                       // One unit per second gives 0.1 units in the five steps, ten times the
                       // limit.
                       crate.setVelocity({1, 0});
                   }}),
    [](const auto& info) { return std::string(info.param.what); });

struct ButtonKind {
    const char* what;
    bool trigger;
};

class PhysicsSleepOnAButton : public PhysicsSleepTest, public ::testing::WithParamInterface<ButtonKind> {};

TEST_P(PhysicsSleepOnAButton, SleepingCrateStillHoldsAFloorButtonDown)
{
    bool trigger = GetParam().trigger;
    // The floor's top is at 0 and the button fills 0 to 0.2. As a trigger it lets the crate
    // through to rest on the floor at about 0.25, still overlapping; as a solid it carries the
    // crate at about 0.45.
    load(std::string(R"([
      {"name": "Floor", "position": [0, -0.5, 0], "components": [{"type": "BoxCollider2D", "size": [10, 1]}]},
      {"name": "Button", "position": [0, 0.1, 0], "components": [{"type": "BoxCollider2D", "size": [1, 0.2], "isTrigger": )") +
         (trigger ? "true" : "false") + R"(}]},
      {"name": "Crate", "position": [0, 1.5, 0], "components": [{"type": "Rigidbody2D"}, {"type": "BoxCollider2D", "size": [0.5, 0.5]}]}
    ])");
    // Attached before the crate lands, or the first report would be missed.
    ContactLog& button = logOn("Button");
    Vec2 rest = settle("Crate");
    Events pressed = button.take();
    // Fatal, because front() on an empty list is undefined.
    ASSERT_FALSE(pressed.empty());
    // Only the first report is compared: for the trigger, stay reports follow, and their number
    // depends on when the crate landed.
    EXPECT_EQ(pressed.front(), trigger ? "enter Crate" : "hit Crate");

    steps(10);
    Events events = button.take();
    if (trigger)
        EXPECT_EQ(events, Events(10, "stay Crate"));
    else
        EXPECT_EQ(events, Events{});
    // Ten stay reports must not have woken the crate.
    EXPECT_TRUE(component<Rigidbody2D>("Crate").isSleeping());

    // Queries find the sleeper where it lies.
    Collider2D* crate = &component<BoxCollider2D>("Crate");
    EXPECT_EQ(world.overlapBox(rest, {0.1f, 0.1f}, 0), crate);
    // Starts 2 above the crate's centre and meets its top after about 1.75, before it can reach
    // the button or the floor.
    EXPECT_EQ(world.raycast(rest + Vec2{0, 2}, {0, -1}, 3).collider, crate);
}

INSTANTIATE_TEST_SUITE_P(Buttons, PhysicsSleepOnAButton,
                         ::testing::Values(ButtonKind{"TriggerArea", true}, ButtonKind{"SolidPlate", false}),
                         [](const auto& info) { return std::string(info.param.what); });

TEST_F(PhysicsSleepTest, SleepingStackTopplesWhenThePlayerPushesIt)
{
    // The player's body is kinematic and moved by its transform; it walks into the top crate.
    load(R"([
      {"name": "Floor", "position": [0, -0.5, 0], "components": [{"type": "BoxCollider2D", "size": [20, 1]}]},
      {"name": "Low", "position": [0, 0.25, 0], "components": [{"type": "Rigidbody2D"}, {"type": "BoxCollider2D", "size": [0.5, 0.5]}]},
      {"name": "Mid", "position": [0, 0.75, 0], "components": [{"type": "Rigidbody2D"}, {"type": "BoxCollider2D", "size": [0.5, 0.5]}]},
      {"name": "Top", "position": [0, 1.25, 0], "components": [{"type": "Rigidbody2D"}, {"type": "BoxCollider2D", "size": [0.5, 0.5]}]},
      {"name": "Player", "layer": 9, "position": [-2, 1.3, 0], "components": [
        {"type": "Rigidbody2D", "bodyType": "kinematic"}, {"type": "BoxCollider2D", "size": [0.4, 0.3]}]}
    ])");
    steps(100);
    for (const char* name : {"Low", "Mid", "Top"})
        EXPECT_TRUE(component<Rigidbody2D>(name).isSleeping()) << name;
    Vec2 low = at("Low");

    // The player spans 1.15 to 1.45 in height, so it clears Mid, whose top is at 1.0, and hits
    // only Top. The gap of 1.55 takes about 39 of the 75 steps; the rest push Top off.
    object("Player").addComponent<Mover>().velocity = {2, 0, 0};
    steps(75);
    EXPECT_LT(at("Top").y, 0.8f); // pushed off, lying on the floor or on the lower crates
    EXPECT_GT(at("Top").x, 0.5f);
    // Low must stay put: waking the stack may not drag its base along.
    EXPECT_NEAR(at("Low").x, low.x, 0.1f);
}

} // namespace
} // namespace gloam::test
