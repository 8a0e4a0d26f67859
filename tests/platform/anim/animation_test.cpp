/*
 * Plays clips through Animation and Animator and checks which events fire in which frame and what
 * the curves write. Clips come from JSON given to loadThing, gameFrames then advances by game
 * time, and AnimProbe keeps a shared list of entries such as mid@26, the operation and its frame.
 * A clip is at time 0 in the frame that starts it, so with a steady dt a clip begun in frame 1 is
 * at (n - 1) * dt in frame n.
 */
#include "anim_probe.h"

#include "platform/core/log.h"

#include <gtest/gtest.h>

namespace gloam::test {
namespace {

// A one-second clip with events at its start, middle and end.
std::string threeEventClip(const std::string& wrap)
{
    // The end comes first in this list, yet the tests expect firing in time order: unlike curve
    // keys, events need not be given sorted.
    return R"({"name": "a", "length": 1, "wrap": ")" + wrap +
           R"(", "events": [[1, "onEnd"], [0, "onStart"], [0.5, "onMid"]]})";
}

struct FiringCase {
    const char* wrap;
    float dt;
    int frames;
    /// Event@frame in firing order; the clip starts (time 0) in frame 1.
    const char* fired;
    // At its end a once clip stops playing, while a clamp clip still counts as playing.
    bool playingAfter;
};

void PrintTo(const FiringCase& c, std::ostream* os) { *os << c.wrap << " dt " << c.dt; }

class EventFiring : public ::testing::TestWithParam<FiringCase> { };

TEST_P(EventFiring, EachEventOncePerPassAtItsFrameEvenWhenAFrameSkipsIt)
{
    const FiringCase& c = GetParam();
    AnimEngine e;
    e.loadThing(R"([{"type": "AnimProbe"}, {"type": "Animation", "defaultClip": "a", "clips": [)" + threeEventClip(c.wrap) +
                "]}]");
    e.gameFrames(c.frames, c.dt);
    EXPECT_EQ(AnimProbe::firedText(), c.fired);
    EXPECT_EQ(e.thing().getComponent<Animation>()->isPlaying(), c.playingAfter);
}

// An event belongs to the frame whose step reaches it. At dt 0.02 the middle is reached after 25
// steps, in frame 26. At dt 2 frame 2 goes from 0 to 2 and fires all it passed, in time order. For
// the loop that is two passes, and since the second ends exactly on the wrap, the start of a third
// fires too.
INSTANTIATE_TEST_SUITE_P(Anim, EventFiring,
    ::testing::Values(FiringCase{"once", 0.02f, 80, "start@1 mid@26 end@51", false},
                      FiringCase{"once", 0.5f, 6, "start@1 mid@2 end@3", false},
                      FiringCase{"once", 2.0f, 4, "start@1 mid@2 end@2", false},
                      FiringCase{"clamp", 0.02f, 80, "start@1 mid@26 end@51", true},
                      FiringCase{"clamp", 2.0f, 4, "start@1 mid@2 end@2", true},
                      // Two seconds of a one-second loop: the end and the next start share a moment.
                      FiringCase{"loop", 0.02f, 101, "start@1 mid@26 end@51 start@51 mid@76 end@101 start@101", true},
                      FiringCase{"loop", 0.5f, 5, "start@1 mid@2 end@3 start@3 mid@4 end@5 start@5", true},
                      FiringCase{"loop", 2.0f, 2, "start@1 mid@2 end@2 start@2 mid@2 end@2 start@2", true}));

TEST(AnimEvents, AFrameThatWrapsAShortLoopManyTimesFiresAtMostThirtyTwoPasses)
{
    AnimEngine e;
    e.loadThing(R"([{"type": "AnimProbe"}, {"type": "Animation", "defaultClip": "tick",
        "clips": [{"name": "tick", "length": 0.25, "wrap": "loop", "events": [[0.125, "onMid"]]}]}])");
    e.gameFrames(2, 10.0f); // 40 wraps in the second frame
    EXPECT_EQ(AnimProbe::fired().size(), 32u);
    // One more pass gives one more event, so the 8 passes above the limit are dropped and not made
    // up later.
    e.gameFrames(1, 0.25f);
    EXPECT_EQ(AnimProbe::fired().size(), 33u);
}

