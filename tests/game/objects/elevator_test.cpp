// The elevator: its ride states through the door clips, the motor sound's swell, and its reset.
#include "game/objects/elevator.h"
#include "game/objects/move_object.h"
#include "game/progress/progress_keeper.h"
#include "platform/anim/animation.h"
#include "platform/anim/animation_system.h"
#include "platform/audio/audio_source.h"
#include "platform/core/game_object.h"
#include "support/test_engine.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace gloam::test {
namespace {

/// A keeper with a stored volume, for the motor's master volume.
class VolumeKeeper : public MultiPlayMenuManager {
public:
    explicit VolumeKeeper(int volume)
    {
        mProgress.data.iVolume = volume;
        // The elevator reaches the stored volume through this shared pointer, so a keeper has to
        // be in place while the scene runs. The destructor clears it again, or later tests would
        // follow a pointer to a dead local.
        Instance = this;
    }
    ~VolumeKeeper() override { Instance = nullptr; }
    bool ShowAD(bool) override { return false; }
    void SaveProgress() override {}
    void UnlockAchievement() override {}
};

class ElevatorTest : public ::testing::Test {
protected:
    // The ride moves on through events on the door clips, so the scene needs a system that plays
    // them.
    ElevatorTest() { t.engine().addSystem(std::make_unique<AnimationSystem>(t.engine())); }

    /// A cabin at y = 0 that rides 4 units up (destination) and back (returnPosition); the door
    /// clips start the ride and make it ready again, as a scene wires them.
    void load(const std::string& elevatorFields = "")
    {
        // The extra fields are spliced in straight after TriggerOff, the last field of CElevator,
        // so a non-empty argument has to begin with a comma.
        t.load(R"({"objects": [{"name": "Cabin", "tag": "ELEVATOR", "components": [
            {"type": "CMoveObject", "fMoveSpeed": 1, "destination": [0, 4, 0], "returnPosition": [0, 0, 0]},
            {"type": "AudioSource", "playOnAwake": false},
            {"type": "Animation", "playAutomatically": false, "clips": [
                {"name": "elevator up", "length": 0.5, "events": [[0, "Ani_DoorCloseSound"], [0.5, "Finish_ElevatorUpDownMotion"]]},
                {"name": "elevator down", "length": 0.5, "events": [[0, "Ani_DoorCloseSound"], [0.5, "Finish_ElevatorUpDownMotion"]]},
                {"name": "elevator up end", "length": 0.5, "events": [[0, "Ani_DoorOpenSound"], [0.5, "PrepareMove"], [0.5, "enableSwitch"]]},
                {"name": "elevator down end", "length": 0.5, "events": [[0, "Ani_DoorOpenSound"], [0.5, "PrepareMove"], [0.5, "enableSwitch"]]}]},
            {"type": "CElevator", "audios": ["elevator-door-open", "elevator-door-close", "elevator-motor"],
             "TriggerOn": [{"target": "/Cabin", "component": "CMoveObject", "op": "changeTarget2Des"}],
             "TriggerOff": [{"target": "/Cabin", "component": "CMoveObject", "op": "changeTarget2Retrun"}])" +
               elevatorFields + R"(}],
            "children": [{"name": "TargetPosition", "position": [0.3, 0, 0]}]}]})");
        GameObject* o = t.engine().find("Cabin");
        e = o->getComponent<CElevator>();
        m = o->getComponent<CMoveObject>();
        clips = o->getComponent<Animation>();
        sound = o->getComponent<AudioSource>();
    }
    float y() const { return m->transform().localPosition().y; }
    std::string clip() const { return clips->currentClip() ? clips->currentClip()->name : ""; }
    /// Runs frames until done() holds (at most 20 s).
    template <class Done>
    void until(Done done)
    {
        // The condition is tested before the first frame, so one that already holds runs none.
        // Running out of frames is not reported here; the checks after the call have to notice it.
        for (int i = 0; i < 1000 && !done(); ++i)
            t.frames(1);
    }

    TestEngine t;
    // These point into the scene that t owns and stay null until load() has run.
    CElevator* e = nullptr;
    CMoveObject* m = nullptr;
    Animation* clips = nullptr;
    AudioSource* sound = nullptr;
};

