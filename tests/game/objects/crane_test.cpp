// The crane: its chain spans trolley to hook, and with a weight checker the trolley runs only
// while the hook's load weighs less than the limit.
#include "game/objects/child_weight_checker.h"
#include "game/objects/crane.h"
#include "game/objects/move_object.h"
#include "platform/core/log.h"
#include "platform/physics/physics.h"
#include "support/test_engine.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

namespace gloam::test {
namespace {

// A trolley running right from x = 0 with the hook 2 below it and a pan with its scale on the
// hook; two crates of mass 3 without gravity wait beside the pan.
std::string craneScene(bool useWeight, bool withChecker = true)
{
    // The text begins with a comma because it is spliced in right after the pan's components.
    // Without a checker it is empty and the pan simply has no children.
    std::string checker = withChecker ? R"(, "children": [{"name": "WeightChecker", "position": [0, 0.3, 0],
        "components": [{"type": "BoxCollider2D", "isTrigger": true, "size": [1.4, 0.5]},
                       {"type": "CChildWeightChecker", "MaxChild": 5}]}])"
                                      : "";
    // The links' positions add up: the trolley at y 3 puts the hook and pan at y 1 and the scale's
    // centre at 1.3. The chain starts far off at (7, 7), so finding it between the links proves
    // that the crane moved it.
    return R"({"objects": [
        {"name": "Crane", "components": [{"type": "CCrane", "UseWeight": )" + std::string(useWeight ? "true" : "false") + R"(}],
         "children": [
            {"name": "BaseLink", "position": [0, 3, 0],
             "components": [{"type": "CMoveObject", "destination": [4, 3, 0], "returnPosition": [0, 3, 0], "fMoveSpeed": 1}],
             "children": [{"name": "ConnectionLink", "position": [0, -2, 0], "children": [
                {"name": "Pan", "components": [{"type": "Rigidbody2D", "bodyType": "kinematic"},
                                               {"type": "BoxCollider2D", "size": [1.5, 0.1]}])" + checker + R"(}]}]},
            {"name": "chain", "position": [7, 7, 0]}]},
        {"name": "A", "position": [-8, 0, 0], "components": [{"type": "Rigidbody2D", "mass": 3, "gravityScale": 0},
                                                            {"type": "BoxCollider2D", "size": [0.3, 0.3]}]},
        {"name": "B", "position": [-9, 0, 0], "components": [{"type": "Rigidbody2D", "mass": 3, "gravityScale": 0},
                                                            {"type": "BoxCollider2D", "size": [0.3, 0.3]}]}
    ]})";
}

class Crane : public ::testing::Test {
protected:
    // Adds the physics before the scene is loaded, then keeps pointers to components that the
    // engine owns. The overload below takes a crate's name; without it, load("A") would still
    // compile, as load(true), because a pointer converts to bool.
    void load(bool useWeight, bool withChecker = true)
    {
        t.engine().addSystem(std::make_unique<PhysicsWorld>());
        t.load(craneScene(useWeight, withChecker));
        crane = t.engine().find("Crane")->getComponent<CCrane>();
        mover = t.engine().find("BaseLink")->getComponent<CMoveObject>();
    }
    float trolleyX() { return t.engine().find("BaseLink")->transform().position().x; }
    /// Puts a crate on the pan's scale, wherever the trolley is.
    void load(const char* crate)
    {
        // The pan rides with the trolley, so its position is read at each call. 0.3 above it is
        // the centre of the scale's area, and a crate 0.3 high then clears the pan's top by 0.1.
        // The velocity is zeroed so that the crate does not drift off the scale.
        Vec3 pan = t.engine().find("Pan")->transform().position();
        t.engine().find(crate)->transform().setPosition({pan.x, pan.y + 0.3f, 0});
        t.engine().find(crate)->getComponent<Rigidbody2D>()->setVelocity({0, 0});
    }
    void unload(const char* crate) { t.engine().find(crate)->setActive(false); }

    TestEngine t;
    CCrane* crane = nullptr;
    CMoveObject* mover = nullptr;
};

