/*
 * Runs the player in small JSON worlds at chosen frame times and checks its states, speeds,
 * turning, sounds, fading, death and respawn. The string helpers build the scene, world() loads it
 * and looks up the player and its controller, and frames() then steps the engine one frame at a
 * time, repeating the move request and counting new voices. world() has to come before any use of
 * p or c. Many expectations are frame counts worked out from the frame time, so changing a frame
 * time means working them out again. Table rows carry the cases that differ only in numbers.
 */
#include "player_fixture.h"

#include "game/view/smooth_follow.h"
#include "platform/anim/animation.h"
#include "platform/anim/animation_system.h"
#include "platform/audio/audio.h"
#include "platform/core/log.h"
#include "platform/light/light2d.h"
#include "platform/light/light_system.h"
#include "platform/render/material.h"
#include "support/alloc_hook.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <vector>

namespace gloam::test {
namespace {

using State = CPlayer::PlayerBehaviorState;

// The order is fixed by CPlayer.sounds: footstep then landing for land, water, metal and wood,
// then the key. Tests pass an index to sounds(), so 0, 2, 4 and 6 are footsteps and 1 is the
// landing on land.
constexpr std::array<const char*, 9> kSoundNames = {"footstep-land", "landing-land", "footstep-water",
                                                    "landing-water", "footstep-metal", "landing-metal",
                                                    "footstep-wood", "landing-wood", "key-pickup"};

/// All nine clips, or only the one at `only` (the others none) so that a voice count tells it.
std::string sounds(int only = -1)
{
    std::string s = "[";
    for (int i = 0; i < 9; ++i) {
        if (i)
            s += ", ";
        // Clips left out are written as null, not skipped, because the list must keep nine
        // entries. sounds(1) gives null, "landing-land" and seven more nulls, so a new voice can
        // only be that landing.
        s += (only < 0 || only == i) ? std::string("\"") + kSoundNames[static_cast<std::size_t>(i)] + "\"" : "null";
    }
    return s + "]";
}

/// The player as a stage holds it: a 0.4 x 0.8 box (scale 0.25) with its pivot at the feet.
std::string player(float x, float y, const std::string& playerFields = R"("sounds": )" + sounds())
{
    // The scale of 0.25 turns the 1.6 x 3.2 collider into 0.4 x 0.8, and the offset of 1.6 into
    // 0.4, which puts its lower edge at the object's position. The half width of 0.2 is used in
    // the wall tests. Layer 9 is outside platformMask, so the controller's rays ignore the
    // player's own colliders.
    return R"({"name": "Player", "tag": "Player", "layer": 9, "position": )" + vec(x, y) +
           R"(, "scale": [0.25, 0.25, 0.25], "components": [
        {"type": "Rigidbody2D", "bodyType": "kinematic"},
        {"type": "BoxCollider2D", "size": [1.6, 3.2], "offset": [0, 1.6]},
        {"type": "CharacterController2D", "platformMask": [0], "slopeLimit": 50},
        {"type": "Animator"},
        {"type": "AudioSource", "playOnAwake": false},
        {"type": "CPlayer", "playerMatrial": "player-dissolve", )" +
           playerFields + R"(}],
        "children": [{"name": "selka"},
                     {"name": "BaseBody", "layer": 9, "components": [
                         {"type": "CircleCollider2D", "radius": 0.8, "offset": [0, 0.8]}]}]})";
}

/// The objects a stage gives the player: the follow camera, the light collider and the door.
std::string stageObjects()
{
    // The player finds these objects by name, so renaming one here makes the player warn and skip
    // the steps that use it. The light collider is a separate object that follows the player, not
    // a child of it.
    return R"({"name": "Camera", "components": [{"type": "SmoothFollow"}]},
              {"name": "PlayerLightCollider", "layer": 8, "position": [0, 0.4, 0], "components": [
                  {"type": "BoxCollider2D", "isTrigger": true, "size": [0.3, 0.6], "offset": [0, 0.4]},
                  {"type": "CFollowTarget", "target": "/Player"}]},
              {"name": "door", "position": [8, 0, 0]})";
}

// Holds the engine, the player under test and the running count of sounds. Each test gets a fresh
// instance, so voices and played start at zero.
class PlayerWorld : public ::testing::Test {
protected:
    explicit PlayerWorld(std::string assetsDir = {}) : t(std::move(assetsDir))
    {
        // The audio system joins the engine before any scene is loaded, and its number of active
        // voices is what countVoices() reads.
        t.engine().addSystem(AudioSystem::createSilent(t.engine()));
    }

    // Loads through load() and not through the engine helper's own world(), which would run a
    // frame. With settleFrames 0 nothing has ticked yet, which the tests of falls, fades and
    // pauses need in order to see the first frame.
    void world(const std::string& objects, int settleFrames = 5)
    {
        t.load(R"({"objects": [)" + objects + "]}");
        GameObject& o = t.object("Player");
        p = o.getComponent<CPlayer>();
        c = o.getComponent<CharacterController2D>();
        ASSERT_NE(p, nullptr);
        frames(settleFrames);
    }

    /// Frames of realDt each, with a move request before each one when `move` is 1 (right) or -1.
    void frames(int n, int move = 0, double realDt = 0.02)
    {
        for (int i = 0; i < n; ++i) {
            if (move)
                p->setMove(move > 0);
            // Counting on both sides of the frame separates sounds started by a direct call
            // between frames from those started within the frame.
            countVoices();
            t.frames(1, realDt);
            countVoices();
        }
    }

    void countVoices()
    {
        int now = t.engine().system<AudioSystem>()->activeVoices();
        // Only a rise counts as a start; a fall just lowers the baseline. Voice counts of 0, 1, 0,
        // 1 therefore add up to two sounds.
        if (now > voices)
            played += now - voices;
        voices = now;
    }

