// Switches: the delay rule, the floor button's count, the trigger area's tags and once-only
// runs, the camera look, the battery in water, the button box and the gear stick, and the
// player's touch of overlapping switch areas.
#include "game/objects/battery.h"
#include "game/objects/button_box.h"
#include "game/objects/child_weight_checker.h"
#include "game/objects/gear_stick.h"
#include "game/objects/trigger_area.h"
#include "game/objects/trigger_button.h"
#include "game/view/smooth_follow.h"
#include "platform/anim/animation.h"
#include "switch_fixture.h"

namespace gloam::test {
namespace {

/// A trigger area at x with its lists on the probe and these extra fields.
std::string area(const char* name, float x, const std::string& fields = "")
{
    // The result ends with a comma because loadSwitches splices it into a list of objects. The
    // extra fields land straight after the probe's lists inside the component, so a non-empty
    // string has to open with its own comma.
    return R"({"template": "trigger-area", "name": ")" + std::string(name) + R"(", "position": )" + vec(x, 0) +
           R"(, "components": [{"type": "CTriggerArea", )" + probeLists() + fields + "}]},";
}

/// A free crate standing at x, tagged tag.
std::string crate(const char* name, float x, const char* tag = "BOX")
{
    // Same trailing-comma rule as area(). The tests that report contacts by hand stand their
    // crates at negative x, well away from a switch at 4 or 5, so the physics adds no entries of
    // its own to the counts.
    return R"({"template": "box", "name": ")" + std::string(name) + R"(", "tag": ")" + tag + R"(", "position": )" +
           vec(x, 0) + "},";
}

class Switches : public SwitchTest {};

// One delay in seconds of game time, and whether the list is expected to run inside the trigger
// call itself.
struct DelayRow {
    float delay;
    bool atOnce;
};
class DelayRule : public SwitchTableTest<DelayRow> {};

TEST_P(DelayRule, UpToATenthRunsAtOnceLongerWaitsInGameTime)
{
    DelayRow row = GetParam();
    // The tag has to be listed for the crate to count at all: an area with an empty tag list runs
    // nothing, as the TriggerAreaTags table shows.
    loadSwitches(area("Area", 5, R"(, "TriggerObjectTags": ["BOX"], "fTriggerOnDelay": )" + num(row.delay)) +
                 crate("Crate", -5));
    component<CTriggerArea>("Area").onTriggerEnter2D(collider("Crate"));
    // No frame has run since the entry, so a count of 1 here means the list ran synchronously
    // within onTriggerEnter2D.
    EXPECT_EQ(probe->ons, row.atOnce ? 1 : 0);
    if (!row.atOnce) {
        // The two waits bracket the due moment. With a delay of 1.5 the probe is still at 0 after
        // 1.45 s and at 1 after about 1.55 s. runGameSeconds stops on the first frame at or past
        // its mark, so the 0.05 s margins have to stay longer than a frame.
        runGameSeconds(row.delay - 0.05);
        EXPECT_EQ(probe->ons, 0);
        runGameSeconds(0.1);
        EXPECT_EQ(probe->ons, 1);
    }
}

// 0.1 and 0.11 sit on either side of the limit: exactly 0.1 still runs at once, and anything above
// it goes through the wait.
INSTANTIATE_TEST_SUITE_P(Delays, DelayRule,
                         ::testing::Values(DelayRow{0, true}, DelayRow{0.1f, true}, DelayRow{0.11f, false},
                                           DelayRow{1.5f, false}));

TEST_F(Switches, DelayedRunWaitsWhileTheGameIsFrozen)
{
    loadSwitches(area("Area", 5, R"(, "TriggerObjectTags": ["BOX"], "fTriggerOnDelay": 0.5)") + crate("Crate", -5));
    component<CTriggerArea>("Area").onTriggerEnter2D(collider("Crate"));
    // The freeze comes before any frame has run, so the full 0.5 s is still owed. The wait uses
    // frames() because runGameSeconds() counts on the game clock, which a scale of 0 holds still.
    engine().time().setTimeScale(0);
    frames(60);
    EXPECT_EQ(probe->ons, 0);
    engine().time().setTimeScale(1);
    // The whole delay plus a 0.05 s margin. The 60 frozen frames must not have been credited
    // against it.
    runGameSeconds(0.55);
    EXPECT_EQ(probe->ons, 1);
}

TEST_F(Switches, FloorButtonHeldByTwoBoxesComesUpWhenTheLastLeaves)
{
    // Both crates stand far from the button at x 4, so its count follows just the entries and
    // exits reported below.
    loadSwitches(R"({"template": "floor-button", "name": "Button", "position": [4, 0, 0],
                     "components": [{"type": "CTriggerButton", )" + probeLists() + "}]}," +
                 crate("A", -4) + crate("B", -6));
    auto& button = component<CTriggerButton>("Button");
    GameObject* top = button.button1;
    ASSERT_NE(top, nullptr);
    // The top's local height shows the state: 0.15 when raised, 0 when pressed.
    EXPECT_FLOAT_EQ(top->transform().localPosition().y, 0.15f);

