// What the action button answers: a press that finds nothing shows the empty hand at the reach
// and sounds; a press made while the controls are locked (a switch's use, the camera looking at
// what a switch drives) is kept while it is held and acts as the lock lifts.
#include "game/objects/gear_stick.h"
#include "game/view/smooth_follow.h"
#include "platform/audio/audio.h"
#include "platform/audio/audio_system.h"
#include "platform/physics/rigidbody2d.h"
#include "../objects/switch_fixture.h"

namespace gloam::test {
namespace {

template <class Base>
class FeedbackOn : public SwitchTestOn<Base> {
protected:
    FeedbackOn() { this->t.engine().addSystem(AudioSystem::createSilent(this->t.engine())); }

    /// The stage with a box whose near face stands `gap` right of the player, and more objects.
    void loadBox(float gap, const std::string& more = "")
    {
        this->loadSwitches(R"({"template": "box", "name": "Crate", "position": )" + vec(gap + 0.2f, 0) + "}," + more);
        crate = this->engine().find("Crate");
        this->frames(10);
    }
    int voices() { return this->engine().template system<AudioSystem>()->activeVoices(); }
    GameObject* crate = nullptr;
};

struct EmptyRow {
    const char* name;
    /// The box's gap ahead of the player; more objects (each followed by a comma).
    float gap;
    const char* more;
    /// The press comes in the air, just after a jump.
    bool airborne;
    /// The press takes hold of the box rather than finding nothing.
    bool grabs;
};

void PrintTo(const EmptyRow& r, std::ostream* os) { *os << r.name; }

class EmptyPress : public FeedbackOn<StageTestWithParam<EmptyRow>> {};

TEST_P(EmptyPress, AnswersEveryPressThatFindsNothingToActOn)
{
    const EmptyRow& row = GetParam();
    loadBox(row.gap, row.more);
    if (row.airborne) {
        player->setJump();
        frames(3);
    }
    int before = voices();
    player->setAction();
    frame();
    EXPECT_EQ(player->heldObject() == crate, row.grabs);
    if (row.grabs) {
        EXPECT_LT(player->emptyHandAge(), 0) << "a grab is its own answer";
        return;
    }
    EXPECT_GE(player->emptyHandAge(), 0) << "the empty hand shows";
    EXPECT_GT(voices(), before) << "and is heard";
    GameObject* hand = Etc::getChildGameObject(&player->gameObject(), "EmptyHand");
    // Ahead of the player, at the reach of its grab (0.2), where a box's face would be.
    Vec3 at = hand->transform().position() - player->transform().position();
    EXPECT_GT(at.x, 0.1f);
    EXPECT_LT(at.x, 0.35f);
    runGameSeconds(0.7);
    EXPECT_LT(player->emptyHandAge(), 0) << "and is gone again";
}

INSTANTIATE_TEST_SUITE_P(
    Presses, EmptyPress,
    ::testing::Values(EmptyRow{"boxInReach", 0.1f, "", false, true}, EmptyRow{"boxOutOfReach", 0.3f, "", false, false},
                      EmptyRow{"noRoomBehind", 0.15f, R"({"template": "box", "name": "Behind", "position": [-0.28, 0, 0]},)",
                               false, false},
                      EmptyRow{"inTheAir", 0.1f, "", true, false},
                      // Standing at a stick that has no list to run when switched on.
                      EmptyRow{"switchWithNothingToRun", 0.6f,
                               R"({"template": "gear-stick", "name": "Stick", "position": [0.3, 0, 0]},)", false, false}),
    [](const auto& info) { return std::string(info.param.name); });

struct LockRow {
    const char* name;
    /// The camera looks at another object for a second; otherwise a stun of a second.
    bool cameraLook;
    /// The action button is let go before the lock lifts.
    bool releasedEarly;
};

void PrintTo(const LockRow& r, std::ostream* os) { *os << r.name; }

class PressThroughALock : public FeedbackOn<StageTestWithParam<LockRow>> {};

TEST_P(PressThroughALock, IsKeptWhileHeldAndActsAsTheLockLifts)
{
    const LockRow& row = GetParam();
    loadBox(0.1f);
    auto* follow = engine().find("Camera")->getComponent<SmoothFollow>();
    if (row.cameraLook) {
        follow->ChangeTargetAndReturn(engine().find("Sight"), 1);
        runGameSeconds(0.3);
        ASSERT_FALSE(player->isCameraShowMe());
    } else {
        player->setPlayerStun(1);
    }
    player->setAction();
    EXPECT_EQ(player->heldObject(), nullptr) << "not while locked";
    EXPECT_TRUE(player->actionKept());
    EXPECT_LT(player->emptyHandAge(), 0) << "a kept press is not an empty one";
    if (row.releasedEarly) {
        runGameSeconds(0.2);
        player->ButtonUncatchObject();
    }
    runGameSeconds(1.5);
    EXPECT_TRUE(player->isCameraShowMe());
    EXPECT_FALSE(player->actionKept());
    EXPECT_EQ(player->heldObject() == crate, !row.releasedEarly);
}

INSTANTIATE_TEST_SUITE_P(Locks, PressThroughALock,
                         ::testing::Values(LockRow{"cameraLookHeld", true, false}, LockRow{"cameraLookReleased", true, true},
                                           LockRow{"stunHeld", false, false}, LockRow{"stunReleased", false, true}),
                         [](const auto& info) { return std::string(info.param.name); });

class LeverShot : public FeedbackOn<StageTest> {};

TEST_F(LeverShot, AWalkPressedDuringTheSticksCameraShotGoesOnOnceItEnds)
{
    // The camera looks at "Sight" for 1.5 s once the stick turns on.
    loadSwitches(R"({"template": "gear-stick", "name": "Stick", "position": [0.3, 0, 0],
                     "overrides": {"TargetPosition": {"position": [-0.25, 0, 0]}},
                     "components": [{"type": "CGearStick", "Camera": "/Stage/Camera", "ShowCameraTarget": "/Sight",
                                     "fConnectionObjectShowTime": 1.5, )" + probeLists() + "}]},");
    frames(10);
    auto press = [this](Key k, bool down) { frame(0.02, [k, down](Input& in) { in.keyEvent(k, down); }); };
    press(Key::E, true);
    press(Key::E, false);
    int n = 0;
    while (player->isCameraShowMe() && n++ < 400)
        frame();
    ASSERT_FALSE(player->isCameraShowMe()) << "the stick's shot began";
    press(Key::Left, true);
    float x = player->transform().position().x;
    while (!player->isCameraShowMe() && n++ < 800)
        frame();
    runGameSeconds(0.5);
    EXPECT_LT(player->transform().position().x, x - 0.05f) << "walking left as soon as the controls are back";
}

struct HeldThroughRow {
    const char* name;
    /// When right and the hand go down: 0 on the way to the stick's spot, 1 in the use's lock, 2
    /// in the camera's look.
    int pressAt;
    /// Seconds of the look; at 2.5 it ends more than 3 s after the stick was worked, when the
    /// stick could be worked again.
    float lookSeconds;
    /// A crate stands ahead of the spot, within the hand's reach.
    bool crate;
};

void PrintTo(const HeldThroughRow& r, std::ostream* os) { *os << r.name; }

class HeldThroughTheLook : public FeedbackOn<StageTestWithParam<HeldThroughRow>> {};

TEST_P(HeldThroughTheLook, DoesWhatIsHeldAsTheLookEnds)
{
    const HeldThroughRow& row = GetParam();
    // The stick's spot is 0.35 right of the player: a walk of about half a second.
    loadSwitches(std::string(row.crate ? R"({"template": "box", "name": "Crate", "position": [0.65, 0, 0]},)" : "") +
                 R"({"template": "gear-stick", "name": "Stick", "position": [0.1, 0, 0],
                     "overrides": {"TargetPosition": {"position": [0.25, 0, 0]}},
                     "components": [{"type": "CGearStick", "Camera": "/Stage/Camera", "ShowCameraTarget": "/Sight",
                                     "fConnectionObjectShowTime": )" +
                 num(row.lookSeconds) + ", " + probeLists() + "}]},");
    frames(10);
    auto keys = [this](std::initializer_list<Key> ks, bool down) {
        frame(0.02, [&](Input& in) {
            for (Key k : ks)
                in.keyEvent(k, down);
        });
    };
    keys({Key::E}, true);
    keys({Key::E}, false);
    ASSERT_TRUE(player->walkingToSwitch());
    int n = 0;
    if (row.pressAt >= 1)
        while (player->stunDelay() >= 0 && n++ < 400)
            frame();
    if (row.pressAt == 2)
        while (player->isCameraShowMe() && n++ < 400)
            frame();
    keys({Key::Right, Key::E}, true);
    while (player->isCameraShowMe() && n++ < 400)
        frame();
    ASSERT_FALSE(player->isCameraShowMe()) << "the stick's look began";
    float x = player->transform().position().x;
    while (!player->isCameraShowMe() && n++ < 800) {
        x = player->transform().position().x;
        frame();
    }
    ASSERT_TRUE(player->isCameraShowMe()) << "the look ended";
    if (row.crate) {
        EXPECT_EQ(player->heldObject(), engine().find("Crate")) << "the hand held through the look took the crate";
        float crateX = engine().find("Crate")->transform().position().x;
        runGameSeconds(1);
        EXPECT_GT(engine().find("Crate")->transform().position().x, crateX + 0.2f) << "and pushes it";
    } else {
        EXPECT_TRUE(player->isMoving()) << "walking in the very frame the look ends";
        EXPECT_GT(player->transform().position().x, x) << "walking in the very frame the look ends";
        EXPECT_GE(player->emptyHandAge(), 0) << "the hand found nothing, and says so";
    }
    EXPECT_EQ(probe->ons, 1);
    EXPECT_EQ(probe->offs, 0) << "a press made while the stick was worked does not work it back";
}

INSTANTIATE_TEST_SUITE_P(Presses, HeldThroughTheLook,
                         ::testing::Values(HeldThroughRow{"onTheWayToTheSpot", 0, 1.5f, false},
                                           HeldThroughRow{"inTheLock", 1, 1.5f, false},
                                           HeldThroughRow{"inTheLook", 2, 1.5f, false},
                                           HeldThroughRow{"onTheWayThroughALongLook", 0, 2.5f, false},
                                           HeldThroughRow{"inTheLockOfALongLook", 1, 2.5f, false},
                                           HeldThroughRow{"onTheWayWithACrateAhead", 0, 2.5f, true},
                                           HeldThroughRow{"inTheLookWithACrateAhead", 2, 1.5f, true}),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace gloam::test