    Vec3 pos() { return t.object("Player").transform().position(); }
    // Facing is read from the model child "selka", since it is the model that turns.
    float yaw() { return t.object("selka").transform().localEulerAngles().y; }

    PhysicsTestEngine t;
    CPlayer* p = nullptr;
    CharacterController2D* c = nullptr;
    int voices = 0;
    /// Sounds started since the world was built.
    int played = 0;
};

TEST_F(PlayerWorld, WalkBecomesARunAfterAFewFramesAndACancelStartsOver)
{
    world(flatGround() + "," + player(0, 0) + "," + stageObjects());
    ASSERT_TRUE(c->isGrounded());
    ASSERT_EQ(p->state(), State::Idle);

    std::vector<int> states;
    for (int i = 0; i < 4; ++i) {
        frames(1, +1);
        states.push_back(p->state());
    }
    // 0.02, 0.04 walking; 0.06 is past 0.05.
    EXPECT_EQ(states, (std::vector<int>{State::Walk, State::Walk, State::Run, State::Run}));
    EXPECT_GT(pos().x, 0);

    p->setMoveCancel();
    EXPECT_EQ(p->state(), State::Idle);
    // Two frames after the cancel make 0.04 s, still below the 0.05 s limit. Had the timer kept
    // its earlier 0.08 s, the state would be a run by now.
    frames(1, +1);
    frames(1, +1);
    EXPECT_EQ(p->state(), State::Walk) << "the walk timer starts again after a cancel";
}

TEST_F(PlayerWorld, UphillWalkStartsAtHalfSpeedAndArrivesRunningAtFullSpeed)
{
    // A 45° slope whose foot is 0.3 to the right of the player's right edge.
    world(flatGround() + "," + slope(45, 0.5f) + "," + player(0, 0) + "," + stageObjects());

    // Running when the slope is reached: up the slope at full speed.
    int frame = 0;
    // The cap of 100 frames turns a player that never reaches the slope into a failed assertion
    // instead of an endless loop.
    while (p->state() != State::UphillWalk && frame++ < 100)
        frames(1, +1);
    ASSERT_EQ(p->state(), State::UphillWalk);
    EXPECT_TRUE(c->isUpSlope());
    EXPECT_EQ(p->runSpeed, 1);

    // Starting again on the slope: uphill at half speed; after 0.05 s of walking a run, which the
    // slope turns back into the uphill walk at full speed on the next frame.
    p->setMoveCancel();
    EXPECT_EQ(p->state(), State::Idle);
    frames(20); // standing on the slope
    float y = pos().y;
    struct Step {
        int state;
        float runSpeed;
    };
    // Frame by frame: 0.02 and 0.04 s walking, 0.06 s is past 0.05.
    const Step steps[] = {{State::UphillWalk, 0.5f}, {State::UphillWalk, 0.5f}, {State::Run, 0.5f},
                          {State::UphillWalk, 1}, {State::UphillWalk, 1}};
    for (const Step& s : steps) {
        frames(1, +1);
        EXPECT_EQ(p->state(), s.state);
        EXPECT_EQ(p->runSpeed, s.runSpeed);
    }
    // Another 0.6 s brings the horizontal speed up to its steady value, so the distance measured
    // next does not include the acceleration.
    frames(30, +1);
    EXPECT_EQ(p->state(), State::UphillWalk);
    EXPECT_EQ(p->runSpeed, 1);
    EXPECT_GT(pos().y, y + 0.05f);
    // The full target speed, halved by the 45° slope: 0.5 units of x a second.
    float x = pos().x;
    // 25 frames of 0.02 s are half a second, so 0.5 units a second give the expected 0.25.
    frames(25, +1);
    EXPECT_NEAR(pos().x - x, 0.25f, 2e-3f);
}

struct SlopeSpeedCase {
    double fps;
    bool uphill;
    /// Units of x per second of game time on a 30° slope: the slope factor at ±30°.
    float speed;
};

// GoogleTest finds PrintTo by the argument's type and uses it to show a failing row in words
// instead of raw bytes. The other case structs here do the same.
void PrintTo(const SlopeSpeedCase& c, std::ostream* os) { *os << (c.uphill ? "up at " : "down at ") << c.fps << " fps"; }

class SlopeSpeed : public PlayerWorld, public ::testing::WithParamInterface<SlopeSpeedCase> { };

TEST_P(SlopeSpeed, DoesNotDependOnTheFrameRate)
{
    const SlopeSpeedCase& k = GetParam();
    // Up: from flat ground onto a slope whose foot is at 0.5. Down: from high on a slope that
    // falls to the right down to 0.5.
    std::string ground = k.uphill ? slope(30, 0.5f) : slope(30, 0.5f, false);
    // Downhill the player starts 3.5 to the left of the foot, where the surface is 3.5 x tan 30°,
    // about 2.02 high. The extra 0.1 starts it just above the slope and not inside it.
    float startY = k.uphill ? 0 : slopeHeight(30, 0.5f, -3, false) + 0.1f;
    world(flatGround() + "," + ground + "," + player(k.uphill ? 0 : -3, startY) + "," + stageObjects(), 0);
    frames(static_cast<int>(k.fps), 0, 1.0 / k.fps); // settled on the ground
    // One second is as many frames as the rate, so each rate covers the same game time. The
    // downhill runs last three seconds in all and cover at most about 3.4 units, ending near x =
    // 0.4, before the foot at 0.5.
    int second = static_cast<int>(k.fps);
    frames(second, +1, 1.0 / k.fps); // up to speed and on the slope
    float x = pos().x;
    // The distance is taken over two seconds and halved. The second before it is left out because
    // it holds the speeding up and, uphill, the flat stretch.
    frames(2 * second, +1, 1.0 / k.fps);
    EXPECT_NEAR((pos().x - x) / 2, k.speed, 0.01f);
}