    button.onTriggerEnter2D(collider("A"));
    button.onTriggerEnter2D(collider("B"));
    // The on list runs for each entry, including the second one onto a button that is already
    // down. The off list differs: it waits for the count to return to 0. Here the count goes 1, 2,
    // 1, 0, giving two ons and a single off.
    EXPECT_EQ(probe->ons, 2);
    EXPECT_FLOAT_EQ(top->transform().localPosition().y, 0);

    button.onTriggerExit2D(collider("A"));
    EXPECT_EQ(probe->offs, 0);
    // One crate is still counted, so the top must stay down and the off list must stay silent.
    EXPECT_FLOAT_EQ(top->transform().localPosition().y, 0);

    button.onTriggerExit2D(collider("B"));
    EXPECT_EQ(probe->offs, 1);
    EXPECT_EQ(button.count(), 0);
    EXPECT_FLOAT_EQ(top->transform().localPosition().y, 0.15f);
}

TEST_F(Switches, FloorButtonWorksWhereBoxesReallyRest)
{
    // Two crates dropped onto the button through the physics, the second on the first.
    loadSwitches(R"({"template": "floor-button", "name": "Button", "position": [4, 0, 0],
                     "components": [{"type": "CTriggerButton", )" + probeLists() + R"(}]},
                    {"template": "box", "name": "A", "position": [4, 0.3, 0]},)");
    // Gives the crate time to fall from 0.3 and settle. Unlike the tests that call the trigger
    // methods themselves, this one depends on the physics reporting the contact.
    frames(30);
    EXPECT_EQ(probe->ons, 1);
    EXPECT_EQ(component<CTriggerButton>("Button").count(), 1);
    // Moving the transform calls no exit by hand. The physics has to notice that the overlap ended
    // and report it within the next five frames.
    engine().find("A")->transform().setPosition({8, 0, 0});
    frames(5);
    EXPECT_EQ(probe->offs, 1);
}

TEST_F(Switches, ThePlayerPressesAndWeighsAsOneThing)
{
    // Its box, its round base and its light collider all reach the button and the scale.
    loadStage(R"({"Player": {"position": [4, 0, -0.2]}})", R"(
        {"name": "Probe", "components": [{"type": "SwitchProbe"}]},
        {"template": "floor-button", "name": "Button", "position": [4, 0, 0],
         "components": [{"type": "CTriggerButton", )" + probeLists() + R"(}]},
        {"name": "Scale", "layer": 2, "position": [4, 0.5, 0],
         "components": [{"type": "BoxCollider2D", "isTrigger": true, "size": [1, 1]}, {"type": "CChildWeightChecker"}]},)");
    // loadStage is called directly here because the player's start position must be overridden,
    // which loadSwitches does not offer. That also means the probe pointer has to be set by hand
    // before it is read.
    probe = engine().find("Probe")->getComponent<SwitchProbe>();
    auto& scale = component<CChildWeightChecker>("Scale");
    frames(10);
    // Several of the player's colliders enter, yet the list runs once and the count is 1, so
    // entries are counted per object and not per collider.
    EXPECT_EQ(probe->ons, 1);
    EXPECT_EQ(component<CTriggerButton>("Button").count(), 1);
    EXPECT_FLOAT_EQ(scale.fChildWeight, 1);
    // A single long frame that holds two steps. The weight must still read 1, so a second step
    // within one frame may not add the player again.
    frames(1, 0.04); // two physics steps
    EXPECT_FLOAT_EQ(scale.fChildWeight, 1);

    // Takes all of the player's colliders off at once. The off list must run a single time, and
    // the count must land on 0 with no collider left over.
    player->transform().setPosition({-4, 0, -0.2f});
    frames(5);
    EXPECT_EQ(probe->offs, 1);
    EXPECT_EQ(component<CTriggerButton>("Button").count(), 0);
}