TEST(AnimEvents, AnEventThatPlaysAnotherClipDropsTheRestOfTheOldClipsEvents)
{
    AnimEngine e;
    e.loadThing(R"([{"type": "AnimProbe"}, {"type": "Animation", "defaultClip": "a", "clips": [
        {"name": "a", "length": 1, "events": [[0.5, "playB"], [0.6, "onMid"], [1, "onEnd"]]},
        {"name": "b", "length": 1, "events": [[0, "onB"]]}]}])");
    // Frame 1 is at 0, where clip a has no event. Frame 2 runs past 0.5, 0.6 and 1 in one step, so
    // onMid and onEnd were due in the same frame as playB.
    e.gameFrames(3, 2.0f);
    // The new clip starts from 0 at the next pass.
    EXPECT_EQ(AnimProbe::firedText(), "playB@2 b@3");
    EXPECT_TRUE(e.thing().getComponent<Animation>()->isPlaying("b"));
}

TEST(AnimPlayback, PlayRestartsFromZeroAndAnUnknownNameIsLoggedAndIgnored)
{
    AnimEngine e;
    e.loadThing(R"([{"type": "AnimProbe"}, {"type": "Animation", "playAutomatically": false, "clips": [)" +
                threeEventClip("once") + "]}]");
    Animation& animation = *e.thing().getComponent<Animation>();
    e.gameFrames(3, 0.1f);
    EXPECT_FALSE(animation.isPlaying());
    EXPECT_EQ(AnimProbe::firedText(), "");

    ASSERT_TRUE(animation.play("a"));
    // Frame 4 is at 0, so four frames bring the clip to 0.3 and not to 0.4.
    e.gameFrames(4, 0.1f);
    EXPECT_NEAR(animation.time(), 0.3f, 1e-5f);
    // Playing the running clip again is a new start: frame 8 is at 0 and fires onStart once more.
    ASSERT_TRUE(animation.play("a"));
    EXPECT_TRUE(animation.isPlaying("a"));
    e.gameFrames(1, 0.1f);
    EXPECT_EQ(animation.time(), 0.0f);
    EXPECT_EQ(AnimProbe::firedText(), "start@4 start@8");

    log::Capture capture;
    EXPECT_FALSE(animation.play("battery of"));
    EXPECT_TRUE(capture.contains("Animation on \"/Thing\": no clip named \"battery of\"")) << capture.joined();
    EXPECT_TRUE(animation.isPlaying("a"));
}

TEST(AnimPlayback, AClipPlayedInAnotherComponentsAwakeWinsOverTheDefault)
{
    AnimEngine e;
    e.loadThing(R"([{"type": "AnimProbe", "playOnAwake": "b"}, {"type": "Animation", "defaultClip": "a", "clips": [
        {"name": "a", "length": 1, "events": [[0, "onStart"]]}, {"name": "b", "length": 1, "events": [[0, "onB"]]}]}])");
    e.gameFrames(2, 0.1f);
    // Had the default clip begun as well, the text would also hold start@1.
    EXPECT_EQ(AnimProbe::firedText(), "b@1");
}

TEST(AnimSampling, CurvesDriveTransformActiveColourAndMaterialOnGameTime)
{
    AnimEngine e;
    e.loadThing(R"([{"type": "Animation", "defaultClip": "move", "clips": [{"name": "move", "length": 1, "curves": [
            {"property": "localPosition.x", "keys": [[0, 0], [1, 4]]},
            {"path": "arm/hand", "property": "localEulerAngles.z", "keys": [[0, 0], [1, 90]]},
            {"path": "arm", "property": "localScale.y", "keys": [[0, 1], [1, 3]]},
            {"path": "arm", "property": "active", "keys": [[0, 1], [0.4, 0], [0.9, 1]]},
            {"path": "arm/hand", "property": "color.a", "keys": [[0, 1], [0.5, 0.5], [1, 0]]},
            {"path": "arm/hand", "property": "material._Cut", "keys": [[0, 0], [1, 0.3]]}]}]}])",
                R"([{"name": "arm", "children": [{"name": "hand", "components": [{"type": "AnimProbe"}]}]}])");
    GameObject& arm = *e.thing().children()[0];
    GameObject& hand = *arm.children()[0];
    AnimProbe& probe = *hand.getComponent<AnimProbe>();

    e.gameFrames(3, 0.125f); // time 0.25
    EXPECT_NEAR(e.thing().transform().localPosition().x, 1.0f, 1e-5f);
    EXPECT_NEAR(hand.transform().localEulerAngles().z, 22.5f, 1e-4f);
    EXPECT_NEAR(arm.transform().localScale().y, 1.5f, 1e-5f);
    EXPECT_TRUE(arm.activeSelf());
    EXPECT_NEAR(probe.color.a, 0.75f, 1e-5f);
    // Only alpha has a curve, so red keeps what the component had.
    EXPECT_EQ(probe.color.r, 1.0f);
    EXPECT_NEAR(probe.cut, 0.075f, 1e-5f);

    e.gameFrames(2, 0.125f); // time 0.5: the step has switched the arm off
    EXPECT_FALSE(arm.activeSelf());
    // The hand is below the arm, and its curves go on while the arm is off.
    EXPECT_NEAR(probe.color.a, 0.5f, 1e-5f);

    e.gameFrames(5, 0.0f); // time scale 0 freezes the clip
    EXPECT_NEAR(e.thing().transform().localPosition().x, 2.0f, 1e-5f);

    e.gameFrames(5, 0.125f); // past the end: a once clip leaves the last values
    EXPECT_FALSE(e.thing().getComponent<Animation>()->isPlaying());
    EXPECT_NEAR(e.thing().transform().localPosition().x, 4.0f, 1e-5f);
    EXPECT_NEAR(hand.transform().localEulerAngles().z, 90.0f, 1e-4f);
    EXPECT_TRUE(arm.activeSelf());
    EXPECT_NEAR(probe.color.a, 0.0f, 1e-5f);
    EXPECT_NEAR(probe.cut, 0.3f, 1e-5f);
}