INSTANTIATE_TEST_SUITE_P(Player, SlopeSpeed,
    ::testing::Values(SlopeSpeedCase{9, true, 0.7407f}, SlopeSpeedCase{30, true, 0.7407f},
                      SlopeSpeedCase{50, true, 0.7407f}, SlopeSpeedCase{60, true, 0.7407f},
                      SlopeSpeedCase{9, false, 1.1296f}, SlopeSpeedCase{50, false, 1.1296f},
                      SlopeSpeedCase{60, false, 1.1296f}),
    [](const auto& info) {
        return std::string(info.param.uphill ? "Up" : "Down") + "At" + std::to_string(static_cast<int>(info.param.fps));
    });

// A slope running into a wall. With the foot at 0.5, a face at 0.9 leaves 0.4 of slope, exactly
// the width of the player's box; the other faces leave a little more.
struct SlopeWallCase {
    float degrees;
    /// x of the wall's left face; the slope's foot is at 0.5.
    float face;
};

void PrintTo(const SlopeWallCase& c, std::ostream* os) { *os << c.degrees << " degrees, wall at " << c.face; }

class SlopeIntoAWall : public PlayerWorld, public ::testing::WithParamInterface<SlopeWallCase> { };

TEST_P(SlopeIntoAWall, PressingIntoItHoldsThePlayerStillInOneState)
{
    const SlopeWallCase& k = GetParam();
    // The wall is one unit wide, so its centre lies 0.5 to the right of the face. It reaches from
    // y = 0 to 5, far above where the slope meets it.
    world(flatGround() + "," + slope(k.degrees, 0.5f) + "," + staticBox("Wall", k.face + 0.5f, 2.5f, 1, 5) + "," +
          player(0, 0) + "," + stageObjects());
    frames(400, +1); // up the slope and against the wall
    std::vector<int> states;
    std::vector<float> xs;
    for (int i = 0; i < 30; ++i) {
        frames(1, +1);
        states.push_back(p->state());
        xs.push_back(pos().x);
    }
    // All 30 frames must show the same state. A player that switched between running and walking
    // uphill while blocked would fail here even if it did not move.
    EXPECT_EQ(states, std::vector<int>(30, State::UphillWalk));
    for (float x : xs) {
        EXPECT_NEAR(x, xs[0], 1e-5f) << "held still";
        EXPECT_LE(x + 0.2f, k.face + 1e-4f) << "the box's side at most touches the wall";
    }
    // Together with the upper limit above, this puts the right side of the box within 0.01 of the
    // wall, so a player stuck lower down the slope does not pass.
    EXPECT_GT(xs[0] + 0.2f, k.face - 0.01f) << "climbed all the way to the wall";
    EXPECT_TRUE(c->isGrounded());
}

// At nine frames a second each frame lasts 0.11 s, so a single move covers a long way. The move
// towards the wall stays requested throughout the jump, so each of these long moves is tried
// against the wall.
TEST_P(SlopeIntoAWall, AJumpAtNineFramesASecondStaysOutOfTheWall)
{
    const SlopeWallCase& k = GetParam();
    world(flatGround() + "," + slope(k.degrees, 0.5f) + "," + staticBox("Wall", k.face + 0.5f, 2.5f, 1, 5) + "," +
          player(0, 0) + "," + stageObjects());
    frames(400, +1);
    frames(30, +1, 1.0 / 9); // the smoothed frame rate settles at 9
    float startY = pos().y, topY = startY;
    p->setJump();
    for (int i = 0; i < 12; ++i) {
        frames(1, +1, 1.0 / 9);
        topY = std::max(topY, pos().y);
        EXPECT_LE(pos().x + 0.2f, k.face + 1e-4f) << "frame " << i << " of the jump";
    }
    // The bound is below 0.76 because long frames cut the arc short. Take-off is √15.2, about
    // 3.90, and gravity takes 1.11 a frame, so the rising frames run at 2.79, 1.68 and 0.57,
    // together about 0.56 high.
    EXPECT_GT(topY, startY + 0.5f) << "the jump (0.76 high at 9 frames a second) went ahead";
}

INSTANTIATE_TEST_SUITE_P(Player, SlopeIntoAWall,
    ::testing::Values(SlopeWallCase{45, 0.9f}, SlopeWallCase{45, 0.926f}, SlopeWallCase{48, 0.9f},
                      SlopeWallCase{48, 0.965f}),
    [](const auto& info) {
        // Test names can't hold a decimal point, so the wall's position is written in thousandths.
        return std::to_string(static_cast<int>(info.param.degrees)) + "DegreesWallAt" +
               std::to_string(static_cast<int>(info.param.face * 1000));
    });

// One way of leaving the ground, with the number of landing sounds and the state expected
// afterwards. A jump is made without moving and ends in Idle; the walks off a step keep moving and
// end in Run.
struct LandingCase {
    const char* name;
    /// Height of the step down at x = 0 (0: flat ground).
    float drop;
    bool jump;
    int landingSounds;
    int finalState;
};

void PrintTo(const LandingCase& c, std::ostream* os) { *os << c.name; }

class Landing : public PlayerWorld, public ::testing::WithParamInterface<LandingCase> { };