TEST_F(Switches, FloorButtonLooksOnceUntilItsInit)
{
    loadSwitches(R"({"template": "floor-button", "name": "Button", "position": [4, 0, 0],
                     "components": [{"type": "CTriggerButton", "ShowCameraTarget": "/Sight",
                                     "useOnlyOnceCameraShow": true}]},)" +
                 crate("A", -4));
    auto& button = component<CTriggerButton>("Button");
    auto* follow = engine().find("Camera")->getComponent<SmoothFollow>();
    frames(2);

    button.onTriggerEnter2D(collider("A"));
    EXPECT_TRUE(button.usedCamera());
    EXPECT_TRUE(follow->isChangingTarget());
    // Long enough for the look to finish. The assertion after it matters because the next check,
    // that no new look starts, proves something only if the camera is idle beforehand.
    runGameSeconds(3);
    ASSERT_FALSE(follow->isChangingTarget());

    // The exit brings the count back to 0 and the entry is a fresh first press, so what holds the
    // camera back is the mark of the used look and not the count.
    button.onTriggerExit2D(collider("A"));
    button.onTriggerEnter2D(collider("A"));
    EXPECT_FALSE(follow->isChangingTarget());

    // init() clears the mark although the crate is still counted, and the next press may look
    // again.
    button.init();
    EXPECT_FALSE(button.usedCamera());
    button.onTriggerExit2D(collider("A"));
    button.onTriggerEnter2D(collider("A"));
    EXPECT_TRUE(follow->isChangingTarget());
}

TEST_F(Switches, FloorButtonInitStopsItsDelayedRun)
{
    loadSwitches(R"({"template": "floor-button", "name": "Button", "position": [4, 0, 0],
                     "components": [{"type": "CTriggerButton", "fTriggerOnDelay": 0.5, )" + probeLists() + "}]}," +
                 crate("A", -4));
    auto& button = component<CTriggerButton>("Button");
    // The entry starts a 0.5 s wait, and init() follows before any frame runs. Waiting 1 s, twice
    // the delay, shows that the run was dropped and not just postponed.
    button.onTriggerEnter2D(collider("A"));
    button.init();
    runGameSeconds(1);
    EXPECT_EQ(probe->ons, 0);
    // The count stays: the crate still holds the button.
    EXPECT_EQ(button.count(), 1);
}

// One setup of the area's fields with the expected counts. The fields are raw JSON appended by
// area(), so they open with a comma. The name becomes part of the test's name, where googletest
// accepts no spaces or punctuation.
struct AreaRow {
    const char* name;
    const char* fields;
    int onsAfterTwoEntries;
    int offsAfterTwoExits;
};
class TriggerAreaTags : public SwitchTableTest<AreaRow> {};

TEST_P(TriggerAreaTags, RunsForEachMatchingColliderUnlessOnceOnly)
{
    const AreaRow& row = GetParam();
    loadSwitches(area("Area", 5, row.fields) + crate("A", -4) + crate("B", -6));
    auto& a = component<CTriggerArea>("Area");
    // Two different colliders enter and then both leave. Without onlyOnce that gives 2 ons and 2
    // offs. With it each list runs once, so the run of the on list does not use up that of the off
    // list.
    a.onTriggerEnter2D(collider("A"));
    a.onTriggerEnter2D(collider("B"));
    EXPECT_EQ(probe->ons, row.onsAfterTwoEntries);
    a.onTriggerExit2D(collider("A"));
    a.onTriggerExit2D(collider("B"));
    EXPECT_EQ(probe->offs, row.offsAfterTwoExits);
}

