// The crane's scale: the sum of the masses resting in its area over one frame, each body once,
// and nothing once the last load has left.
#include "game/objects/child_weight_checker.h"
#include "platform/physics/physics.h"
#include "support/test_engine.h"

#include <gtest/gtest.h>

#include <memory>

namespace gloam::test {
namespace {

class WeightChecker : public ::testing::Test {
protected:
    WeightChecker()
    {
        t.engine().addSystem(std::make_unique<PhysicsWorld>());
        // A scale area over a floor, two crates of mass 3 resting in it, and one crate with two
        // colliders off to the side.
        t.load(R"({"objects": [
            {"name": "Floor", "position": [0, -0.5, 0], "components": [{"type": "BoxCollider2D", "size": [20, 1]}]},
            {"name": "WeightChecker", "position": [0, 0.5, 0],
             "components": [{"type": "BoxCollider2D", "isTrigger": true, "size": [2, 1]}, {"type": "CChildWeightChecker"}]},
            {"name": "A", "position": [-0.5, 0.25, 0],
             "components": [{"type": "Rigidbody2D", "mass": 3}, {"type": "BoxCollider2D", "size": [0.5, 0.5]}]},
            {"name": "B", "position": [0.5, 0.25, 0],
             "components": [{"type": "Rigidbody2D", "mass": 3}, {"type": "BoxCollider2D", "size": [0.5, 0.5]}]},
            {"name": "Twin", "position": [6, 0.25, 0],
             "components": [{"type": "Rigidbody2D", "mass": 2}, {"type": "BoxCollider2D", "size": [0.5, 0.5]},
                            {"type": "CircleCollider2D", "radius": 0.2}]}
        ]})");
        checker = t.engine().find("WeightChecker")->getComponent<CChildWeightChecker>();
    }

    void moveTo(const char* name, float x) { t.engine().find(name)->transform().setPosition({x, 0.25f, 0}); }

    TestEngine t;
    CChildWeightChecker* checker = nullptr;
};

TEST_F(WeightChecker, TwoCratesOfThreeWeighSixAndStopTheLift)
{
    EXPECT_FLOAT_EQ(checker->MaxChild, 5);
    t.frames(3);
    EXPECT_FLOAT_EQ(checker->fChildWeight, 6);
    EXPECT_FALSE(checker->isLift());

    moveTo("B", -6);
    t.frames(3);
    EXPECT_FLOAT_EQ(checker->fChildWeight, 3);
    EXPECT_TRUE(checker->isLift());
}

TEST_F(WeightChecker, WhenTheLastLoadLeavesTheScaleReadsNothing)
{
    // Both at once: no frame weighs one crate, so keeping the last measure would keep 6.
    t.frames(3);
    moveTo("A", -6);
    moveTo("B", -8);
    t.frames(3);
    EXPECT_FLOAT_EQ(checker->fChildWeight, 0);
    EXPECT_TRUE(checker->isLift());
}

TEST_F(WeightChecker, ASwitchedOffScaleMeasuresAgainWhenSwitchedOn)
{
    struct Switcher : Component {
        GameObject* scale = nullptr;
        int frame = 0;
        void update() override
        {
            ++frame;
            if (frame == 4)
                scale->setActive(false); // after the frame's stay reports, before its measure
        }
    };
    Switcher& switcher = t.engine().find("Floor")->addComponent<Switcher>();
    switcher.scale = t.engine().find("WeightChecker");
    t.frames(4);
    switcher.scale->setActive(true);
    moveTo("B", -6);
    t.frames(3);
    EXPECT_FLOAT_EQ(checker->fChildWeight, 3);
}

TEST_F(WeightChecker, EachBodyWeighsOnceAFrame)
{
    // Two physics steps in one frame weigh the crates once.
    t.frames(3);
    t.frames(1, 0.04);
    EXPECT_FLOAT_EQ(checker->fChildWeight, 6);

    // A body touching the area with two colliders weighs once as well.
    moveTo("A", -6);
    moveTo("B", -8);
    moveTo("Twin", 0);
    t.frames(3);
    EXPECT_FLOAT_EQ(checker->fChildWeight, 2);
    t.frames(1, 0.04);
    EXPECT_FLOAT_EQ(checker->fChildWeight, 2);
}

TEST_F(WeightChecker, TheMeasureCompletesAtTheEndOfTheFrame)
{
    struct Reader : Component {
        CChildWeightChecker* checker = nullptr;
        float seen = -1;
        void update() override { seen = checker->fChildWeight; }
    };
    Reader& reader = t.engine().find("Floor")->addComponent<Reader>();
    reader.checker = checker;
    t.frames(3);
    moveTo("B", -6);
    t.frames(1);
    EXPECT_FLOAT_EQ(reader.seen, 6); // the frame tick still sees the last frame's measure
    EXPECT_FLOAT_EQ(checker->fChildWeight, 3);
}

TEST_F(WeightChecker, AfterInitItReadsItsStartWeightUntilItHasWeighedAgain)
{
    // A respawn puts the loads back and resets the scale at once: until it has weighed them, its
    // reading must not be the one from before, which would run the crane.
    checker->fChildWeight = 9;
    checker->awake(); // as if the scene had said 9
    t.frames(3);
    moveTo("B", -6);
    t.frames(3);
    ASSERT_FLOAT_EQ(checker->fChildWeight, 3);
    moveTo("B", 0.5f);
    checker->init();
    EXPECT_FLOAT_EQ(checker->fChildWeight, 9);
    EXPECT_FALSE(checker->isLift());
    t.frames(3);
    EXPECT_FLOAT_EQ(checker->fChildWeight, 6);
}

} // namespace
} // namespace gloam::test