TEST_P(Landing, PlaysTheLandingSoundForAJumpOrAHardFall)
{
    const LandingCase& k = GetParam();
    // Only the landing-on-land clip is set, so every voice started is a landing.
    std::string ground = k.drop > 0 ? staticBox("Upper", -5, -0.5f, 10, 1) + "," +
                                          staticBox("Lower", 5, -0.5f - k.drop, 10, 1)
                                    : flatGround();
    world(ground + "," + player(-0.5f, 0, R"("sounds": )" + sounds(1)) + "," + stageObjects());
    // The player starts on the ground, and settling there must not count as a landing.
    ASSERT_EQ(played, 0);

    bool everFell = false;
    if (k.jump) {
        p->setJump();
        EXPECT_EQ(p->state(), State::Jump);
        // A jump at √10, about 3.16 units a second, comes down after some 0.63 s. The 60 frames
        // cover 1.2 s, so the landing falls inside the loop.
        for (int i = 0; i < 60; ++i) {
            frames(1);
            // The fall state is collected over all frames, since a fall shown for a single frame
            // would be gone by the final check.
            everFell |= p->state() == State::Fall;
        }
    } else {
        for (int i = 0; i < 80; ++i) {
            frames(1, +1);
            everFell |= p->state() == State::Fall;
        }
        EXPECT_NEAR(pos().y, -k.drop, 1e-3f) << "walked off the step";
    }

    EXPECT_TRUE(c->isGrounded());
    EXPECT_EQ(played, k.landingSounds);
    EXPECT_EQ(p->state(), k.finalState);
    EXPECT_FALSE(everFell) << "under gravity -10 no fall state is shown";
}

// The high step of 1.0 ends at about √20 = 4.5 units a second and sounds. The low one of 0.1 ends
// at about √2 = 1.4, below the limit of 1.7 that the drop test below pins down.
INSTANTIATE_TEST_SUITE_P(Player, Landing,
    ::testing::Values(LandingCase{"JumpInPlace", 0, true, 1, State::Idle},
                      LandingCase{"WalkOffAHighStep", 1.0f, false, 1, State::Run},
                      LandingCase{"WalkOffALowStepIsSilent", 0.1f, false, 0, State::Run}),
    [](const auto& info) { return std::string(info.param.name); });

struct DropCase {
    float height;
    int landingSounds;
};

class Drop : public PlayerWorld, public ::testing::WithParamInterface<DropCase> { };

TEST_P(Drop, SoundsTheLandingOnlyAfterAFallFasterThan1_7)
{
    // Falling from rest in frames of 0.02 s: 1.6 units/s after 0.144 fallen, 1.8 after 0.18.
    world(flatGround() + "," + player(0, GetParam().height, R"("sounds": )" + sounds(1)) + "," + stageObjects(), 0);
    frames(40);
    EXPECT_TRUE(c->isGrounded());
    EXPECT_EQ(played, GetParam().landingSounds);
}

// From 0.17 the ground is met in the ninth frame, after a last free frame at 1.6, and stays
// silent. From 0.2 it is met in the tenth, after one at 1.8, and sounds. The speed of the frame
// before contact decides.
INSTANTIATE_TEST_SUITE_P(Player, Drop, ::testing::Values(DropCase{0.17f, 0}, DropCase{0.2f, 1}),
                         [](const auto& info) { return "From" + std::to_string(static_cast<int>(info.param.height * 100)); });

struct JumpCase {
    const char* name;
    double fps;
    float jumpHeight;
};

void PrintTo(const JumpCase& c, std::ostream* os) { *os << c.name; }

class JumpByFrameRate : public PlayerWorld, public ::testing::WithParamInterface<JumpCase> { };

TEST_P(JumpByFrameRate, TakeOffSpeedFollowsTheSmoothedRealFrameRate)
{
    const JumpCase& k = GetParam();
    world(flatGround() + "," + player(0, 0) + "," + stageObjects(), 0);
    // Long enough for the smoothed frame time to settle on this rate.
    frames(200, 0, 1.0 / k.fps);
    ASSERT_TRUE(c->isGrounded());

    // The jump height is chosen from the smoothed rate at take-off, which is why the 200 frames at
    // one rate have to come first.
    p->setJump();
    frames(1, 0, 1.0 / k.fps);

    EXPECT_FLOAT_EQ(p->jumpHeight, k.jumpHeight);
    // What the late tick moved: the take-off speed plus one frame of gravity.
    float dt = static_cast<float>(1.0 / k.fps);
    // Gravity has already acted once when the velocity is read, so it is taken out again. At 50
    // frames a second the velocity is about 2.96; subtracting -10 x 0.02 gives back 3.16, the
    // square root of 2 x 0.5 x 10.
    EXPECT_NEAR(p->playerVelocity().y - p->gravity * dt, std::sqrt(-2 * k.jumpHeight * p->gravity), 1e-3f);
    EXPECT_FALSE(c->isGrounded());
}

INSTANTIATE_TEST_SUITE_P(Player, JumpByFrameRate,
    // Every row at its lower bound and just below it.
    ::testing::Values(JumpCase{"At60Fps", 60, 0.5f}, JumpCase{"At50Fps", 50, 0.5f}, // √10
                      JumpCase{"At49_9Fps", 49.9, 0.51f}, JumpCase{"At45Fps", 45, 0.51f},
                      JumpCase{"At44_9Fps", 44.9, 0.52f}, JumpCase{"At40Fps", 40, 0.52f},
                      JumpCase{"At39_9Fps", 39.9, 0.53f}, JumpCase{"At35Fps", 35, 0.53f},
                      JumpCase{"At34_9Fps", 34.9, 0.54f}, JumpCase{"At30Fps", 30, 0.54f},
                      JumpCase{"At29_9Fps", 29.9, 0.56f}, JumpCase{"At25Fps", 25, 0.56f},
                      JumpCase{"At24_9Fps", 24.9, 0.58f}, JumpCase{"At20Fps", 20, 0.58f},
                      JumpCase{"At19_9Fps", 19.9, 0.63f}, JumpCase{"At15Fps", 15, 0.63f},
                      JumpCase{"At14_9Fps", 14.9, 0.66f}, JumpCase{"At10Fps", 10, 0.66f},
                      JumpCase{"At9_9Fps", 9.9, 0.76f}, JumpCase{"At9Fps", 9, 0.76f}), // √15.2
    [](const auto& info) { return std::string(info.param.name); });