TEST(AnimSampling, NothingMovesWhileThePlayersObjectIsInactive)
{
    AnimEngine e;
    e.loadThing(R"([{"type": "Animation", "defaultClip": "move", "clips": [{"name": "move", "length": 1, "curves": [
            {"property": "localPosition.x", "keys": [[0, 0], [1, 4]]}]}]}])");
    GameObject& thing = e.thing();
    e.gameFrames(2, 0.25f);
    thing.setActive(false);
    e.gameFrames(4, 0.25f);
    thing.setActive(true);
    // The clip resumes at 0.25 and this frame brings it to 0.5, so x is 2. Had time run on while
    // inactive it would be 4, and a restart would give 0.
    e.gameFrames(1, 0.25f);
    EXPECT_NEAR(thing.transform().localPosition().x, 2.0f, 1e-5f);
}

// Loads one Animator with four states, keyed by values with gaps. Each clip has an event at 0, so
// the fired events show in which frame a state was entered.
class AnimatorTest : public ::testing::Test {
protected:
    AnimEngine e;
    Animator* animator = nullptr;

    void SetUp() override
    {
        e.loadThing(R"([{"type": "AnimProbe"}, {"type": "Animator", "states": [
            {"state": 0, "clip": {"name": "idle", "length": 1, "wrap": "loop", "events": [[0, "onStart"]]}},
            {"state": 2, "clip": {"name": "jump", "length": 1, "events": [[0, "onB"], [0.5, "toFall"], [0.6, "onMid"]]}},
            {"state": 4, "clip": {"name": "fall", "length": 1, "wrap": "loop", "events": [[0, "onEnd"]]}},
            {"state": 5, "clip": {"name": "run", "length": 2, "wrap": "loop", "events": [[0, "onMid"]]}}]}])");
        animator = e.thing().getComponent<Animator>();
    }
};

TEST_F(AnimatorTest, AChangeOfStateStartsItsClipAndTheSameValueDoesNotRestartIt)
{
    e.gameFrames(2, 0.1f);
    EXPECT_EQ(animator->currentState(), 0);
    animator->setInteger("State", 5);
    EXPECT_EQ(animator->getInteger("State"), 5);
    e.gameFrames(3, 0.1f); // frames 3..5
    animator->setInteger("State", 5);
    e.gameFrames(2, 0.1f);
    EXPECT_EQ(animator->currentClip()->name, "run");
    // Restarted by the second call, the clip would be at 0.1 s, which is 0.05.
    EXPECT_NEAR(animator->normalizedTime(), 0.2f, 1e-5f); // 0.4 s of 2
    // A value without a state keeps the current clip.
    animator->setInteger("State", 9);
    e.gameFrames(1, 0.1f);
    EXPECT_EQ(animator->currentState(), 5);
    animator->setInteger("State", 0);
    e.gameFrames(1, 0.1f);
    EXPECT_EQ(AnimProbe::firedText(), "start@1 mid@3 start@9");
}

TEST_F(AnimatorTest, AStateChangedByAnEventDropsTheRestOfTheOldClipsEvents)
{
    e.gameFrames(1, 0.1f);
    animator->setInteger("State", 2);
    // Frame 2 starts jump at 0 whatever its dt. Frame 3 then passes both toFall at 0.5 and onMid
    // at 0.6, and only the first fires.
    e.gameFrames(2, 2.0f);
    EXPECT_EQ(AnimProbe::firedText(), "start@1 b@2 toFall@3");
    e.gameFrames(1, 0.1f);
    EXPECT_EQ(animator->currentState(), 4);
    EXPECT_EQ(AnimProbe::firedText(), "start@1 b@2 toFall@3 end@4");
}

} // namespace
} // namespace gloam::test
