// Movable props riding carriers and coming back after a death, swing doors, and force areas
// acting on bodies.
#include "game/objects/force_area.h"
#include "game/objects/move_object.h"
#include "game/objects/prop.h"
#include "game/objects/swing_door.h"
#include "game/player/player_fixture.h"
#include "platform/physics/rigidbody2d.h"
#include "platform/render/sprite_renderer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

namespace gloam::test {
namespace {

/// A 0.4 box tagged "BOX" with a dynamic body, standing with its centre at (x, y).
std::string crate(float x, float y, const std::string& name = "Crate", const std::string& extra = "")
{
    // `extra` is spliced in right after the mass value, inside the body's braces, so a non-empty
    // one must start with a comma. The box is 0.4 high, so it rests with its centre 0.2 above
    // whatever it stands on.
    return R"({"name": ")" + name + R"(", "tag": "BOX", "position": )" + vec(x, y) + R"(, "components": [
        {"type": "Rigidbody2D", "mass": 1)" + extra + R"(},
        {"type": "BoxCollider2D", "size": [0.4, 0.4], "friction": 0.6},
        {"type": "CObject"}]})";
}

/// A 2 x 0.2 kinematic slab whose top is at y + 0.1, moved by a mover between its two ends.
std::string carrier(const std::string& tag, Vec3 from, Vec3 to, float speed, const std::string& name = "Carrier")
{
    // The mover starts switched off, so a test can let its box settle before it calls isMoveOn().
    // Without repeating, the slab stays at `to` once it gets there, which lets a test check the
    // final position. The z of both ends is dropped.
    return R"({"name": ")" + name + R"(", "tag": ")" + tag + R"(", "position": )" + vec(from.x, from.y) +
           R"(, "components": [
        {"type": "Rigidbody2D", "bodyType": "kinematic"},
        {"type": "BoxCollider2D", "size": [2, 0.2], "friction": 0.6},
        {"type": "CMoveObject", "bMove": false, "isRepeatMoving": false, "fMoveSpeed": )" +
           num(speed) + R"(, "destination": )" + vec(to.x, to.y) + R"(, "returnPosition": )" + vec(from.x, from.y) +
           "}]}";
}

// Tests that need one world share `t`; those that go through rows build a new engine per row, so
// that no body or contact carries over from the row before.
class Props : public ::testing::Test {
protected:
    PhysicsTestEngine t;
};

TEST_F(Props, ABoxRidesATransportAndLeavesItForTheSceneRoot)
{
    // The slab's top is at 0.1 and the crate's centre at 0.3, so its underside touches the slab
    // from the start. The crate begins as a child of Shelf, which makes a change of parent
    // visible.
    t.world(carrier("TRANSPORT", {0, 0, 0}, {3, 0, 0}, 1) + R"(, {"name": "Shelf", "children": [)" +
            crate(0.2f, 0.3f) + "]}");
    GameObject& box = t.object("Crate");
    GameObject& platform = t.object("Carrier");
    t.frames(10);
    ASSERT_EQ(box.parent(), &platform) << "standing on the carrier makes it the box's parent";

    platform.getComponent<CMoveObject>()->isMoveOn();
    // 50 frames of 0.02 s at speed 1 carry the slab 1 unit. The box began 0.2 to the right of it,
    // hence the 1.2 below.
    t.frames(50);
    EXPECT_NEAR(platform.transform().position().x, 1, 0.03);
    EXPECT_NEAR(box.transform().position().x, 1.2, 0.1) << "rides along, after a little slip at the start";

    // Lifted off, it belongs to the scene root, not to the shelf it started under.
    box.transform().setPosition({5, 3, 0});
    // The parent changes when the contact ends, so physics has to run before the check.
    t.frames(2);
    EXPECT_EQ(box.parent(), nullptr);

    // Gravity scale and tag are changed by hand so that the checks below can tell a real reset
    // from values that were never touched. The velocity needs no such step, as the box has been
    // falling since it was lifted.
    box.getComponent<Rigidbody2D>()->setGravityScale(3);
    box.setTag("Untagged");
    box.getComponent<CObject>()->init();
    EXPECT_EQ(box.parent(), &t.object("Shelf"));
    EXPECT_EQ(box.transform().localPosition(), Vec3(0.2f, 0.3f, 0));
    EXPECT_EQ(box.tag(), "BOX");
    auto* body = box.getComponent<Rigidbody2D>();
    EXPECT_FLOAT_EQ(body->gravityScale(), 1);
    EXPECT_EQ(body->velocity(), Vec2());
}