struct DampingCase {
    const char* name;
    bool grounded;
    /// Horizontal speed after one and two frames of 0.02 s: lerp(v, 1, k x 0.02), k 20 or 5.
    float first, second;
};

void PrintTo(const DampingCase& c, std::ostream* os) { *os << c.name; }

class Damping : public PlayerWorld, public ::testing::WithParamInterface<DampingCase> { };

TEST_P(Damping, SpeedApproachesTheTargetFasterOnTheGround)
{
    const DampingCase& k = GetParam();
    // The airborne case has no ground in its world and no settling frames, so the player is
    // falling from the first frame and stays off the ground.
    world((k.grounded ? flatGround() + "," : std::string()) + player(0, 0) + "," + stageObjects(), k.grounded ? 5 : 0);
    frames(1, +1);
    EXPECT_NEAR(p->playerVelocity().x, k.first, 1e-4f);
    frames(1, +1);
    EXPECT_NEAR(p->playerVelocity().x, k.second, 1e-4f);
    EXPECT_EQ(c->isGrounded(), k.grounded);
}

// On the ground the factor is 20 x 0.02 = 0.4, giving 0.4 and then 0.4 + 0.6 x 0.4 = 0.64. In the
// air it is 5 x 0.02 = 0.1, giving 0.1 and then 0.1 + 0.9 x 0.1 = 0.19.
INSTANTIATE_TEST_SUITE_P(Player, Damping,
    ::testing::Values(DampingCase{"Grounded", true, 0.4f, 0.64f}, DampingCase{"Airborne", false, 0.1f, 0.19f}),
    [](const auto& info) { return std::string(info.param.name); });

struct FootstepCase {
    const char* name;
    bool uphill;
    int state;
    /// Frames of 0.0065 s between steps: 38 (0.247 s) for the run's 0.245 s, 43 (0.2795 s) for 0.275 s.
    int frames;
};

void PrintTo(const FootstepCase& c, std::ostream* os) { *os << c.name; }

class Footsteps : public PlayerWorld, public ::testing::WithParamInterface<FootstepCase> { };

// Measures the gaps between footsteps in frames. The frame of 0.0065 s is short enough to tell the
// two intervals apart: 37 frames make 0.2405 s, still short of 0.245, so the running step comes on
// the 38th.
TEST_P(Footsteps, ComeEveryQuarterSecondOrSoByState)
{
    const FootstepCase& k = GetParam();
    std::string ground = flatGround() + (k.uphill ? "," + slope(45, 0.5f) : std::string());
    world(ground + "," + player(0, 0, R"("sounds": )" + sounds(0)) + "," + stageObjects());
    int frame = 0;
    // Walks until the wanted state shows, which for the slope means crossing the flat ground
    // first. The cap ends the loop if that state never comes, and the assertion below then fails.
    while (p->state() != k.state && frame++ < 400)
        frames(1, +1, 0.0065);
    frames(60, +1, 0.006); // the first step may come early
    ASSERT_EQ(p->state(), k.state);
    std::vector<int> at;
    // 150 frames hold at least three steps even at the longer gap of 43 frames, so there are two
    // or more gaps to compare.
    for (int i = 0; i < 150; ++i) {
        int before = played;
        frames(1, +1, 0.0065);
        if (played > before)
            at.push_back(i);
    }
    ASSERT_GE(at.size(), 3u);
    for (std::size_t i = 1; i < at.size(); ++i)
        EXPECT_EQ(at[i] - at[i - 1], k.frames);
    EXPECT_EQ(p->state(), k.state);
}