TEST_F(Crane, TheChainHangsHalfWayFromTrolleyToHook)
{
    load(false);
    t.frames(1);
    Transform& chain = t.engine().find("chain")->transform();
    // The direction down is -90 and the crane takes off another 90, giving -180, which must read
    // back as 180: a reading of -180 would make this difference 360.
    EXPECT_NEAR(std::fabs(chain.localEulerAngles().z - 180), 0, 1e-3); // -90 - 90
    EXPECT_NEAR(chain.position().x, 0, 1e-5);
    // Half-way between the trolley at y 3 and the hook at y 1.
    EXPECT_NEAR(chain.position().y, 2, 1e-5);
}

TEST_F(Crane, TwoCratesOfThreeStopTheTrolleyAndTakingOneOffStartsIt)
{
    load(true);
    t.frames(5);
    // CraneOn is not called here: with UseWeight set, the crane starts the trolley by itself.
    EXPECT_TRUE(mover->bMove); // nothing on the scale
    float x = trolleyX();
    EXPECT_GT(x, 0);

    load("A");
    load("B");
    t.frames(4); // enter, stay, measure at the frame's end, and the crane reads it one frame late
    // 3 + 3 = 6 is over the scale's MaxChild of 5; one crate alone, at 3, is under it.
    EXPECT_FLOAT_EQ(t.engine().find("WeightChecker")->getComponent<CChildWeightChecker>()->fChildWeight, 6);
    EXPECT_FALSE(mover->bMove);
    // Read again only after the stop, as the trolley may have moved on while the crates were being
    // measured.
    x = trolleyX();
    t.frames(20);
    EXPECT_FLOAT_EQ(trolleyX(), x);

    unload("B");
    t.frames(3);
    EXPECT_TRUE(mover->bMove);
    t.frames(10);
    EXPECT_GT(trolleyX(), x);
}

TEST_F(Crane, EmptiedAtOnceItRunsAgain)
{
    load(true);
    load("A");
    load("B");
    t.frames(5);
    ASSERT_FALSE(mover->bMove);
    // Both crates go before the next frame, so the scale has to fall from 6 straight to nothing,
    // without a lighter load measured in between.
    unload("A");
    unload("B");
    t.frames(3);
    EXPECT_TRUE(mover->bMove);
}

TEST_F(Crane, WithoutWeighingTheLoadNeverStopsIt)
{
    load(false);
    // Without weighing, the trolley is driven by CraneOn and CraneOff. The scale is still in the
    // scene and holds 6, so this shows that the crane ignores it, not that there is nothing to
    // read.
    crane->CraneOn();
    load("A");
    load("B");
    t.frames(20);
    EXPECT_TRUE(mover->bMove);
    crane->CraneOff();
    EXPECT_FALSE(mover->bMove);
}

TEST_F(Crane, InitStopsTheTrolleyAndSwitchesTheScale)
{
    load(true);
    t.frames(3);
    crane->init();
    // Checked before another frame runs, because frames with an empty scale set the trolley
    // moving. The scale stays enabled since UseWeight is true.
    EXPECT_FALSE(mover->bMove);
    EXPECT_FALSE(mover->isRepeatMoving);
    EXPECT_TRUE(t.engine().find("WeightChecker")->getComponent<CChildWeightChecker>()->enabled());
}

TEST_F(Crane, WeighingWithoutAScaleIsReportedAndInitGivesItUp)
{
    // The capture has to exist before the scene is loaded, because the message is expected during
    // the load itself.
    log::Capture capture;
    load(true, false);
    EXPECT_TRUE(capture.contains("WeightChecker"));
    t.frames(3);
    EXPECT_FALSE(mover->bMove); // nothing drives it
    crane->init();
    // With no scale to read, init clears UseWeight.
    EXPECT_FALSE(crane->UseWeight);
}

// The crane has no children at all here, so each call and the frames after them must cope without
// a trolley, hook or chain.
TEST(CraneWithoutTrolley, SwitchingDoesNothing)
{
    TestEngine t;
    t.load(R"({"objects": [{"name": "Crane", "components": [{"type": "CCrane"}]}]})");
    CCrane* crane = t.engine().find("Crane")->getComponent<CCrane>();
    crane->CraneOn();
    crane->CraneOff();
    crane->init();
    t.frames(2);
    EXPECT_FALSE(crane->UseWeight);
}

} // namespace
} // namespace gloam::test
