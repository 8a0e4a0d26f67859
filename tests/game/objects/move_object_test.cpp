// The mover: its path between the two ends, its turning and limits, the elevator's speed
// profile, and its reset.
#include "game/objects/move_object.h"
#include "platform/core/game_object.h"
#include "support/test_engine.h"

#include <gtest/gtest.h>

#include <string>

namespace gloam::test {
namespace {

class MoveObjectTest : public ::testing::Test {
protected:
    /// One object "M" at `position` with a mover of these fields (JSON, no braces).
    CMoveObject& mover(const std::string& fields, const std::string& position = "[0, 0, 0]",
                       const std::string& tag = "Untagged")
    {
        t.load(R"({"objects": [{"name": "M", "tag": ")" + tag + R"(", "position": )" + position +
               R"(, "components": [{"type": "CMoveObject", )" + fields + "}]}]}");
        GameObject* o = t.engine().find("M");
        m = o->getComponent<CMoveObject>();
        return *m;
    }
    Vec3 at() const { return m->transform().localPosition(); }
    float angle() const { return m->transform().localEulerAngles().z; }

    TestEngine t;
    CMoveObject* m = nullptr;
};

TEST_F(MoveObjectTest, RepeatingMoverTurnsAroundAtEachEnd)
{
    mover(R"("bMove": true, "fMoveSpeed": 1, "destination": [2, 0, 0], "returnPosition": [0, 0, 0])");
    struct Row {
        int frames; // frames of 0.02 s from the start
        float x;
    };
    for (Row row : {Row{50, 1}, Row{100, 2}, Row{150, 1}, Row{200, 0}, Row{250, 1}, Row{300, 2}}) {
        t.frames(row.frames - static_cast<int>(t.engine().time().frameCount()));
        EXPECT_NEAR(at().x, row.x, 1e-3) << "after " << row.frames << " frames";
    }
}

TEST_F(MoveObjectTest, WithoutRepeatStopsAtTheTargetAndStaysMoving)
{
    mover(R"("bMove": true, "isRepeatMoving": false, "fMoveSpeed": 2, "destination": [0, 1, 0], "returnPosition": [0, 0, 0])");
    t.frames(100);
    EXPECT_NEAR(at().y, 1, 1e-6);
    EXPECT_TRUE(m->bMove);
    EXPECT_TRUE(m->isArrivalDes());
}

TEST_F(MoveObjectTest, EndsAndTargets)
{
    auto& mo = mover(R"("destination": [3, 1, 7], "returnPosition": [-1, 0, 2], "fMoveSpeed": 0.0005)",
                     "[1, 1, 4]");
    // The destination takes the object's own depth; the return end keeps its own.
    EXPECT_EQ(mo.currentTarget(), Vec3(3, 1, 4));
    EXPECT_EQ(mo.getDir(), Vec2(2, 0));
    EXPECT_EQ(mo.getInitPosition(), Vec2(1, 1));
    EXPECT_FLOAT_EQ(mo.fMoveSpeed, 1) << "a speed below 0.001 becomes 1";

    mo.switchTarget();
    EXPECT_EQ(mo.currentTarget(), Vec3(-1, 0, 2));
    mo.switchTarget();
    EXPECT_EQ(mo.currentTarget(), Vec3(3, 1, 4));

    // A target that is neither end (the destination was moved) goes to the return end.
    mo.destination = {5, 5, 4};
    mo.switchTarget();
    EXPECT_EQ(mo.currentTarget(), Vec3(-1, 0, 2));
    mo.changeTarget2Des();
    EXPECT_EQ(mo.currentTarget(), Vec3(5, 5, 4));
    mo.changeTarget2Retrun();
    EXPECT_EQ(mo.currentTarget(), Vec3(-1, 0, 2));

    struct Speed {
        void (CMoveObject::*set)();
        float value;
    };
    for (Speed s : {Speed{&CMoveObject::setMoveSpeed_025, 0.25f}, Speed{&CMoveObject::setMoveSpeed_005, 0.05f},
                    Speed{&CMoveObject::setMoveSpeed_1, 1}}) {
        (mo.*s.set)();
        EXPECT_FLOAT_EQ(mo.fMoveSpeed, s.value);
    }
}

TEST_F(MoveObjectTest, ElevatorAcceleratesFromStandstillAndBrakesNearTheTarget)
{
    mover(R"("bMove": true, "isRepeatMoving": false, "fMoveSpeed": 3, "destination": [0, 4, 0])", "[0, 0, 0]",
          "ELEVATOR");
    EXPECT_FLOAT_EQ(m->fMoveSpeed, 0);
    struct Row {
        int frame; // frames of 0.02 s run
        float speed;
        float y;
    };
    // Each tick moves at the speed from before its own change: the first one does not move.
    // Accelerating by 2.5 a second reaches the cap of 1 after 0.4 s, whatever the scene speed.
    for (Row row : {Row{1, 0.05f, 0}, Row{2, 0.1f, 0.001f}, Row{3, 0.15f, 0.003f}, Row{20, 1, 0.19f},
                    Row{30, 1, 0.39f}}) {
        t.frames(row.frame - static_cast<int>(t.engine().time().frameCount()));
        EXPECT_NEAR(m->fMoveSpeed, row.speed, 1e-4) << "frame " << row.frame;
        EXPECT_NEAR(at().y, row.y, 1e-4) << "frame " << row.frame;
    }
    // Within 0.5 of the target it brakes by 1.2 a second, down to 0.2 and no lower.
    while (m->getDir().y >= 0.5f)
        t.frames(1);
    float before = m->fMoveSpeed;
    t.frames(1);
    EXPECT_NEAR(m->fMoveSpeed, before - 0.024f, 1e-4);
    t.frames(100);
    EXPECT_NEAR(m->fMoveSpeed, 0.2f, 1e-6);
    EXPECT_NEAR(at().y, 4, 1e-6);
}

TEST_F(MoveObjectTest, RotationStepsAndLimitsMeasuredFromZero)
{
    struct Row {
        const char* name;
        const char* fields;
        float startAngle;
        int frames;
        float lo, hi; // where the angle ends up
    };
    // 100 degrees a second at speed 1: 2 degrees a frame.
    const Row rows[] = {
        {"counter-clockwise, limit 45, from 0", R"("fRotationLimit": 45, "bRight": false)", 0, 60, 45, 47},
        {"clockwise, limit 45, from 0", R"("fRotationLimit": 45, "bRight": true)", 0, 60, 313, 315},
        {"clockwise, limit 45, from between the limits", R"("fRotationLimit": 45, "bRight": true)", 90, 60, 90, 90},
        {"clockwise, no limit", R"("bRight": true)", 0, 10, 340, 340},
        {"counter-clockwise, no limit, speed 0.5", R"("bRight": false, "fRotationSpeed": 0.5)", 10, 10, 20, 20},
    };
    for (const Row& row : rows) {
        TestEngine fresh;
        fresh.load(std::string(R"({"objects": [{"name": "M", "rotation": [0, 0, )") + std::to_string(row.startAngle) +
                   R"(], "components": [{"type": "CMoveObject", "bRotation": true, )" + row.fields + "}]}]}");
        GameObject* o = fresh.engine().find("M");
        fresh.frames(row.frames);
        float z = o->transform().localEulerAngles().z;
        EXPECT_GE(z, row.lo - 1e-3f) << row.name;
        EXPECT_LE(z, row.hi + 1e-3f) << row.name;
    }
}

TEST_F(MoveObjectTest, InitRestoresPlacementFlagsAndSpeedButKeepsTheTarget)
{
    auto& mo = mover(R"("bMove": true, "fMoveSpeed": 2, "destination": [1, 0, 0], "returnPosition": [-1, 0, 0],
                       "bRotation": true, "bRight": false)", "[0, 0, 0]");
    t.frames(40); // reached the destination at 0.5 s and turned around
    ASSERT_EQ(mo.currentTarget(), Vec3(-1, 0, 0));
    mo.isMoveStop();
    mo.isRotationStop();
    mo.bRight = true;
    mo.setMoveSpeed_005();

    mo.init();
    EXPECT_EQ(at(), Vec3(0, 0, 0));
    EXPECT_FLOAT_EQ(angle(), 0);
    EXPECT_TRUE(mo.bMove);
    EXPECT_TRUE(mo.bRotation);
    EXPECT_FALSE(mo.bRight);
    EXPECT_FLOAT_EQ(mo.fMoveSpeed, 2);
    EXPECT_EQ(mo.currentTarget(), Vec3(-1, 0, 0)) << "still heading for the end it was heading for";
}

TEST_F(MoveObjectTest, ElevatorInitRestartsAtItsDefaultSpeed)
{
    auto& mo = mover(R"("fMoveSpeed": 0.7, "destination": [0, 2, 0])", "[0, 0, 0]", "ELEVATOR");
    EXPECT_FLOAT_EQ(mo.fMoveSpeed, 0);
    mo.init();
    EXPECT_FLOAT_EQ(mo.fMoveSpeed, 0.7f);
}

} // namespace
} // namespace gloam::test