INSTANTIATE_TEST_SUITE_P(Player, Footsteps,
    ::testing::Values(FootstepCase{"Running", false, State::Run, 38},
                      FootstepCase{"WalkingUphill", true, State::UphillWalk, 43}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(PlayerWorld, TurningStartsFromYawZeroAndCompletesAfterTwoTenthsOfTheTimer)
{
    world(flatGround() + "," + player(0, 0) + "," + stageObjects());
    EXPECT_NEAR(yaw(), 90, 1e-3f) << "facing right at once after init";

    // One frame adds 0.03 to the timer: yaw = timer x target x 5.
    struct Step {
        int frames;
        float yaw;
    };
    // The timer stands at 0.03, 0.18 and 0.21 after 1, 6 and 7 frames. That gives -13.5, then -81,
    // and past 0.2 the turn is complete at -90, which reads as 270. The last step shows that it
    // stays there.
    const Step left[] = {{1, wrapDegrees(-13.5f)}, {5, wrapDegrees(-81)}, {1, 270}, {3, 270}};
    for (const Step& s : left) {
        frames(s.frames, -1);
        EXPECT_NEAR(yaw(), s.yaw, 1e-2f);
    }
    EXPECT_FALSE(p->facingRight());

    frames(1, +1);
    EXPECT_NEAR(yaw(), 13.5f, 1e-2f) << "a reversal restarts from yaw 0, not from the old facing";
    // Six more frames bring the new turn to seven, the same 0.21 on the timer that completed the
    // turn to the left.
    frames(6, +1);
    EXPECT_NEAR(yaw(), 90, 1e-2f);
}

TEST_F(PlayerWorld, IgnoresMovesAndJumpsWhileTheCameraShowsSomethingElse)
{
    world(flatGround() + "," + player(0, 0) + "," + stageObjects() + R"(, {"name": "Elevator"})");
    auto* follow = t.object("Camera").getComponent<SmoothFollow>();
    // The player has made itself the camera's target while settling. Moves and jumps are accepted
    // as long as that holds.
    ASSERT_EQ(follow->target, &t.object("Player"));
    frames(3, +1);
    ASSERT_TRUE(p->isMoving());

    follow->target = &t.object("Elevator");
    p->setMove(false);
    // The refused request also ends the move that was under way, while the facing stays to the
    // right although left was asked for.
    EXPECT_FALSE(p->isMoving());
    EXPECT_TRUE(p->facingRight());
    frames(3);
    EXPECT_NEAR(yaw(), 90, 1e-3f) << "no turn started";
    p->setJump();
    EXPECT_NE(p->state(), State::Jump);
}

TEST_F(PlayerWorld, PauseFreezesEveryTick)
{
    // The player starts one unit up with no settling frames, so gravity would move it in the first
    // frame if any tick got through. The fall after the pause shows that it was free to move.
    world(flatGround() + "," + player(0, 1) + "," + stageObjects(), 0);
    p->isGamePause = true;
    Vec3 before = pos();
    frames(10, +1);
    EXPECT_EQ(pos(), before);
    p->isGamePause = false;
    frames(10);
    EXPECT_LT(pos().y, before.y);
}

// An operation called on the player from a given state. The gravity is part of the row because the
// end of the jump motion leads to a fall at -3 but not at -10.
struct HookCase {
    const char* name;
    float gravity;
    const char* op;
    /// State before the hook: reached by a walk (Walk) or a jump (Jump).
    int before;
    int after;
};

void PrintTo(const HookCase& c, std::ostream* os) { *os << c.name; }

class AnimationHook : public PlayerWorld, public ::testing::WithParamInterface<HookCase> { };

TEST_P(AnimationHook, IsReachedByNameAndChangesTheStateOnlyWhenItApplies)
{
    const HookCase& k = GetParam();
    world(flatGround() + "," + player(0, 0, R"("gravity": )" + num(k.gravity)) + "," + stageObjects());
    // One frame of 0.02 s is below the 0.05 s after which a walk turns into a run by itself, so
    // the change to Run can only come from the hook.
    if (k.before == State::Walk) {
        frames(1, +1);
    } else {
        p->setJump();
        frames(3);
    }
    ASSERT_EQ(p->state(), k.before);

    // Goes through the component registry by name instead of calling the method, so a hook that is
    // missing from the registration fails here.
    const OperationDesc* op = ComponentRegistry::global().find("CPlayer")->findOperation(k.op);
    ASSERT_NE(op, nullptr);
    op->invoke(*p);
    // Checked without another frame, so the state is the hook's own doing and not that of a later
    // tick.
    EXPECT_EQ(p->state(), k.after);
}

INSTANTIATE_TEST_SUITE_P(Player, AnimationHook,
    ::testing::Values(HookCase{"StartRunFromWalk", -10, "Ani_StartRun", State::Walk, State::Run},
                      HookCase{"JumpFinishUnderLowGravityFalls", -3, "Ani_JumpMotionFinish", State::Jump, State::Fall},
                      HookCase{"JumpFinishUnderNormalGravityKeepsJump", -10, "Ani_JumpMotionFinish", State::Jump,
                               State::Jump},
                      HookCase{"JumpHookDoesNothing", -10, "Ani_Jump", State::Jump, State::Jump},
                      HookCase{"UseSwitchEndsInIdle", -10, "Ani_UseSwitch", State::Walk, State::Idle}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(PlayerWorld, LowGravityShowsTheFallWhileAirborne)
{
    // There is no lower ground: once past x = 0 the player keeps falling, and the five frames
    // after take-off can't end in a landing.
    world(staticBox("Upper", -5, -0.5f, 10, 1) + "," + player(-0.5f, 0, R"("gravity": -3)") + "," + stageObjects());
    int frame = 0;
    while (c->isGrounded() && frame++ < 100)
        frames(1, +1);
    frames(5, +1);
    EXPECT_EQ(p->state(), State::Fall);
}

TEST_F(PlayerWorld, FadesInAtHalfAUnitOfCutPerSecond)
{
    world(flatGround() + "," + player(0, 0) + "," + stageObjects(), 0);
    Material& cut = MaterialLibrary::global().get("player-dissolve");
    // The full cut of 0.3 is set before the first frame. The material comes from a library shared
    // by the whole process, so the value left by an earlier test must not show here. The fallback
    // of -1 would reveal a missing property.
    EXPECT_FLOAT_EQ(cut.getFloat("_Cut", -1), 0.3f);
    struct Step {
        int frames;
        float cut;
    };
    // Each frame of 0.02 s takes 0.5 x 0.02 = 0.01 off the cut: 30 frames bring 0.3 down to 0, and
    // the last five show that it stops there and does not go negative.
    for (const Step& s : {Step{1, 0.29f}, Step{9, 0.2f}, Step{19, 0.01f}, Step{1, 0}, Step{5, 0}}) {
        frames(s.frames);
        EXPECT_NEAR(cut.getFloat("_Cut", -1), s.cut, 1e-4f);
    }
}

TEST_F(PlayerWorld, DeathDissolvesInPlaceAndInitBringsThePlayerBack)
{
    // The 40 frames are 0.8 s, longer than the fade-in, so the dissolve measured below starts from
    // a cut of 0.
    world(flatGround() + "," + player(1, 0) + "," + stageObjects(), 40);
    Material& cut = MaterialLibrary::global().get("player-dissolve");
    EXPECT_EQ(cut.getFloat("_Cut", -1), 0) << "faded in within 0.6 s of the start";
    frames(20, +1);
    Vec3 died = pos();

    p->onDie();
    p->onDie(); // a second hazard in the same frame changes nothing
    EXPECT_TRUE(p->isDie());
    EXPECT_TRUE(p->isRequestHpUI);
    EXPECT_EQ(p->iDeathCount, 1);
    EXPECT_FALSE(t.object("Player").getComponent<BoxCollider2D>()->enabled());
    EXPECT_FALSE(t.object("BaseBody").getComponent<CircleCollider2D>()->enabled());
    // Death parks the light collider far outside the stage at once. The same check after the
    // dissolve shows that its follow component does not pull it back while the player is dead.
    EXPECT_EQ(t.object("PlayerLightCollider").transform().position(), Vec3(-10000, -10000, 0));

    int dissolving = 0;
    bool done = false;
    // processDieAnimation() is asked once after each frame, and the frames before it reports the
    // end are counted. The move stays requested all the time to show that a dead player does not
    // react to it.
    while (!done && dissolving < 100) {
        frames(1, +1);
        done = p->processDieAnimation();
        dissolving += done ? 0 : 1;
    }
    EXPECT_TRUE(done);
    EXPECT_NEAR(dissolving, 15, 1) << "0.3 s of dissolve from a fully shown model";
    EXPECT_EQ(t.object("PlayerLightCollider").transform().position(), Vec3(-10000, -10000, 0))
        << "out of every light while dead";
    EXPECT_NEAR(pos().x, died.x, 1e-5f) << "the body stays where it died";
    EXPECT_GE(cut.getFloat("_Cut"), 0.3f);

    // init() undoes each part of the death: flags, colliders, position and cut. The player returns
    // to where it started, not to where it died, and its z becomes -0.2.
    p->init();
    EXPECT_FALSE(p->isDie());
    EXPECT_FALSE(p->isRequestHpUI);
    EXPECT_EQ(p->iDeathCount, 1) << "deaths of the attempt survive a respawn";
    EXPECT_EQ(pos(), Vec3(1, 0, -0.2f));
    EXPECT_TRUE(t.object("Player").getComponent<BoxCollider2D>()->enabled());
    EXPECT_TRUE(t.object("BaseBody").getComponent<CircleCollider2D>()->enabled());
    // A living player has no dissolve to report, so after the respawn the answer is false again.
    EXPECT_FALSE(p->processDieAnimation());
    frames(1);
    EXPECT_LT(cut.getFloat("_Cut"), 0.3f) << "fading in again";
    // It follows in the frame tick, before the player's late-tick move: a frame behind at most.
    Vec3 light = t.object("PlayerLightCollider").transform().position();
    EXPECT_NEAR(light.x, pos().x, 0.05f) << "the light collider follows the player again";
    EXPECT_NEAR(light.y, pos().y, 0.05f);
    EXPECT_EQ(light.z, 0);

    // A checkpoint moves the respawn.
    p->setPlayerInitPosition({4, 2, 7});
    p->onDie();
    p->init();
    // x and y come from the checkpoint, but its z of 7 is not used: the player is again placed at
    // -0.2.
    EXPECT_EQ(pos(), Vec3(4, 2, -0.2f));
}

TEST_F(PlayerWorld, LightsEnabledAtRegistrationKillWhenTheySeeTheLightCollider)
{
    t.engine().addSystem(std::make_unique<LightSystem>(t.engine()));
    // Two lamps over the light collider; the second is off when the stage registers the lights.
    world(flatGround() + "," + player(0, 0) + "," + stageObjects() + R"(,
          {"name": "Lamp", "position": [0, 3, 0], "components": [{"type": "Light2D", "enabled": false}]},
          {"name": "OffLamp", "position": [0.1, 3, 0], "components": [{"type": "Light2D", "enabled": false}]})");
    auto* lamp = t.object("Lamp").getComponent<Light2D>();
    auto* offLamp = t.object("OffLamp").getComponent<Light2D>();
    // Exactly one lamp is on when the lights are registered. Registration looks at the enabled
    // state at that moment, so the other lamp gets no subscriber.
    lamp->setEnabled(true);
    p->registerLightEvent({lamp, offLamp});
    EXPECT_EQ(offLamp->onEnterEvent.subscriberCount(), 0u);

    // Only the off lamp shines: nothing happens.
    lamp->setEnabled(false);
    // The two lamps swap roles. The one now shining over the collider was never subscribed to, so
    // the player lives through the three frames.
    offLamp->setEnabled(true);
    frames(3);
    EXPECT_FALSE(p->isDie());

    // Switching the lamp off did not end its subscription: once on again, it kills within one
    // frame, and the death is counted once.
    lamp->setEnabled(true);
    frames(1);
    EXPECT_TRUE(p->isDie());
    EXPECT_EQ(p->iDeathCount, 1);
}

TEST_F(PlayerWorld, WarnsOnceAboutEachMissingObjectAndStillMoves)
{
    // Capturing starts before the scene is loaded, because the warning comes while the player is
    // being set up.
    log::Capture capture;
    world(flatGround() + "," +
          R"({"name": "Player", "layer": 9, "scale": [0.25, 0.25, 0.25], "components": [
              {"type": "Rigidbody2D", "bodyType": "kinematic"},
              {"type": "BoxCollider2D", "size": [1.6, 3.2], "offset": [0, 1.6]},
              {"type": "CharacterController2D", "platformMask": [0]},
              {"type": "CPlayer"}]})");
    // All five missing objects are named in a single line. Moving, jumping and dying below must
    // still work without them.
    ASSERT_EQ(capture.lines().size(), 1u) << capture.joined();
    EXPECT_EQ(capture.lines()[0].text, "CPlayer on /Player: no object \"selka\", \"Camera\", \"PlayerLightCollider\", "
                                       "\"BaseBody\", \"door\"; the steps that use it are skipped");
    frames(10, +1);
    EXPECT_GT(pos().x, 0);
    p->setJump();
    frames(1);
    EXPECT_FALSE(c->isGrounded());
    p->onDie();
    EXPECT_TRUE(p->isDie());
}

TEST_F(PlayerWorld, SoundsMustListNineClips)
{
    // Builds the text directly instead of using world(), since the result of interest is the list
    // of load errors. The name "stage.json" serves as the label at the start of the message.
    std::vector<LoadError> errors = t.library().buildText(
        R"({"objects": [{"name": "Player", "components": [{"type": "CPlayer", "sounds": ["footstep-land"]}]}]})",
        "stage.json", t.scene());
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0].text(), "stage.json: /Player: CPlayer.sounds: expected 9 clips (footstep and landing on land, "
                                "water, metal and wood, then the key), got 1");
}