TEST_F(Props, ABoxLeavingOneCarrierForAnotherKeepsRidingTheSecond)
{
    // A spans x from -1 to 1 and B from 1.2 to 3.2. The crate at 1.1 reaches from 0.9 to 1.3, so
    // it bridges the gap and rests 0.1 on both. The slabs have equal ends and stay where they are.
    t.world(carrier("TRANSPORT", {0, 0, 0}, {0, 0, 0}, 1, "A") + ", " +
            carrier("TRANSPORT", {2.2f, 0, 0}, {2.2f, 0, 0}, 1, "B") + ", " + crate(1.1f, 0.3f));
    GameObject& box = t.object("Crate");
    t.frames(10);
    // Straddling both: the box is on B once it has touched B; A's end must not take it off.
    box.transform().setPosition({2.2f, 0.3f, 0});
    // At x = 2.2 the crate touches B alone, so the contact with A ends in these frames. If that
    // end cleared the parent without checking whose it was, the box would fall out of B.
    t.frames(10);
    EXPECT_EQ(box.parent(), &t.object("B"));
}

TEST_F(Props, BodyTypeChangesAndTheStartParent)
{
    t.world(R"({"name": "Shelf", "children": [)" + crate(0, 2) + "]}");
    GameObject& box = t.object("Crate");
    auto* prop = box.getComponent<CObject>();
    auto* body = box.getComponent<Rigidbody2D>();
    prop->ChangeBodyTypeToKinematic();
    EXPECT_EQ(body->bodyType(), BodyType::Kinematic);
    prop->ChangeBodyTypeToDynamic();
    EXPECT_EQ(body->bodyType(), BodyType::Dynamic);

    // Unlike init(), setDefaultParent() brings back the parent alone. The box is moved first to
    // show that its world position survives the change.
    box.setParent(nullptr);
    box.transform().setPosition({3, 1, 0});
    prop->setDefaultParent();
    EXPECT_EQ(box.parent(), &t.object("Shelf"));
    EXPECT_NEAR(box.transform().position().x, 3, 1e-5) << "keeps where it is in the world";

    // init() has to undo a change of body type as well, or a box left kinematic would hang in
    // place after a reset.
    prop->ChangeBodyTypeToKinematic();
    prop->init();
    EXPECT_EQ(body->bodyType(), BodyType::Dynamic);
}