// An empty tag list matches nothing, not everything. The last row shows that a crate tagged BOX is
// ignored when just other tags are listed.
INSTANTIATE_TEST_SUITE_P(
    Tags, TriggerAreaTags,
    ::testing::Values(AreaRow{"each", R"(, "TriggerObjectTags": ["BOX"])", 2, 2},
                      AreaRow{"onlyOnce", R"(, "TriggerObjectTags": ["BOX"], "onlyOnce": true)", 1, 1},
                      AreaRow{"emptyList", R"(, "TriggerObjectTags": [])", 0, 0},
                      AreaRow{"otherTags", R"(, "TriggerObjectTags": ["TREE", "Player"])", 0, 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Switches, TriggerAreaOnceOnlyRunsAgainAfterInit)
{
    loadSwitches(area("Area", 5, R"(, "TriggerObjectTags": ["BOX"], "onlyOnce": true)") + crate("A", -4));
    auto& a = component<CTriggerArea>("Area");
    // The first entry runs the list, the second is swallowed by onlyOnce, and the third runs again
    // because init() came in between: 2 runs from 3 entries. No exit is needed between them.
    a.onTriggerEnter2D(collider("A"));
    a.onTriggerEnter2D(collider("A"));
    a.init();
    a.onTriggerEnter2D(collider("A"));
    EXPECT_EQ(probe->ons, 2);
}

TEST_F(Switches, NoLookWhileLooksAreOffAndTheMarkStays)
{
    loadSwitches(area("Area", 5, R"(, "TriggerObjectTags": ["BOX"], "ShowCameraTarget": "/Sight")") + crate("A", -4));
    auto& a = component<CTriggerArea>("Area");
    // With looks off the entry still runs the list but leaves the camera mark unset, so the look
    // is not used up and can happen once looks are enabled again.
    a.disableCamera();
    a.onTriggerEnter2D(collider("A"));
    EXPECT_FALSE(a.usedCamera());
    EXPECT_EQ(probe->ons, 1);
    a.enableCamera();
    a.onTriggerEnter2D(collider("A"));
    EXPECT_TRUE(a.usedCamera());
}

TEST_F(Switches, LookWhileThePlayerIsDeadIsMarkedAllTheSame)
{
    loadSwitches(area("Area", 5, R"(, "TriggerObjectTags": ["BOX"], "ShowCameraTarget": "/Sight")") + crate("A", -4));
    frames(2);
    // A dead player keeps the camera from turning away, yet the area still sets its mark. The mark
    // therefore records that a look was asked for, not that the camera moved.
    player->onDie();
    auto& a = component<CTriggerArea>("Area");
    a.onTriggerEnter2D(collider("A"));
    EXPECT_TRUE(a.usedCamera());
    EXPECT_FALSE(engine().find("Camera")->getComponent<SmoothFollow>()->isChangingTarget());
}

TEST_F(Switches, KindsAnswerTheirTriggerAndObjectTypes)
{
    loadSwitches(R"({"template": "battery", "name": "Battery", "position": [-3, 0, 0]},
                    {"template": "button-box", "name": "ButtonBox", "position": [-1, 0, 0]},
                    {"template": "gear-stick", "name": "GearStick", "position": [1, 0, 0]},
                    {"template": "floor-button", "name": "Button", "position": [3, 0, 0]},)" +
                 area("Area", 5));
    struct Row {
        const char* object;
        int triggerType;
        int objectType;
    };
    // The floor button and the area answer -1 to both questions, while the battery, button box and
    // gear stick each give their own pair.
    for (Row row : {Row{"Battery", 0, 1}, Row{"ButtonBox", 0, 3}, Row{"GearStick", 1, 0}, Row{"Button", -1, -1},
                    Row{"Area", -1, -1}}) {
        SCOPED_TRACE(row.object);
        // The component is looked up by the type the kinds share, so the calls go through the same
        // interface for every row.
        auto& t = component<CTriggerObject>(row.object);
        EXPECT_EQ(t.getTriggerType(), row.triggerType);
        EXPECT_EQ(t.getObjectType(), row.objectType);
    }
    // The target is the child object itself, compared by pointer, so renaming that child in the
    // template would break the lookup.
    EXPECT_EQ(component<CTriggerObject>("GearStick").getButtonTargetPosition(),
              Etc::getChildGameObject(engine().find("GearStick"), "TargetPosition"));
}

class BatterySwitch : public SwitchTest {
protected:
    // Loads a dry battery at x 0.6 with the water at x 3, so a test decides when the two meet. The
    // extra fields follow the probe's lists and need a leading comma, as in area().
    void loadBattery(const std::string& fields = "")
    {
        loadSwitches(R"({"template": "battery", "name": "Battery", "position": [0.6, 0, 0],
                         "components": [{"type": "CBattery", "ShowCameraTarget": "/Sight", )" +
                     probeLists() + fields + R"(}]},
                        {"template": "water-volume", "name": "Water", "position": [3, 0.3, 0]},)");
        battery = &component<CBattery>("Battery");
        animation = engine().find("Battery")->getComponent<Animation>();
    }
    // Both pointers are null until loadBattery() has run, so each test has to call it first.
    CBattery* battery = nullptr;
    Animation* animation = nullptr;
};

TEST_F(BatterySwitch, StartsPoweredAndGoesDeadOnceInWaterRunningTheListFromItsClip)
{
    loadBattery();
    frames(2);
    EXPECT_TRUE(battery->IsOn());
    EXPECT_TRUE(animation->isPlaying("battery on idle"));

    // Moves the battery into the water by its transform. The single frame after it is enough for
    // the contact to be found, the power to drop and the clip to start.
    engine().find("Battery")->transform().setPosition({3, 0, 0});
    frame();
    EXPECT_FALSE(battery->IsOn());
    EXPECT_TRUE(animation->isPlaying("battery off"));
    // The list waits for the clip's event.
    EXPECT_EQ(probe->offs, 0);
    // Outlasts the "battery off" clip. Its event runs the list, and the idle clip follows. The
    // count of 1 also shows that lying on in the water does not run the list again.
    runGameSeconds(1.5);
    EXPECT_EQ(probe->offs, 1);
    EXPECT_TRUE(animation->isPlaying("battery off idle"));
    EXPECT_FALSE(battery->IsOn());
}

TEST_F(BatterySwitch, PowerStepWithoutDelayRunsAtOnceWithoutALook)
{
    // The look is requested, but a delay of 0 takes the path that runs the list at once, and that
    // path skips the camera.
    loadBattery(R"(, "use_ON_ShowConnection": true, "fTriggerOnDelay": 0)");
    battery->onBatteryPower();
    EXPECT_FALSE(battery->usedCamera());
    EXPECT_EQ(probe->ons, 1);
}

TEST_F(BatterySwitch, DelayedPowerStepLooksThenRuns)
{
    loadBattery(R"(, "use_ON_ShowConnection": true, "fTriggerOnDelay": 0.5)");
    // The step is called directly, so no clip has to play first. The look is marked within the
    // call, while the list waits its 0.5 s and is checked at 0.6 s.
    battery->onBatteryPower();
    EXPECT_TRUE(battery->usedCamera());
    EXPECT_EQ(probe->ons, 0);
    runGameSeconds(0.6);
    EXPECT_EQ(probe->ons, 1);
}

TEST_F(BatterySwitch, UseTogglesAndPowerCallsOnlyChangeWhatDiffers)
{
    loadBattery();
    // The battery starts powered, so the first use switches it off.
    battery->useSwitch();
    EXPECT_FALSE(battery->IsOn());
    EXPECT_TRUE(animation->isPlaying("battery off"));
    // Already off, so this must change nothing: the "battery off" clip stays in place. PowerOn()
    // then does differ from the current state and starts its own clip.
    battery->PowerOff();
    EXPECT_TRUE(animation->isPlaying("battery off"));
    battery->PowerOn();
    EXPECT_TRUE(battery->IsOn());
    EXPECT_TRUE(animation->isPlaying("battery on"));
    battery->useSwitch();
    // The use just before left the battery off. init() brings it back on and goes straight to the
    // idle clip, skipping the "battery on" one.
    battery->init();
    EXPECT_TRUE(battery->IsOn());
    EXPECT_TRUE(animation->isPlaying("battery on idle"));
}

TEST_F(Switches, ButtonBoxSwitchesOnceEachWayTheGearStickEveryTime)
{
    loadSwitches(R"({"template": "button-box", "name": "ButtonBox", "position": [-1, 0, 0],
                     "components": [{"type": "CButtonBox", )" + probeLists() + R"(}]},
                    {"template": "gear-stick", "name": "GearStick", "position": [1, 0, 0],
                     "components": [{"type": "CGearStick", )" + probeLists() + "}]},");
    auto& box = component<CButtonBox>("ButtonBox");
    // The second call finds the box already on and is ignored, so one on run comes from two calls.
    // offSwitch() follows the same rule.
    box.onSwitch();
    box.onSwitch();
    EXPECT_EQ(probe->ons, 1);
    box.offSwitch();
    box.offSwitch();
    EXPECT_EQ(probe->offs, 1);
    EXPECT_FALSE(box.IsOn());

    // Both switches share the probe, so the counts carry over: the box left 1 on and 1 off. The
    // stick has no such guard, so its two onSwitch() calls bring the ons to 3, and the use that
    // turns it off brings the offs to 2.
    auto& stick = component<CGearStick>("GearStick");
    auto* clips = engine().find("GearStick")->getComponent<Animation>();
    stick.onSwitch();
    stick.onSwitch();
    EXPECT_EQ(probe->ons, 3);
    EXPECT_TRUE(clips->isPlaying("GearStick on"));
    EXPECT_TRUE(stick.IsOn());
    stick.useSwitch();
    EXPECT_FALSE(stick.IsOn());
    EXPECT_EQ(probe->offs, 2);
}

// A template with the component type it carries. The type is also used as the test's name.
struct HandSwitchRow {
    const char* templateName;
    const char* type;
};
class HandSwitchDelay : public SwitchTableTest<HandSwitchRow> {};

TEST_P(HandSwitchDelay, WithLooksOffTheListRunsAtOnce)
{
    const HandSwitchRow& row = GetParam();
    loadSwitches(std::string(R"({"template": ")") + row.templateName + R"(", "name": "Switch", "position": [1, 0, 0],
                     "components": [{"type": ")" + row.type + R"(", "fTriggerOnDelay": 2, )" + probeLists() + "}]},");
    auto& s = component<CTriggerObject>("Switch");
    // The first use switches on and has to wait out the 2 s delay, so the probe reads 0 now and 1
    // after 2.1 s.
    s.useSwitch();
    EXPECT_EQ(probe->ons, 0);
    runGameSeconds(2.1);
    EXPECT_EQ(probe->ons, 1);
    // This use switches off again so that the third one switches on. With looks disabled by then,
    // the 2 s delay is skipped and the count reaches 2 with no frame run.
    s.useSwitch();
    s.disableCamera();
    s.useSwitch();
    EXPECT_EQ(probe->ons, 2);
}

INSTANTIATE_TEST_SUITE_P(Kinds, HandSwitchDelay,
                         ::testing::Values(HandSwitchRow{"button-box", "CButtonBox"}, HandSwitchRow{"gear-stick", "CGearStick"}),
                         [](const auto& info) { return std::string(info.param.type); });

TEST_F(Switches, LeavingOneOfTwoOverlappingSwitchAreasTouchesNeither)
{
    loadSwitches(R"({"template": "button-box", "name": "Left", "position": [-0.2, 0, 0]},
                    {"template": "gear-stick", "name": "Right", "position": [0.2, 0, 0]},)");
    // The player's own box is handed to both switches as the entering collider, which fixes the
    // order of entry without relying on physics steps.
    Collider2D& body = *player->gameObject().getComponent<BoxCollider2D>();
    component<CButtonBox>("Left").onTriggerEnter2D(body);
    component<CGearStick>("Right").onTriggerEnter2D(body);
    // The player remembers a single touched switch, and the latest entry replaces the earlier one.
    EXPECT_EQ(player->touchedSwitch(), engine().find("Right"));
    // Out of the left area, still inside the right one.
    player->transform().setPosition({0.45f, 0, -0.2f});
    // Leaving the left area clears that one memory even though it held the right switch, so the
    // player has to enter an area again before a switch counts as touched.
    component<CButtonBox>("Left").onTriggerExit2D(body);
    EXPECT_EQ(player->touchedSwitch(), nullptr);
}

TEST_F(Switches, APushedBatteryTouchingThePlayerLeavesTheSwitchItStandsAt)
{
    // A battery without its use area is a box: its body touching the player at a lever, and
    // letting go as the lever's walk brings the player against it, keeps the lever.
    loadSwitches(R"({"template": "gear-stick", "name": "Lever", "position": [0, 0, 0]},
                    {"template": "battery", "name": "Battery", "position": [0.3, 0, 0]},)");
    Collider2D& body = *player->gameObject().getComponent<BoxCollider2D>();
    component<CGearStick>("Lever").onTriggerEnter2D(body);
    ASSERT_EQ(player->touchedSwitch(), engine().find("Lever"));
    // The battery comes second, so if it claimed the touch it would replace the lever, and its
    // exit would then clear it. Both calls must leave the lever in place.
    component<CBattery>("Battery").onTriggerEnter2D(body);
    component<CBattery>("Battery").onTriggerExit2D(body);
    EXPECT_EQ(player->touchedSwitch(), engine().find("Lever"));
}

struct ResetRow {
    const char* name;
    float onDelay;
    /// Switched on by the player's use before the reset.
    bool used;
};

// googletest finds this overload through the row's namespace and prints the name in place of the
// struct's raw bytes.
void PrintTo(const ResetRow& r, std::ostream* os) { *os << r.name; }

class ButtonBoxReset : public SwitchTableTest<ResetRow> {};

TEST_P(ButtonBoxReset, ADeathsResetSwitchesItOffAndDropsItsPendingList)
{
    const ResetRow& row = GetParam();
    loadSwitches(R"({"template": "button-box", "name": "ButtonBox", "position": [-1, 0, 0],
                     "components": [{"type": "CButtonBox", "fTriggerOnDelay": )" + num(row.onDelay) + ", " + probeLists() +
                 "}]},");
    auto& box = component<CButtonBox>("ButtonBox");
    auto* clips = engine().find("ButtonBox")->getComponent<Animation>();
    if (row.used) {
        box.useSwitch();
        ASSERT_TRUE(box.IsOn());
    }
    // What the stage controller does for the objects listed at a checkpoint.
    game->ObjectTypeCheckInit(engine().find("ButtonBox"));
    // The reset has to hold in all three rows, including the box that was never used, and the off
    // clip must be playing in each.
    EXPECT_FALSE(box.IsOn());
    EXPECT_TRUE(clips->isPlaying("ButtonBoxOff"));
    runGameSeconds(row.onDelay + 0.2);
    // Only the row used with delay 0 reads 1, since its list ran during the use. With 0.5 the
    // reset came while the list was pending, and the wait of 0.7 s shows it was dropped.
    EXPECT_EQ(probe->ons, row.used && row.onDelay <= 0.1f ? 1 : 0) << "a list held back by the delay never runs";
    // Off again: the next use switches it on and runs its list once more.
    int ons = probe->ons;
    box.useSwitch();
    runGameSeconds(row.onDelay + 0.2);
    EXPECT_TRUE(box.IsOn());
    // Compared with the count taken before this use, because the rows arrive here with different
    // totals: 1, 0 and 0.
    EXPECT_EQ(probe->ons, ons + 1);
}

INSTANTIATE_TEST_SUITE_P(States, ButtonBoxReset,
                         ::testing::Values(ResetRow{"onWithItsListRun", 0, true},
                                           ResetRow{"onWithItsListPending", 0.5f, true}, ResetRow{"neverUsed", 0, false}),
                         [](const auto& info) { return std::string(info.param.name); });

struct StickLookRow {
    const char* name;
    /// What is done to a stick that starts off: "on", "off", "use", "use twice", "on, looks off".
    const char* act;
    // Whether the camera is expected to turn to the target as a result of the act.
    bool looks;
};

void PrintTo(const StickLookRow& r, std::ostream* os) { *os << r.name; }

class GearStickLook : public SwitchTableTest<StickLookRow> {};

TEST_P(GearStickLook, TheCameraLooksAtWhatItDrivesWhenItIsSwitchedOnOnly)
{
    const StickLookRow& row = GetParam();
    loadSwitches(R"({"template": "gear-stick", "name": "Stick", "position": [1, 0, 0],
                     "components": [{"type": "CGearStick", "ShowCameraTarget": "/Sight", "fConnectionObjectShowTime": 1.5, )" +
                 probeLists() + "}]},");
    frames(2);
    auto& stick = component<CGearStick>("Stick");
    auto* follow = engine().find("Camera")->getComponent<SmoothFollow>();
    const std::string act = row.act;
    if (act == "on") {
        stick.onSwitch();
    } else if (act == "off") {
        stick.offSwitch();
    } else if (act == "use") {
        stick.useSwitch();
    } else if (act == "on, looks off") {
        stick.disableCamera();
        stick.onSwitch();
    } else if (act == "on, then off") {
        stick.onSwitch();
        // Covers the camera's start delay and the 1.5 s of showing, so the switch-off that follows
        // is judged with the camera back on the player.
        runGameSeconds(2.2); // the look is over
        ASSERT_EQ(follow->target, &player->gameObject());
        stick.offSwitch();
    }
    // This row leaves early because its first act already used the camera, so the shared check of
    // usedCamera() against a false expectation does not fit it.
    if (act == "on, then off") {
        EXPECT_FALSE(follow->isChangingTarget()) << "switching off looks nowhere";
        return;
    }
    EXPECT_EQ(stick.usedCamera(), row.looks);
    // The camera reports the change as soon as the act is done, before its target has switched,
    // which is why the target itself is checked later.
    EXPECT_EQ(follow->isChangingTarget(), row.looks);
    // After the camera's short delay it looks at "Sight" for 1.5 s, then comes back.
    runGameSeconds(0.3);
    // At 0.3 s a look is past its start delay and well inside its 1.5 s. Another 1.6 s makes 1.9 s
    // in all, by which time the camera is back. Rows without a look keep the player as target
    // throughout.
    EXPECT_EQ(follow->target == engine().find("Sight"), row.looks);
    runGameSeconds(1.6);
    EXPECT_EQ(follow->target, &player->gameObject());
}

INSTANTIATE_TEST_SUITE_P(Acts, GearStickLook,
                         ::testing::Values(StickLookRow{"switchedOn", "on", true},
                                           StickLookRow{"usedWhileOff", "use", true},
                                           StickLookRow{"switchedOff", "off", false},
                                           StickLookRow{"switchedOffAfterItsLook", "on, then off", false},
                                           StickLookRow{"switchedOnWithLooksOff", "on, looks off", false}),
                         [](const auto& info) { return std::string(info.param.name); });

// The last two flags are separate expectations: a delayed run may come with a look or, when none
// is asked for, without one.
struct OffDelayRow {
    const char* name;
    float offDelay;
    bool showOff;
    bool atOnce;
    bool looks;
};

void PrintTo(const OffDelayRow& r, std::ostream* os) { *os << r.name; }

class BatteryOffDelay : public SwitchTableTest<OffDelayRow> {};

TEST_P(BatteryOffDelay, UpToATenthRunsTheOffListAtOnceLongerLooksIfAskedThenWaits)
{
    const OffDelayRow& row = GetParam();
    // The on side is given the opposite settings, no delay and a look requested, so a mix-up of
    // the two sides would show: a delayed off run would fire at once.
    loadSwitches(R"({"template": "battery", "name": "Battery", "position": [0.6, 0, 0],
                     "components": [{"type": "CBattery", "ShowCameraTarget": "/Sight", "fTriggerOnDelay": 0,
                                     "use_ON_ShowConnection": true, "fTriggerOffDelay": )" +
                 num(row.offDelay) + R"(, "use_OFF_ShowConnection": )" + (row.showOff ? "true" : "false") + ", " +
                 probeLists() + "}]},");
    auto& battery = component<CBattery>("Battery");
    // Called directly, with no water and no clip, so the only wait measured is the delay itself.
    battery.offBatteryPower();
    EXPECT_EQ(probe->offs, row.atOnce ? 1 : 0);
    EXPECT_EQ(battery.usedCamera(), row.looks);
    if (!row.atOnce) {
        // For 0.5 the list is still silent at 0.45 s and has run by about 0.55 s. For 0.11 the
        // first wait is just 0.06 s.
        runGameSeconds(row.offDelay - 0.05);
        EXPECT_EQ(probe->offs, 0);
        runGameSeconds(0.1);
        EXPECT_EQ(probe->offs, 1);
    }
    // Switching off must leave the on list alone, whatever the delay.
    EXPECT_EQ(probe->ons, 0);
}

// The first two rows ask for a look and get none, because a delay of up to 0.1 runs the list at
// once. From 0.11 on the look happens, unless it is not asked for, as in the last row.
INSTANTIATE_TEST_SUITE_P(Delays, BatteryOffDelay,
                         ::testing::Values(OffDelayRow{"none", 0, true, true, false},
                                           OffDelayRow{"aTenth", 0.1f, true, true, false},
                                           OffDelayRow{"justOverATenth", 0.11f, true, false, true},
                                           OffDelayRow{"halfASecond", 0.5f, true, false, true},
                                           OffDelayRow{"halfASecondWithoutALook", 0.5f, false, false, false}),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace gloam::test