// A ground tag with the index into kSoundNames of the footstep expected on it, and whether steps
// there also make a splash.
struct GroundCase {
    const char* tag;
    int footstepSound;
    bool splashes;
};

void PrintTo(const GroundCase& c, std::ostream* os) { *os << c.tag; }

class GroundUnderfoot : public PlayerWorld, public ::testing::WithParamInterface<GroundCase> {
protected:
    // The splash prefab is loaded from the test fixtures, so this suite passes an assets directory
    // where the others leave it empty.
    GroundUnderfoot() : PlayerWorld(GLOAM_TEST_FIXTURES "/player")
    {
        // Splashes play out by their clip.
        t.engine().addSystem(std::make_unique<AnimationSystem>(t.engine()));
    }
};

TEST_P(GroundUnderfoot, PicksTheFootstepSoundAndSplashesOnlyInWater)
{
    const GroundCase& k = GetParam();
    // Only the footstep clip of the expected ground is set: a voice means the right one played.
    world(staticBox("Ground", 0, -0.5f, 20, 1, 0, 0, k.tag) + "," +
          player(0, 0, R"("sounds": )" + sounds(k.footstepSound) + R"(, "WaterFootStepEffect_prefab": "water-splash")") +
          "," + stageObjects());
    std::vector<Animation*> effects;
    // The pooled splashes are inactive at this point, so the search has to take in inactive
    // objects to find all ten.
    t.scene().findComponents(effects, true);
    ASSERT_EQ(effects.size(), 10u) << "the pool is made at creation";
    for (Animation* e : effects)
        EXPECT_FALSE(e->gameObject().activeSelf());

    int splashes = 0;
    for (int i = 0; i < 60; ++i) {
        // A splash starts its clip again: its object turns active, or its clip time goes back.
        std::vector<float> before;
        // An inactive effect is noted as -1, which no clip time can be, so after the frame a newly
        // activated one is told apart from one that was already playing.
        for (Animation* e : effects)
            before.push_back(e->gameObject().activeSelf() ? e->time() : -1);
        frames(1, +1);
        for (std::size_t j = 0; j < effects.size(); ++j) {
            GameObject& e = effects[j]->gameObject();
            // Skips effects that are off and those whose time moved on or stood still. What
            // remains has either just been activated or had its clip rewound, and counts as one
            // splash.
            if (!e.activeSelf() || (before[j] >= 0 && effects[j]->time() >= before[j]))
                continue;
            ++splashes;
            EXPECT_NEAR(e.transform().position().y, -0.05f, 1e-4f);
            EXPECT_FLOAT_EQ(e.transform().position().z, -0.2f);
            EXPECT_TRUE(effects[j]->isPlaying());
        }
    }
    EXPECT_GE(played, 3) << "a footstep about every quarter second";
    if (!k.splashes) {
        EXPECT_EQ(splashes, 0);
        return;
    }
    // Only the water footstep clip is set in this row, so the number of voices started is the
    // number of steps taken in water.
    EXPECT_EQ(splashes, played) << "one splash with every water footstep";
    int active = 0;
    for (Animation* e : effects)
        active += e->gameObject().activeSelf() ? 1 : 0;
    EXPECT_LE(active, 2) << "played-out splashes go back to the pool";
}