TEST_F(Props, RidersStayOnCarriersAtEveryFrameRate)
{
    struct Carrier {
        const char* name;
        const char* tag;
        Vec3 to;
    };
    const Carrier carriers[] = {
        {"sideways platform", "TRANSPORT", {3, 0, 0}},
        {"platform going up", "TRANSPORT", {0, 2, 0}},
        {"elevator going up", "ELEVATOR", {0, 2, 0}},
        {"elevator going down", "ELEVATOR", {0, -2, 0}},
    };
    // At 9 fps a frame lasts about 0.111 s, far longer than a 0.02 s physics step, so carrier and
    // box must stay together over several steps within one frame.
    for (const Carrier& c : carriers)
        for (int fps : {9, 30, 50, 60}) {
            PhysicsTestEngine e;
            e.world(carrier(c.tag, {0, 0, 0}, c.to, 1) + ", " + crate(0.3f, 0.3f));
            GameObject& box = e.object("Crate");
            GameObject& platform = e.object("Carrier");
            e.frames(10);
            platform.getComponent<CMoveObject>()->isMoveOn();
            double dt = 1.0 / fps;
            // The carrier starts at full speed: the box slips a little (friction 0.6) before it
            // keeps up, and must then ride without drifting.
            float worst = 0;
            Vec3 settled, later;
            // Four seconds outlast the longest trip: the platform needs 3 s for 3 units at speed
            // 1, and an elevator just under 3 s for its 2 units, as it starts from standstill and
            // brakes near the end.
            for (int i = 0; i < 4 * fps; ++i) {
                e.frames(1, dt);
                Vec3 off = box.transform().position() - platform.transform().position();
                // Both axes are watched from the first frame, so this bound includes the slip at
                // the start; the comparison of `settled` and `later` is the stricter check for
                // drift.
                worst = std::max({worst, std::fabs(off.x - 0.3f), std::fabs(off.y - 0.3f)});
                if (i == fps)
                    settled = off;
                // 9/5 of a second is the latest handy moment: the platform going up arrives after
                // 2 s. At 9 fps the integer division gives frame 16, about 1.9 s in.
                if (i == fps * 9 / 5)
                    later = off; // still moving
            }
            Vec3 end = box.transform().position() - platform.transform().position();
            EXPECT_LT(worst, 0.1f) << c.name << " at " << fps << " fps";
            EXPECT_NEAR(later.x, settled.x, 0.01f) << c.name << " at " << fps << " fps";
            EXPECT_NEAR(end.y, 0.3f, 0.02f) << c.name << " at " << fps << " fps";
            EXPECT_NEAR(platform.transform().position().x, c.to.x, 1e-4) << c.name << " at " << fps << " fps";
            EXPECT_NEAR(platform.transform().position().y, c.to.y, 1e-4) << c.name << " at " << fps << " fps";
        }
}

TEST_F(Props, SwingDoorFallsFreeWhenReleasedAndComesBack)
{
    t.world(R"({"name": "Gate", "position": [0, 2, 0], "rotation": [0, 0, 10], "components": [
                 {"type": "Rigidbody2D", "bodyType": "kinematic"},
                 {"type": "BoxCollider2D", "size": [0.2, 1.5]},
                 {"type": "CSwingDoor"}]})");
    GameObject& gate = t.object("Gate");
    auto* door = gate.getComponent<CSwingDoor>();
    auto* body = gate.getComponent<Rigidbody2D>();
    t.frames(20);
    EXPECT_NEAR(gate.transform().position().y, 2, 1e-5) << "held until released";
    // offTrigger() on a door that was never released must not let it drop.
    door->offTrigger();
    t.frames(5);
    EXPECT_EQ(body->bodyType(), BodyType::Kinematic);

    door->onTrigger();
    t.frames(25);
    EXPECT_EQ(body->bodyType(), BodyType::Dynamic);
    EXPECT_LT(gate.transform().position().y, 1.5f);

    door->init();
    EXPECT_EQ(body->bodyType(), BodyType::Kinematic);
    EXPECT_EQ(body->velocity(), Vec2());
    EXPECT_EQ(gate.transform().localPosition(), Vec3(0, 2, 0));
    EXPECT_NEAR(gate.transform().localEulerAngles().z, 10, 1e-4);
    // Running on after the reset shows that the gate is held again and does not resume its fall.
    t.frames(10);
    EXPECT_NEAR(gate.transform().position().y, 2, 1e-5);
}

/// A 2 x 2 area at (0, 1) with these fields.
std::string area(const std::string& fields)
{
    // The area covers x from -1 to 1 and y from 0 to 2. A body at y = 3 therefore starts above it,
    // and one at (5, 5) is well outside.
    return R"({"name": "Area", "position": [0, 1, 0], "components": [
        {"type": "BoxCollider2D", "isTrigger": true, "size": [2, 2]},
        {"type": "CForceArea", )" + fields + "}]}";
}