TEST_F(ElevatorTest, RideGoesThroughDoorsRidingArrivedAndReady)
{
    load();
    EXPECT_EQ(e->getTriggerType(), CTriggerObject::TYPE_LEVER);
    EXPECT_EQ(e->getObjectType(), CTriggerObject::OBJ_ELEVATOR);
    EXPECT_EQ(e->getButtonTargetPosition(), t.engine().find("TargetPosition"));
    // Thirty frames of 0.02 s make 0.6 s, longer than a door clip of 0.5 s, so a clip begun with
    // the scene is over.
    t.frames(30);

    struct Ready {
        bool moving, arrived, enabled;
    };
    // The three flags together tell the states apart: doors closing has none set, riding has bMove
    // alone, and arrived keeps bMove set beside arrived().
    auto expect = [&](Ready r, const char* state) {
        EXPECT_EQ(m->bMove, r.moving) << state;
        EXPECT_EQ(e->arrived(), r.arrived) << state;
        EXPECT_EQ(e->isEnable, r.enabled) << state;
    };
    expect({false, false, true}, "ready");

    // The way down starts from what the way up leaves behind, the cabin at y = 4 and the switch
    // on, so the order matters.
    for (bool up : {true, false}) {
        e->useSwitch();
        EXPECT_EQ(e->IsOn(), up);
        EXPECT_EQ(e->goingUp(), up);
        t.frames(1);
        EXPECT_EQ(clip(), up ? "elevator up" : "elevator down");
        expect({false, false, false}, "doors");
        EXPECT_FALSE(e->isSwitchEnabled()) << "the player may not pull it now";

        // The closing clip sets the cabin moving with its last event, at 0.5 s.
        until([&] { return m->bMove; });
        expect({true, false, false}, "riding");
        EXPECT_TRUE(sound->isPlaying()) << "the motor";
        EXPECT_TRUE(sound->loop());

        until([&] { return e->arrived(); });
        expect({true, true, false}, "arrived");
        EXPECT_NEAR(y(), up ? 4 : 0, 1e-6);
        EXPECT_EQ(clip(), up ? "elevator up end" : "elevator down end");
        EXPECT_FALSE(sound->isPlaying());

        // The two events at the end of the opening clip bring the cabin from arrived back to
        // ready.
        until([&] { return e->isEnable; });
        expect({false, false, true}, "ready again");
    }
}

TEST_F(ElevatorTest, PullWhileArrivedFlipsTheSwitchButStartsNoClip)
{
    load();
    t.frames(30);
    e->useSwitch();
    until([&] { return e->arrived(); });
    t.frames(1);
    // The pull falls between arrival and the end of the opening clip, while bMove is still set and
    // isEnable still false. useSwitch() itself does not refuse it.
    ASSERT_TRUE(m->bMove);
    e->useSwitch(); // TriggerOff re-aims the mover down, but the doors stay as they are
    EXPECT_FALSE(e->IsOn());
    EXPECT_EQ(m->currentTarget(), Vec3(0, 0, 0));
    EXPECT_EQ(clip(), "elevator up end");
    EXPECT_FALSE(e->isEnable);
}

TEST_F(ElevatorTest, MotorSwellsToHalfTheMasterVolumeAtMidRide)
{
    VolumeKeeper keeper(60);
    load();
    t.frames(30);
    e->useSwitch();
    until([&] { return m->bMove; });
    EXPECT_NEAR(sound->volume(), 0, 0.02f) << "silent at the start";
    float peak = 0;
    for (;;) {
        t.frames(1);
        // On arrival the door clip takes over the source for its own sound.
        if (e->arrived())
            break;
        // On the way up, y = 1 leaves a share of 0.75, which folds to 0.25 and gives a volume of
        // 0.15; y = 2 gives the peak of 0.3, and y = 3 gives 0.15 again. The volume changes by
        // 0.15 a unit, so the tolerance of 1e-4 demands the height of this very frame.
        float share = 1 - y() / 4; // of the ride still to go
        float expected = (share > 0.5f ? 1 - share : share) * 0.6f;
        EXPECT_NEAR(sound->volume(), expected, 1e-4) << "at y " << y();
        peak = std::max(peak, sound->volume());
    }
    EXPECT_NEAR(peak, 0.3f, 0.01f);
    EXPECT_FALSE(sound->isPlaying()) << "the motor stops on arrival";
}

TEST_F(ElevatorTest, RideWithNoHeightToCoverArrivesSilently)
{
    load();
    t.frames(30);
    e->Finish_ElevatorUpDownMotion(); // the target is the start itself after changeTarget2Retrun
    m->changeTarget2Retrun();
    // No frame has run, so the cabin is still at y = 0 and this ride has a length of zero. A share
    // worked out by dividing by that length would be NaN, which equals nothing and would fail the
    // volume check below.
    e->Finish_ElevatorUpDownMotion();
    t.frames(1);
    EXPECT_TRUE(e->arrived());
    EXPECT_EQ(sound->volume(), 0);
}

TEST_F(ElevatorTest, InitMakesItReadyAndStopsADelayedList)
{
    load(R"(, "fTriggerOnDelay": 0.5)");
    t.frames(30);
    e->useSwitch();
    EXPECT_EQ(m->currentTarget(), Vec3(0, 4, 0)) << "the first target, still";
    // The reset comes in the same frame as the pull, well inside the delay of 0.5 s, so the list
    // is still waiting.
    e->init();
    t.frames(1);
    EXPECT_EQ(clip(), "elevator down end");
    EXPECT_FALSE(e->IsOn());
    // One frame is far short of the enableSwitch event at 0.5 s, so init() has to enable the
    // switch itself.
    EXPECT_TRUE(e->isEnable);
    EXPECT_FALSE(m->bMove);
    // The mover aims at y = 4 from the start, so a late TriggerOn would leave no trace. Aimed at
    // the return position first, it would show one by turning back to 4; the 50 frames are 1 s,
    // twice the delay.
    m->changeTarget2Retrun();
    t.frames(50);
    EXPECT_EQ(m->currentTarget(), Vec3(0, 0, 0)) << "the delayed TriggerOn never ran";
}

} // namespace
} // namespace gloam::test
