/*
 * Checks when delayed callbacks run, in game time, and what stops them. The fixture gives an owner
 * component to the active scene, and each test hands the engine a callback tied to that owner,
 * then runs frames until it should or should not have fired. Callbacks and the owner's own hooks
 * can write to the same journal, which shows where in a frame a routine runs.
 */
#include "platform/core/engine.h"

#include <gtest/gtest.h>

namespace gloam {
namespace {

class Owner : public Component {
public:
    std::vector<std::string>* journal = nullptr;
    void update() override { journal->push_back("update"); }
    void lateUpdate() override { journal->push_back("late"); }
};

struct RoutineTest : ::testing::Test {
    Engine engine;
    std::vector<std::string> journal;
    Owner* owner = nullptr;
    void SetUp() override
    {
        owner = &engine.activeScene().createObject("owner").addComponent<Owner>();
        // Must be set before the first frame, because update() writes through this pointer
        // unchecked.
        owner->journal = &journal;
        engine.frame(0.02);
        journal.clear();
    }
    /// Real seconds until `done` becomes true, frames of 20 ms.
    double realSecondsUntil(const bool& done)
    {
        double start = engine.time().realtimeSinceStartup();
        // The callback flips the flag during a frame. The bound of 10000 frames, or 200 s, ends
        // the loop if it never does.
        for (int i = 0; i < 10000 && !done; ++i)
            engine.frame(0.02);
        return engine.time().realtimeSinceStartup() - start;
    }
};

TEST_F(RoutineTest, WaitInGameSecondsLastsLongerInRealTimeAtASlowerTimeScale)
{
    bool done = false;
    engine.routines().waitSeconds(owner, 1.0f, [&] { done = true; });
    // A wait can only end on a frame, so the tolerance is one frame of 0.02 s and a little for
    // rounding.
    EXPECT_NEAR(realSecondsUntil(done), 1.0, 0.021);

    engine.time().setTimeScale(0.8f);
    done = false;
    engine.routines().waitSeconds(owner, 1.0f, [&] { done = true; });
    // One game second at scale 0.8 takes 1 / 0.8 = 1.25 real seconds.
    EXPECT_NEAR(realSecondsUntil(done), 1.25, 0.021);
}

TEST_F(RoutineTest, TimeScaleZeroHoldsAWait)
{
    bool done = false;
    engine.routines().waitSeconds(owner, 0.1f, [&] { done = true; });
    engine.time().setTimeScale(0);
    // These frames cover a full real second, ten times the wait.
    for (int i = 0; i < 50; ++i)
        engine.frame(0.02);
    EXPECT_FALSE(done);
    engine.time().setTimeScale(1);
    // Six frames give 0.12 s of game time, just past the 0.1 s asked for.
    for (int i = 0; i < 6; ++i)
        engine.frame(0.02);
    EXPECT_TRUE(done);
}

TEST_F(RoutineTest, StoppedRoutineNeverGoesOn)
{
    int runs = 0;
    RoutineHandle h = engine.routines().waitSeconds(owner, 0.1f, [&] { ++runs; });
    engine.frame(0.02);
    engine.routines().stop(h);
    for (int i = 0; i < 20; ++i)
        engine.frame(0.02);
    EXPECT_EQ(runs, 0);
    EXPECT_FALSE(engine.routines().isPending(h));
}

TEST_F(RoutineTest, DeactivatingTheOwnerStopsItsRoutines)
{
    int runs = 0;
    engine.routines().waitSeconds(owner, 0.05f, [&] { ++runs; });
    // Off and on again with no frame between: the routine is dropped at the deactivation itself
    // and does not come back with the owner.
    owner->gameObject().setActive(false);
    owner->gameObject().setActive(true);
    for (int i = 0; i < 10; ++i)
        engine.frame(0.02);
    EXPECT_EQ(runs, 0);
}

TEST_F(RoutineTest, DueRoutinesRunAfterFrameTicksAndEndOfFrameAfterLateTicks)
{
    engine.routines().waitSeconds(owner, 0.0f, [&] { journal.push_back("due"); });
    engine.routines().waitEndOfFrame(owner, [&] { journal.push_back("end of frame"); });
    engine.frame(0.02);
    // Even a wait of zero does not run at once; it falls between the update and late ticks of the
    // next frame.
    EXPECT_EQ(journal, (std::vector<std::string>{"update", "due", "late", "end of frame"}));
}

TEST_F(RoutineTest, SeveralRoutinesOfOneOwnerEachRunTheirOwnStep)
{
    std::vector<int> order;
    engine.routines().waitSeconds(owner, 0.1f, [&] { order.push_back(1); });
    engine.routines().waitSeconds(owner, 0.05f, [&] { order.push_back(2); });
    for (int i = 0; i < 10; ++i)
        engine.frame(0.02);
    // The shorter wait finishes first although it was registered second.
    EXPECT_EQ(order, (std::vector<int>{2, 1}));
}

} // namespace
} // namespace gloam
