// What a light sees: the cone and its range, occluders in between, its aim, and the enter and
// leave reports as things move, switch off and disappear.
#include "light_fixture.h"

namespace gloam::test {
namespace {

// The cone reaches 30 degrees to each side of straight down, so at y = 0, 5 below the lamp, its
// edge lies at x = 5 * tan 30, about 2.89.
TEST_F(LightTest, SeesWhatIsWithinTheConeAndTheRange)
{
    load(lampAndEye());
    struct Case {
        Vec2 at;
        bool seen;
        const char* why;
    };
    // Eye's corners lie 0.2 from its centre on both axes. At x = -2.95 the centre is 30.5 degrees
    // off, but the corner (-2.75, -0.2) is only 27.9 degrees off and counts. At x = 3.4 even the
    // nearest corner, (3.2, -0.2), is 31.6 degrees off. At y = -5.6 the top edge is still 10.4
    // from the lamp.
    const Case cases[] = {
        {{0, 0}, true, "straight below"},
        {{2, 0}, true, "22 degrees off the middle"},
        {{-2.95f, 0}, true, "the centre just outside the edge, a corner inside"},
        {{3.4f, 0}, false, "34 degrees off the middle"},
        {{0, -4.8f}, true, "near the end of the range"},
        {{0, -5.6f}, false, "beyond the range"},
        {{0, 7}, false, "behind the lamp"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        moveTo("Eye", c.at);
        frame();
        EXPECT_EQ(light().sees(object("Eye")), c.seen);
    }
}

TEST_F(LightTest, ReportsEnterAndLeaveOnceAsTheCasterCrossesTheCone)
{
    load(lampAndEye());
    record(light());
    // Eye starts at x = -8, well outside the cone; a caster that was never seen gets no leave
    // report.
    EXPECT_EQ(frame(), Reports{});
    moveTo("Eye", {-1, 0});
    EXPECT_EQ(frame(), Reports{"enter Eye"});
    moveTo("Eye", {1, 0});
    EXPECT_EQ(frame(), Reports{});
    moveTo("Eye", {8, 0});
    EXPECT_EQ(frame(), Reports{"exit Eye"});
    EXPECT_EQ(frame(), Reports{});
}

TEST_F(LightTest, ReportsTheObjectWithItsLayerAndTheLight)
{
    load(lampAndEye());
    GameObject* caster = nullptr;
    Light2D* from = nullptr;
    light().onEnterEvent.subscribe([&](GameObject& c, Light2D& l) {
        caster = &c;
        from = &l;
    });
    moveTo("Eye", {0, 0});
    frame();
    // An assertion that ends the test, as the next line would otherwise follow a null pointer when
    // no report came.
    ASSERT_EQ(caster, &object("Eye"));
    EXPECT_EQ(caster->layer(), 8);
    EXPECT_EQ(from, &light());
}

// The beam spans x from -0.5 to 0.5 halfway down. The ray to Eye at (2, 0) crosses that height at
// x = 1 and passes it; once the beam is centred on 1, it spans 0.5 to 1.5 and blocks the rays to
// the corners as well.
TEST_F(LightTest, OccluderHidesTheCasterUntilItStepsOutFromBehind)
{
    // A beam across the cone's middle; rays to the sides pass it.
    load(lampAndEye(R"(,
      {"name": "Beam", "position": [0, 2.5, 0], "components": [{"type": "BoxCollider2D", "size": [1, 0.2]}]})"));
    record(light());
    moveTo("Eye", {0, 0});
    EXPECT_EQ(frame(), Reports{});
    EXPECT_EQ(frame(), Reports{});
    moveTo("Eye", {2, 0});
    EXPECT_EQ(frame(), Reports{"enter Eye"});
    // The beam slides over and hides it again.
    moveTo("Beam", {1, 2.5f});
    EXPECT_EQ(frame(), Reports{"exit Eye"});
}

TEST_F(LightTest, OccluderSwitchedOffLetsTheLightThroughAndSwitchedOnBlocksAtOnce)
{
    // A shade that comes and goes (a blinking wall): the look in the frame of each switch
    // already goes by it.
    load(lampAndEye(R"(,
      {"name": "Shade", "position": [0, 2.5, 0], "components": [{"type": "BoxCollider2D", "size": [3, 0.2]}]})"));
    record(light());
    auto* shade = object("Shade").getComponent<BoxCollider2D>();
    moveTo("Eye", {0, 0});
    EXPECT_EQ(frame(), Reports{});
    shade->setEnabled(false);
    EXPECT_EQ(frame(), Reports{"enter Eye"});
    shade->setEnabled(true);
    EXPECT_EQ(frame(), Reports{"exit Eye"});
    EXPECT_EQ(frame(), Reports{});
}

// The beam ends at x = 0.05. The ray to the corner (0.2, 0.2) is at x = 0.1 when it reaches the
// beam's top at y = 2.6, so it gets past, while the ray to the centre runs straight into the beam.
TEST_F(LightTest, CasterHalfBehindAnOccluderIsSeenByItsUncoveredCorner)
{
    load(lampAndEye(R"(,
      {"name": "Beam", "position": [-0.45, 2.5, 0], "components": [{"type": "BoxCollider2D", "size": [1, 0.2]}]})"));
    // The beam's shadow covers the centre and the left corners, not the right ones.
    moveTo("Eye", {0, 0});
    frame();
    EXPECT_TRUE(light().sees(object("Eye")));
}

// A ray towards Eye now meets Eye's own collider on an occluder layer, and that hit must not count
// as something in between.
TEST_F(LightTest, CasterOnAnOccluderLayerIsSeenWhenNothingElseIsInBetween)
{
    load(lampAndEye("", R"(, "occluderLayers": [0, 8])"));
    moveTo("Eye", {0, 0});
    frame();
    EXPECT_TRUE(light().sees(object("Eye")));
}

// The housing surrounds the point the rays start from, while Eye is well outside it.
TEST_F(LightTest, LightInsideAnOccluderSeesNothing)
{
    load(lampAndEye(R"(,
      {"name": "Housing", "position": [0, 5, 0], "components": [{"type": "BoxCollider2D", "size": [0.5, 0.5]}]})"));
    moveTo("Eye", {0, 0});
    frame();
    EXPECT_FALSE(light().sees(object("Eye")));
}

TEST_F(LightTest, AimFollowsTheWorldRotation)
{
    struct Case {
        float z;
        Vec2 direction;
        Vec2 seenAt;
    };
    // Turning by z gives the direction (sin z, -cos z), so 90 degrees aims along +x. Apart from
    // the first case, Eye is put 4 units from the lamp along that direction.
    const Case cases[] = {
        {0, {0, -1}, {0, 0}},
        {90, {1, 0}, {4, 5}},
        {180, {0, 1}, {0, 9}},
        {-90, {-1, 0}, {-4, 5}},
    };
    load(lampAndEye());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.z);
        object("Lamp").transform().setLocalEulerAngles({0, 0, c.z});
        EXPECT_NEAR(light().direction().x, c.direction.x, 1e-5f);
        EXPECT_NEAR(light().direction().y, c.direction.y, 1e-5f);
        moveTo("Eye", c.seenAt);
        frame();
        EXPECT_TRUE(light().sees(object("Eye")));
    }
}

// The lamp has no rotation of its own, so the aim comes from the arm alone. The second point lies
// where an unturned lamp would shine. No frame is run: inCone() answers for a bare point.
TEST_F(LightTest, TurnedByItsParent)
{
    load(R"([
      {"name": "Arm", "rotation": [0, 0, 90], "children": [
        {"name": "Lamp", "position": [0, 0, 0], "components": [
          {"type": "Light2D", "coneAngle": 30, "range": 5, "casterLayers": [8]}]}]}])");
    EXPECT_NEAR(light().direction().x, 1, 1e-5f);
    EXPECT_TRUE(light().inCone({3, 0}));
    EXPECT_FALSE(light().inCone({0, -3}));
}

// Switching off drops what was seen without a leave report, so a caster still in view is reported
// as entering again once the light is back on.
TEST_F(LightTest, DisabledLightReportsNothingAndForgets)
{
    load(lampAndEye());
    record(light());
    moveTo("Eye", {0, 0});
    EXPECT_EQ(frame(), Reports{"enter Eye"});

    light().setEnabled(false);
    EXPECT_FALSE(light().lightEnabled());
    EXPECT_EQ(frame(), Reports{});
    EXPECT_FALSE(light().sees(object("Eye")));
    // Out and back in while dark: nothing.
    moveTo("Eye", {8, 0});
    EXPECT_EQ(frame(), Reports{});
    moveTo("Eye", {0, 0});
    EXPECT_EQ(frame(), Reports{});

    light().setEnabled(true);
    EXPECT_EQ(frame(), Reports{"enter Eye"});
}

TEST_F(LightTest, LightOnADeactivatedObjectForgetsToo)
{
    load(lampAndEye());
    record(light());
    moveTo("Eye", {0, 0});
    frame();
    object("Lamp").setActive(false);
    EXPECT_EQ(frame(), Reports{});
    // Reached through the scene's roots because object() finds active objects only; the lamp is
    // the first root.
    te.scene().roots().front()->setActive(true);
    EXPECT_EQ(frame(), Reports{"enter Eye"});
}

TEST_F(LightTest, LightDarkAtLoadStartsReportingWhenSwitchedOn)
{
    load(lampAndEye("", R"(, "enabled": false)"));
    Light2D& lamp = *te.scene().roots().front()->getComponent<Light2D>();
    // Subscribed while the light is still off, and the subscription holds when it is switched on.
    record(lamp);
    moveTo("Eye", {0, 0});
    EXPECT_FALSE(lamp.lightEnabled());
    EXPECT_EQ(frame(), Reports{});
    lamp.setEnabled(true);
    EXPECT_EQ(frame(), Reports{"enter Eye"});
}

TEST_F(LightTest, CasterThatLeavesTheWorldIsForgottenWithoutAReport)
{
    load(lampAndEye());
    record(light());
    moveTo("Eye", {0, 0});
    EXPECT_EQ(frame(), Reports{"enter Eye"});
    // With its only collider off, Eye is no longer there for the light to find. That is not a
    // leave, so no exit is sent, unlike when it moves out of the cone.
    object("Eye").getComponent<BoxCollider2D>()->setEnabled(false);
    EXPECT_EQ(frame(), Reports{});
    EXPECT_FALSE(light().sees(object("Eye")));
    object("Eye").getComponent<BoxCollider2D>()->setEnabled(true);
    EXPECT_EQ(frame(), Reports{"enter Eye"});

    // Destroyed while in view: the light lets go of it before it is freed.
    te.scene().destroy(object("Eye"));
    // Frames after the destruction must neither report the object nor leave it among the seen
    // ones.
    EXPECT_EQ(frame(), Reports{});
    EXPECT_EQ(frame(), Reports{});
    EXPECT_TRUE(light().seenObjects().empty());
}

// Eye stays in place, but layer 3 is not among the caster layers. As it still exists in the world,
// this counts as a real leave and is reported.
TEST_F(LightTest, CasterThatChangesLayerLeaves)
{
    load(lampAndEye());
    record(light());
    moveTo("Eye", {0, 0});
    frame();
    object("Eye").setLayer(3);
    EXPECT_EQ(frame(), Reports{"exit Eye"});
}

// Reports go by object, not by collider: the box and the circle are both in the cone, yet one
// enter and one exit are sent.
TEST_F(LightTest, ObjectWithTwoCollidersEntersOnce)
{
    load(lampAndEye(R"(,
      {"name": "Pair", "layer": 8, "position": [0, 0, 0], "components": [
        {"type": "BoxCollider2D", "isTrigger": true, "size": [0.4, 0.4]},
        {"type": "CircleCollider2D", "isTrigger": true, "radius": 0.3, "offset": [0.5, 0]}]})"));
    record(light());
    EXPECT_EQ(frame(), Reports{"enter Pair"});
    moveTo("Pair", {9, 0});
    EXPECT_EQ(frame(), Reports{"exit Pair"});
}

TEST_F(LightTest, LeavesGoOutBeforeEntersInOneFrame)
{
    load(lampAndEye(R"(,
      {"name": "Other", "layer": 8, "position": [0, 0, 0], "components": [
        {"type": "BoxCollider2D", "isTrigger": true, "size": [0.4, 0.4]}]})"));
    record(light());
    EXPECT_EQ(frame(), Reports{"enter Other"});
    moveTo("Other", {9, 0});
    moveTo("Eye", {0, 0});
    // Both moves are found by the same look; the exit comes first, so a listener that counts
    // casters never sees both at once.
    EXPECT_EQ(frame(), (Reports{"exit Other", "enter Eye"}));
}

// Eye and Other both stand in the cone at the first look, so two enters are due. The first
// listener call switches the light off, which drops the second enter and empties the seen list.
TEST_F(LightTest, ListenerThatSwitchesTheLightOffStopsItsReports)
{
    // As a player dying in the light might put the lamp out: the rest of the run is dropped.
    load(lampAndEye(R"(,
      {"name": "Other", "layer": 8, "position": [0.5, 0, 0], "components": [
        {"type": "BoxCollider2D", "isTrigger": true, "size": [0.4, 0.4]}]})"));
    moveTo("Eye", {-0.5f, 0});
    int enters = 0;
    light().onEnterEvent.subscribe([&](GameObject&, Light2D& l) {
        ++enters;
        l.setEnabled(false);
    });
    frame();
    EXPECT_EQ(enters, 1);
    EXPECT_TRUE(light().seenObjects().empty());
}

TEST_F(LightTest, ListenerThatMovesTheCasterAwayGetsALeaveNextFrame)
{
    // The player's death moves its light collider far out of every light.
    load(lampAndEye());
    record(light());
    // Subscribed after record(), so the enter is noted before Eye is moved. The move happens while
    // reports are going out, and the next frame's look finds it.
    light().onEnterEvent.subscribe([this](GameObject& caster, Light2D&) {
        caster.transform().setPosition({-10000, -10000, 0});
    });
    moveTo("Eye", {0, 0});
    EXPECT_EQ(frame(), Reports{"enter Eye"});
    EXPECT_EQ(frame(), Reports{"exit Eye"});
}

// Eye starts outside the cone and is moved in only during the frame. Had the lights looked before
// the late ticks, this first frame would report nothing.
TEST_F(LightTest, LightsLookAfterTheLateTicks)
{
    // A component that moves the caster into the cone in its late tick, as the player does.
    struct LateMover : Component {
        void lateUpdate() override { gameObject().transform().setPosition({0, 0, 0}); }
    };
    load(lampAndEye());
    record(light());
    object("Eye").addComponent<LateMover>();
    EXPECT_EQ(frame(), Reports{"enter Eye"});
}

TEST_F(LightTest, BadFieldsAreLoadErrorsWithThePlace)
{
    struct Case {
        const char* field;
        const char* value;
    };
    // The values are pasted into the JSON as they stand, so the string brings its own quotes. 3.5
    // is refused because the number of rays must be whole.
    const Case cases[] = {{"coneAngle", "0"}, {"coneAngle", "400"}, {"range", "-1"},
                          {"rays", "1"},      {"rays", "3.5"},      {"intensity", "\"bright\""}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.field + std::string(" = ") + c.value);
        Scene& s = te.scene();
        std::string text = std::string(R"({"objects": [{"name": "Lamp", "components": [{"type": "Light2D", ")") + c.field +
                           "\": " + c.value + "}]}]}";
        std::vector<LoadError> errors = te.library().buildText(text, "lamp.json", s);
        // A bad field gives exactly one error, and the checks below read its first entry.
        ASSERT_EQ(errors.size(), 1u);
        EXPECT_EQ(errors[0].file, "lamp.json");
        EXPECT_EQ(errors[0].objectPath, "/Lamp");
        EXPECT_NE(errors[0].field.find(c.field), std::string::npos) << errors[0].text();
    }
}

} // namespace
} // namespace gloam::test