INSTANTIATE_TEST_SUITE_P(Player, GroundUnderfoot,
    ::testing::Values(GroundCase{"Untagged", 0, false}, GroundCase{"WATER", 2, true}, GroundCase{"ELEVATOR", 4, false},
                      GroundCase{"BRIDGE", 6, false}),
    [](const auto& info) { return std::string(info.param.tag); });

TEST_F(PlayerWorld, SteadyFramesAllocateNothing)
{
    world(flatGround() + "," + staticBox("WallL", -3.5f, 1, 1, 2) + "," + staticBox("WallR", 3.5f, 1, 1, 2) + "," +
          player(0, 0) + "," + stageObjects());
    // Back and forth with jumps, footsteps and landings; the first round fills every buffer.
    auto round = [&] {
        float minX = 0, maxX = 0;
        for (int i = 0; i < 100; ++i) {
            if (i % 40 == 10)
                p->setJump();
            frames(1, (i / 25) % 2 == 0 ? +1 : -1);
            minX = std::min(minX, pos().x);
            maxX = std::max(maxX, pos().x);
        }
        return maxX - minX;
    };
    round();
    int before = played;
    // Everything between start() and stop() runs under the counter, the fixture's own helpers
    // included. The expectations therefore come after stop(), and code added to round() or
    // frames() must not allocate either.
    AllocationCounter counter;
    counter.start();
    float travelled = round();
    long allocations = counter.stop();
    EXPECT_EQ(allocations, 0);
    // Without these two checks a player that stood still and made no sound would also show zero
    // allocations.
    EXPECT_GT(travelled, 0.3f);
    EXPECT_GT(played, before) << "footsteps and landings sounded";
}

} // namespace
} // namespace gloam::test