TEST_F(Props, GravityAreaSetsTheScaleInsideAndOneOnTheWayOut)
{
    struct Row {
        const char* tag;
        bool changed;
    };
    // The untagged row is the control: its body passes through the same area and must keep 0.5
    // throughout.
    for (Row row : {Row{"BOX", true}, Row{"WATER_OBJECT", true}, Row{"TRANSPORT", true}, Row{"Untagged", false}}) {
        PhysicsTestEngine e;
        // The body starts with its own scale 0.5, which the exit does not bring back.
        e.world(area(R"("isOn": true, "useGravity": true, "GravityScale": -0.2)") +
                R"(, {"name": "Thing", "tag": ")" + row.tag + R"(", "position": [0, 3, 0], "components": [
                    {"type": "Rigidbody2D", "gravityScale": 0.5}, {"type": "BoxCollider2D", "size": [0.4, 0.4]}]})");
        auto* body = e.object("Thing").getComponent<Rigidbody2D>();
        // The body falls in from above, so its entry is a real contact. The limit of 200 frames
        // ends the wait if it never gets down to 1.5.
        for (int i = 0; i < 200 && e.object("Thing").transform().position().y > 1.5f; ++i)
            e.frames(1);
        e.frames(2);
        EXPECT_FLOAT_EQ(body->gravityScale(), row.changed ? -0.2f : 0.5f) << row.tag;
        // Out of the area again.
        e.object("Thing").transform().setPosition({5, 5, 0});
        e.frames(2);
        EXPECT_FLOAT_EQ(body->gravityScale(), row.changed ? 1.0f : 0.5f) << row.tag;
    }
}

TEST_F(Props, PushAreaOverwritesTheVelocityEveryStep)
{
    t.world(area(R"("isOn": true, "useGravity": false, "forceDir": [0, 1.5])") +
            R"(, {"name": "Thing", "tag": "BOX", "position": [0, 1, 0], "components": [
                {"type": "Rigidbody2D"}, {"type": "BoxCollider2D", "size": [0.2, 0.2]}]})");
    auto* body = t.object("Thing").getComponent<Rigidbody2D>();
    for (int i = 0; i < 10; ++i) {
        // A fresh opposing velocity before every frame makes a push given once on entry fail. The
        // sideways 3 must vanish too, as the area replaces the velocity and does not add to it.
        body->setVelocity({3, -4});
        t.frames(1);
        // Set in the step, then one step of gravity on top of it.
        EXPECT_NEAR(body->velocity().x, 0, 1e-4);
        EXPECT_NEAR(body->velocity().y, 1.5f, 0.25f);
    }
}

TEST_F(Props, AreaColliderAndHazeFollowIsOnEnableAndDisable)
{
    t.world(R"({"name": "Area", "components": [
        {"type": "BoxCollider2D", "isTrigger": true, "size": [2, 2]}, {"type": "CForceArea", "isOn": false}],
        "children": [{"name": "Haze", "components": [{"type": "SpriteRenderer", "sprite": "fog", "size": [2, 2]}]}]})");
    auto* a = t.object("Area").getComponent<CForceArea>();
    auto* box = t.object("Area").getComponent<BoxCollider2D>();
    auto* picture = t.object("Haze").getComponent<SpriteRenderer>();
    // No frame runs between the calls below, so collider and picture have to switch within the
    // call itself.
    auto on = [&](bool expected) {
        EXPECT_EQ(box->enabled(), expected);
        EXPECT_EQ(picture->enabled(), expected) << "the haze shows exactly while the area works";
    };
    on(false);
    a->enable();
    on(true);
    // init() goes by isOn, which enable() leaves alone: the area was switched on, yet it goes off
    // again.
    a->init();
    on(false);
    // Setting the field by itself switches nothing here; it decides what the next init() brings
    // back, even after disable().
    a->isOn = true;
    a->disable();
    on(false);
    a->init();
    on(true);
}

} // namespace
} // namespace gloam::test
