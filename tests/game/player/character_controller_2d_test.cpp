/*
 * Exercises CharacterController2D in small scenes built from JSON text, comparing what a move does
 * to the position, the collision flags and the reported hits with figures worked out from the
 * geometry. A typical movement test loads its scene through world(), which also subscribes to the
 * hit event, presses the box onto its support with ground(), makes the move and then reads c,
 * pos() and hits. The grounding step matters because the controller remembers whether the previous
 * move ended on the ground, and one-way platforms are treated differently by that. The later tests
 * turn to warping, layer masks, trigger events, the text form of the collision state and load
 * errors.
 */
#include "player_fixture.h"

#include "platform/core/log.h"

#include <gtest/gtest.h>

#include <vector>

namespace gloam::test {
namespace {

// Distance inside the box's edges at which its rays start. The geometry worked out in these tests
// relies on it: the right rays of a box 0.5 wide start at its x + 0.25 - 0.02.
constexpr float kSkin = 0.02f;
constexpr float kEps = 1e-4f;

class ControllerWorld : public ::testing::Test {
protected:
    // Can be called again within one test, as the loops over cases do. Each call fetches c anew
    // from the fresh scene and subscribes to that controller. It does not empty hits, so a test
    // that counts them has to go through ground() or clear them itself.
    void world(const std::string& objects)
    {
        t.world(objects);
        c = t.object("Mover").getComponent<CharacterController2D>();
        ASSERT_NE(c, nullptr);
        c->onControllerCollidedEvent.add([this](const RaycastHit2D& h) { hits.push_back(h); });
    }
    // The position is the middle of the box's bottom edge, so a box resting on ground at y = 0
    // reads y = 0 and its sides lie at x ± 0.25.
    Vec3 pos() { return t.object("Mover").transform().position(); }
    /// Settles the box on what lies below, then forgets the hits of that move.
    void ground()
    {
        // A real downward move is needed, because contact comes from the vertical rays and a zero
        // displacement casts none. It also makes the next move see wasGroundedLastFrame as true.
        c->move({0, -0.05f, 0}, false);
        ASSERT_TRUE(c->isGrounded());
        hits.clear();
    }

    PhysicsTestEngine t;
    // Points into the scene held by t, so it is good only until the next load.
    CharacterController2D* c = nullptr;
    std::vector<RaycastHit2D> hits;
};

// Being grounded is a result of the latest move and is not carried over. With nothing cast, below
// falls back to false even though the box still rests on the ground, and only wasGroundedLastFrame
// remembers the move before.
TEST_F(ControllerWorld, ZeroDisplacementCastsNothingAndIsNotGrounded)
{
    world(flatGround() + "," + mover(0, 0));
    ground();
    Vec3 before = pos();

    c->move({0, 0, 0}, false);

    EXPECT_EQ(pos(), before);
    EXPECT_TRUE(hits.empty());
    EXPECT_FALSE(c->collisionState.below);
    EXPECT_TRUE(c->collisionState.wasGroundedLastFrame);
    EXPECT_FALSE(c->collisionState.hasCollision());
}

TEST_F(ControllerWorld, WallsShortenTheMoveToTouchAndSetTheirSide)
{
    // Walls 0.3 from either side of the box (edges at x = ±0.25).
    world(flatGround() + "," + staticBox("WallR", 1.05f, 1, 1, 2) + "," + staticBox("WallL", -1.05f, 1, 1, 2) + "," +
          mover(0, 0));
    ground();

    // The wall is 1 wide and centred on 1.05, so its near face is at 0.55. The box's edge starts
    // at 0.25, which leaves 0.3 of the 0.5 asked for.
    c->move({0.5f, 0, 0}, false);
    EXPECT_NEAR(pos().x, 0.3f, kEps);
    EXPECT_TRUE(c->collisionState.right);
    EXPECT_FALSE(c->collisionState.left);
    ASSERT_FALSE(hits.empty());
    EXPECT_NEAR(hits[0].normal.x, -1, kEps);

    // Starting from x = 0.3 the box asks for -0.7 but meets the left wall at -0.3, a real shift of
    // -0.6. Over a frame of 0.02 s that is a velocity of -30, where the requested -1.0 would have
    // given -50. The right flag of the move before must be gone as well.
    c->move({-1.0f, 0, 0}, false);
    EXPECT_NEAR(pos().x, -0.3f, kEps);
    EXPECT_TRUE(c->collisionState.left);
    EXPECT_FALSE(c->collisionState.right);
    // The velocity is what was really moved.
    EXPECT_NEAR(c->velocity.x, -0.6f / 0.02f, 0.01f);
}

struct SlopeJumpCase {
    const char* name;
    /// What stands to the right of the box (edge at x = 0.25): a wall or a slope from x = 0.3,
    /// which the bottom ray (0.02 up) meets 0.02 / tan 60° = 0.0115 farther on.
    float slopeDegrees; // 0: a wall
    float wantDx;
    bool wantRight;
};

// GoogleTest finds this overload by argument lookup and prints the case's name in failure messages
// instead of the raw bytes of the struct.
void PrintTo(const SlopeJumpCase& c, std::ostream* os) { *os << c.name; }

// WithParamInterface adds only the parameter. TestWithParam would bring in a second
// ::testing::Test base beside the one ControllerWorld already has.
class SlopeJump : public ControllerWorld, public ::testing::WithParamInterface<SlopeJumpCase> { };

TEST_P(SlopeJump, PassesClimbableSlopesButNotWalls)
{
    const SlopeJumpCase& k = GetParam();
    // Both obstacles begin at x = 0.3: the wall is 1 wide around 0.8, and the slope has its foot
    // there.
    std::string beside = k.slopeDegrees > 0 ? slope(k.slopeDegrees, 0.3f) : staticBox("WallR", 0.8f, 1, 1, 2);
    world(flatGround() + "," + beside + "," + mover(0, 0, R"(, "slopeLimit": 50)"));
    ground();

    // A rise of 0.03 stays under the 0.07 at which height alone makes a move a jump, so it is the
    // second argument that lets the box pass the slope without being bent onto it.
    c->move({0.5f, 0.03f, 0}, true);

    EXPECT_NEAR(pos().x, k.wantDx, 1e-3f);
    EXPECT_NEAR(pos().y, 0.03f, kEps) << "never bent onto the slope";
    EXPECT_EQ(c->collisionState.right, k.wantRight);
    EXPECT_FALSE(c->isGoingUpSlope());
}

// The box's edge is 0.05 from the obstacle, which is all the wall allows. At 60°, above the limit
// of 50, the bottom ray meets the surface 0.0115 farther on, giving 0.05 + 0.0115 = 0.0615. At 30°
// the slope does not hold the jump back and the full 0.5 is moved.
INSTANTIATE_TEST_SUITE_P(Controller, SlopeJump,
    ::testing::Values(SlopeJumpCase{"AWallStopsIt", 0, 0.05f, true},
                      SlopeJumpCase{"AClimbableSlopeIsPassed", 30, 0.5f, false},
                      SlopeJumpCase{"ASlopeTooSteepStopsIt", 60, 0.0615f, true}),
    [](const auto& info) { return std::string(info.param.name); });

struct SlopeCase {
    const char* name;
    float degrees;
    /// slopeLimit of the controller; negative: exactly the angle the ray measures.
    float slopeLimit;
    bool climbs;
    // Not the same as climbing: a gentle slope is climbed without counting as an up slope. The
    // rows at 39° and 41° enclose the angle where this changes.
    bool upSlope;
    /// The slope speed factor at this angle (keys (-90, 1.5), (0, 1), (90, 0), flat tangents).
    float factor;
};

void PrintTo(const SlopeCase& c, std::ostream* os) { *os << c.name; }

class BottomRayMeetsASlope : public ControllerWorld, public ::testing::WithParamInterface<SlopeCase> { };

TEST_P(BottomRayMeetsASlope, ClimbsBelowTheLimitAndStopsAtIt)
{
    const SlopeCase& k = GetParam();
    // The box's right edge stops 0.01 short of the slope's foot.
    world(flatGround() + "," + slope(k.degrees, 0) + "," + mover(-0.26f, 0));
    c->slopeLimit = k.slopeLimit;
    // The box's centre is at -0.26, so its right rays start at -0.26 + 0.25 - 0.02 = -0.03, and
    // the lowest of them 0.02 above the ground. Casting from the same point gives the same normal
    // the controller will get.
    if (k.slopeLimit < 0) {
        // The angle the bottom ray will measure, from the same origin.
        RaycastHit2D h = t.physics().raycast({-0.03f, kSkin}, {1, 0}, 1, LayerMask::of(0));
        ASSERT_TRUE(h);
        // Taking the measured angle rather than a literal 30 makes limit and angle equal to the
        // last bit. Only then does the case show that a slope exactly at the limit is refused,
        // since a rounding difference could put it on either side.
        c->slopeLimit = Vec2::angle(h.normal, {0, 1});
    }
    ground();
    Vec3 before = pos();

    // The slight downward part gives the vertical rays something to do when the slope refuses the
    // move. That is where the second hit, the ground under the box, comes from.
    c->move({0.1f, -0.004f, 0}, false);

    ASSERT_FALSE(hits.empty());
    EXPECT_LT(hits[0].normal.x, 0) << "the first report is the slope hit of the bottom ray";
    // A slope met by the bottom ray sets neither side flag here, not even when it is too steep to
    // climb. In the jump cases above, a slope that is too steep does set right.
    EXPECT_FALSE(c->collisionState.right);
    EXPECT_FALSE(c->collisionState.left);
    EXPECT_EQ(c->isGoingUpSlope(), k.climbs);
    EXPECT_EQ(c->isUpSlope(), k.upSlope);
    if (k.climbs) {
        // The speed factor scales the horizontal part first and the rise follows from the scaled
        // value. At 30° that is 0.1 × 0.7407 = 0.0741 across and 0.0741 × tan 30° = 0.0428 up.
        EXPECT_NEAR(pos().x - before.x, 0.1f * k.factor, 1e-3f);
        EXPECT_NEAR(pos().y - before.y, 0.1f * k.factor * std::tan(k.degrees * kDeg2Rad), 1e-3f);
        EXPECT_TRUE(c->collisionState.below);
        // The box has risen, yet the reported vertical velocity is exactly zero: the height gained
        // by climbing does not count as upward speed.
        EXPECT_EQ(c->velocity.y, 0);
    } else {
        EXPECT_NEAR(pos().x, before.x, kEps);
        EXPECT_EQ(hits.size(), 2u) << "the slope hit, then the ground under the box";
    }
}

// The factor is read only in the rows that climb, so the 0 in the two refused rows is a filler and
// not an expected speed.
INSTANTIATE_TEST_SUITE_P(Controller, BottomRayMeetsASlope,
    ::testing::Values(SlopeCase{"Gentle30UnderLimit50", 30, 50, true, false, 0.7407f},
                      SlopeCase{"Steep45UnderLimit50IsUpSlope", 45, 50, true, true, 0.5f},
                      SlopeCase{"At39NotYetAnUpSlope", 39, 50, true, false, 0.5994f},
                      SlopeCase{"At41AnUpSlope", 41, 50, true, true, 0.5665f},
                      SlopeCase{"Slope30AboveLimit25", 30, 25, false, false, 0},
                      SlopeCase{"SlopeAtExactlyTheLimit", 30, -1, false, false, 0}),
    [](const auto& info) { return std::string(info.param.name); });

struct JointCase {
    const char* name;
    /// How far the far surface stands above the near one.
    float step;
    int fps;
};

void PrintTo(const JointCase& c, std::ostream* os) { *os << c.name << " at " << c.fps << " fps"; }

class WalkOverAJoint : public ControllerWorld, public ::testing::WithParamInterface<JointCase> { };

// Walked as the player walks: at the run speed of 1 unit/s, under gravity of -10 that is reset
// while grounded, one move a frame. No joint a walk meets on the level stops it.
TEST_P(WalkOverAJoint, NeverStopsTheWalk)
{
    const JointCase& k = GetParam();
    // Near covers x from -10 to 0 with its top at 0, and Far covers 0 to 10 with its top at step,
    // so the joint lies at x = 0. One second at 1 unit/s takes the box from -0.5 to 0.5, wholly
    // across it.
    world(staticBox("Near", -5, -0.5f, 10, 1) + "," + staticBox("Far", 5, -0.5f + k.step, 10, 1) + "," + mover(-0.5f, 0));
    ground();
    const float dt = 1.0f / static_cast<float>(k.fps);
    float vy = 0;
    for (int i = 0; i < k.fps; ++i) {
        const float x = pos().x;
        // On the ground the fall speed restarts at one frame's worth, so the downward reach
        // depends on the frame rate. At 30 fps a grounded move goes down 10 / 30 / 30 = 0.0111,
        // enough for a step of 0.01. At 60 fps it is only 0.0028, so the box is airborne for some
        // frames and the speed builds up until it lands.
        vy = c->isGrounded() ? -10 * dt : vy - 10 * dt;
        c->move({dt, vy * dt, 0}, false);
        ASSERT_FALSE(c->collisionState.right) << "stopped at x " << x << ", frame " << i;
        ASSERT_NEAR(pos().x - x, dt, 1e-5f) << "held back at x " << x << ", frame " << i;
    }
    // A step up of 0.01 is lower than the 0.02 at which the bottom ray runs, so that ray passes
    // above the lip and the vertical rays lift the box onto the far surface.
    EXPECT_NEAR(pos().y, k.step, 1e-4f) << "on the far surface";
}

// The same step names return for each frame rate, and test names within a suite must be unique, so
// the generator appends the rate.
INSTANTIATE_TEST_SUITE_P(Controller, WalkOverAJoint,
    ::testing::Values(JointCase{"Flush", 0, 30}, JointCase{"Flush", 0, 50}, JointCase{"Flush", 0, 60},
                      JointCase{"StepDown", -0.01f, 30}, JointCase{"StepDown", -0.01f, 50}, JointCase{"StepDown", -0.01f, 60},
                      JointCase{"StepUp", 0.01f, 30}, JointCase{"StepUp", 0.01f, 50}, JointCase{"StepUp", 0.01f, 60}),
    [](const auto& info) { return std::string(info.param.name) + "_at" + std::to_string(info.param.fps) + "fps"; });

TEST_F(ControllerWorld, ClimbingJumpPassesTheSlopeUnchanged)
{
    // A move whose y is at least 0.07 is a jump.
    struct Case {
        float dy;
        bool jump;
    };
    // The two heights enclose the limit, and 0.07 itself already counts as a jump. The scene is
    // rebuilt for each, so the second case does not start from where the first one ended.
    for (const Case& k : {Case{0.07f, true}, Case{0.069f, false}}) {
        SCOPED_TRACE(k.dy);
        world(flatGround() + "," + slope(30, 0) + "," + mover(-0.26f, 0, R"(, "slopeLimit": 50)"));
        ground();
        Vec3 before = pos();

        // The second argument is false here, so the height alone decides between jumping and
        // climbing.
        c->move({0.1f, k.dy, 0}, false);

        EXPECT_EQ(c->isGoingUpSlope(), !k.jump);
        if (!k.jump) {
            EXPECT_NEAR(pos().x - before.x, 0.1f * 0.7407f, 1e-3f) << "bent onto the slope";
            continue;
        }
        EXPECT_NEAR(pos().x - before.x, 0.1f, kEps);
        EXPECT_NEAR(pos().y - before.y, k.dy, kEps);
        // Ending the pass there keeps the higher sideways rays from reporting the same slope
        // again, and a rising move finds nothing overhead, so the bottom ray's hit stays the only
        // one.
        EXPECT_EQ(hits.size(), 1u) << "the pass ends after the bottom ray";
    }
}

// Between two keys the flat tangents give the blend 3t² - 2t³. For 30° t is 1/3, the blend is
// 0.2593 and the factor 1 - 0.2593 = 0.7407. For -30°, counted from -90, t is 2/3, the blend is
// 0.7407 and the factor 1.5 - 0.5 × 0.7407 = 1.1296.
TEST_F(ControllerWorld, SlopeSpeedCurveKeysAndValues)
{
    world(flatGround() + "," + mover(0, 0));
    struct Case {
        float degrees, factor;
    };
    // Hermite with flat tangents between (-90, 1.5), (0, 1) and (90, 0).
    for (const Case& k : {Case{-90, 1.5f}, Case{-30, 1.1296f}, Case{0, 1}, Case{30, 0.7407f}, Case{45, 0.5f},
                          Case{90, 0}})
        EXPECT_NEAR(c->slopeSpeedMultiplier.evaluate(k.degrees), k.factor, 1e-4f) << k.degrees;
}

TEST_F(ControllerWorld, DownSlopeProbeReachesTan75TimesTheHalfWidth)
{
    // Standing on a slope rising right, the box rests on its right rays: under its centre the
    // surface lies 0.23 x tan 30° = 0.1328 below the box, 0.1528 below the probe's start. The
    // probe is tan 75° x 0.23 = 0.8584 long, so it still finds the slope 0.705 higher up.
    struct Case {
        float lift;
        bool found;
    };
    // Added to the 0.1528 already below the probe's start, a lift of 0.69 puts the slope 0.843
    // away, within the probe's 0.8584. A lift of 0.72 makes it 0.873, just out of reach.
    for (const Case& k : {Case{0.69f, true}, Case{0.72f, false}}) {
        SCOPED_TRACE(k.lift);
        world(slope(30, 0) + "," + mover(2, slopeHeight(30, 0, 2) + 0.3f));
        // Warping finds the resting height, which on a slope is not the surface height at the
        // box's centre, because the uphill rays touch first.
        c->warpToGrounded();
        ASSERT_TRUE(c->isGrounded());
        Vec3 p = pos();
        t.object("Mover").transform().setPosition({p.x, p.y + k.lift, p.z});
        c->move({-0.01f, -0.001f, 0}, false);
        EXPECT_EQ(c->collisionState.movingDownSlope, k.found);
    }
}

struct DownSlopeCase {
    const char* name;
    bool risingRight;
    float dx;
    bool movingDown;
};

void PrintTo(const DownSlopeCase& c, std::ostream* os) { *os << c.name; }

class StandingOnASlope : public ControllerWorld, public ::testing::WithParamInterface<DownSlopeCase> { };

// Going downhill, the box is held on the surface although the move asks for a drop of only 0.01.
// In the rows that do not go downhill only the flag is checked.
TEST_P(StandingOnASlope, MovingDownItKeepsTheBoxOnTheSurface)
{
    const DownSlopeCase& k = GetParam();
    float x = k.risingRight ? 2.0f : -2.0f;
    world(slope(30, 0, k.risingRight) + "," + mover(x, slopeHeight(30, 0, x, k.risingRight) + 0.3f));
    c->warpToGrounded();
    ASSERT_TRUE(c->isGrounded());
    Vec3 before = pos();

    c->move({k.dx, -0.01f, 0}, false);

    EXPECT_EQ(c->collisionState.movingDownSlope, k.movingDown);
    if (!k.movingDown)
        return;
    EXPECT_NEAR(c->collisionState.slopeAngle, 30, 1e-3f);
    EXPECT_TRUE(c->isGrounded());
    // Downhill is a negative angle to the speed curve, although slopeAngle is reported as a
    // positive 30. For dx = -0.1 this gives -0.113 across, and so a drop of 0.113 × tan 30° =
    // 0.0652.
    float dx = k.dx * c->slopeSpeedMultiplier.evaluate(-30);
    EXPECT_NEAR(pos().x - before.x, dx, kEps);
    // The extra downward step follows the surface instead of leaving the box in the air.
    EXPECT_NEAR(pos().y - before.y, -std::fabs(dx) * std::tan(30 * kDeg2Rad), 1e-3f);
}

// The two still rows show that a horizontal part of zero is handled like a move to the right:
// downhill on a slope rising left, not downhill on one rising right. With dx = 0 the downhill row
// must also leave the box exactly where it stands.
INSTANTIATE_TEST_SUITE_P(Controller, StandingOnASlope,
    ::testing::Values(DownSlopeCase{"LeftDownASlopeRisingRight", true, -0.1f, true},
                      DownSlopeCase{"RightUpASlopeRisingRight", true, 0.1f, false},
                      DownSlopeCase{"StillOnASlopeRisingLeft", false, 0, true},
                      DownSlopeCase{"StillOnASlopeRisingRight", true, 0, false}),
    [](const auto& info) { return std::string(info.param.name); });

struct OneWayCase {
    const char* name;
    float startY;
    /// Moves made before the checked one (y of each).
    std::vector<float> before;
    bool ignoreOneWay;
    float dy;
    /// The checked move's y after the controller.
    float expectedDy;
    bool below;
    bool above;
};

void PrintTo(const OneWayCase& c, std::ostream* os) { *os << c.name; }

class OneWayPlatform : public ControllerWorld, public ::testing::WithParamInterface<OneWayCase> { };

// Whether a rising box is stopped depends on the move before: airborne it passes through, while
// straight from the ground it still meets the underside. The before list exists to set up that
// history.
TEST_P(OneWayPlatform, BlocksOnlyFromAbove)
{
    const OneWayCase& k = GetParam();
    // Ground at y = 0, a one-way platform on layer 5 whose top is at y = 1 (0.2 thick).
    world(flatGround() + "," + staticBox("Platform", 0, 0.9f, 4, 0.2f, 5) + "," +
          mover(0, k.startY, R"(, "oneWayPlatformMask": [5])"));
    for (float y : k.before)
        c->move({0, y, 0}, false);
    float y0 = pos().y;

    // Has to be set after the preparing moves, since each move clears it.
    c->ignoreOneWayPlatformsThisFrame = k.ignoreOneWay;
    c->move({0, k.dy, 0}, false);

    EXPECT_NEAR(pos().y - y0, k.expectedDy, kEps);
    EXPECT_EQ(c->collisionState.below, k.below);
    EXPECT_EQ(c->collisionState.above, k.above);
    EXPECT_FALSE(c->ignoreOneWayPlatformsThisFrame) << "every move clears it";
}

INSTANTIATE_TEST_SUITE_P(Controller, OneWayPlatform,
    ::testing::Values(
        // Falling from 1.3 lands on the platform's top.
        OneWayCase{"LandsFromAbove", 1.3f, {}, false, -0.5f, -0.3f, true, false},
        // Airborne under it (not grounded last move), rising passes through.
        OneWayCase{"RisesThroughFromBelow", 0.2f, {}, false, 0.5f, 0.5f, false, false},
        // Standing on it, the flag lets the box drop through.
        OneWayCase{"DropsThroughWhenIgnored", 1.0f, {-0.05f}, true, -0.3f, -0.3f, false, false},
        // The first move of a jump from the ground still meets it overhead: 0.3 below its underside.
        OneWayCase{"BlocksTheFirstJumpMoveFromTheGround", 0.0f, {-0.05f}, false, 0.5f, 0.3f, false, true}),
    [](const auto& info) { return std::string(info.param.name); });

// Both sideways moves start from the same spot and ask for the same shift. Only the ground()
// before the second one differs, and that is what turns the block into a wall.
TEST_F(ControllerWorld, OneWayPlatformsStopSidewaysRaysButTheGroundedBottomOne)
{
    // A one-way block beside the box, from the ground up.
    world(flatGround() + "," + staticBox("Block", 1.05f, 1, 1, 2, 5) + "," +
          mover(0, 0, R"(, "oneWayPlatformMask": [5])"));
    c->move({0.5f, 0, 0}, false); // not grounded before: every sideways ray passes it
    EXPECT_NEAR(pos().x, 0.5f, kEps);

    t.object("Mover").transform().setPosition({0, 0, 0});
    ground();
    c->move({0.5f, 0, 0}, false); // grounded: the bottom ray meets it as a wall
    EXPECT_NEAR(pos().x, 0.3f, kEps);
    EXPECT_TRUE(c->collisionState.right);
}

// From 0.15 the first drop ends at 0.05, still in the air, and the second one lands. The flag
// marks the change from airborne to grounded, so the third and fourth moves leave it false, and
// after lifting off the next landing sets it again.
TEST_F(ControllerWorld, BecameGroundedOnlyOnTheFirstGroundedMove)
{
    world(flatGround() + "," + mover(0, 0.15f));
    std::vector<bool> became;
    for (int i = 0; i < 4; ++i) {
        c->move({0, -0.1f, 0}, false);
        became.push_back(c->collisionState.becameGroundedThisFrame);
    }
    EXPECT_EQ(became, (std::vector<bool>{false, true, false, false}));

    c->move({0, 0.1f, 0}, false); // up: off the ground
    c->move({0, -0.2f, 0}, false);
    EXPECT_TRUE(c->collisionState.becameGroundedThisFrame);
}

TEST_F(ControllerWorld, ReportsSidewaysHitsBottomUpThenVerticalHitsLeftToRight)
{
    // In the air above a slope rising to the right, beside a wall that comes closer higher up:
    // every later ray of each pass is shorter than the one before, so each one is reported.
    world(slope(30, -2) + "," + staticBox("LowWall", 0.95f, 1.4f, 1, 0.8f) + "," +
          staticBox("HighWall", 0.9f, 2.15f, 1, 0.7f) + "," + mover(0, 1.6f));

    // The box's right edge is at 0.25, with LowWall's face at 0.45 and HighWall's at 0.4 from y =
    // 1.8 up. The gaps of 0.2 and 0.15 are both within the 0.3 asked for.
    c->move({0.3f, -0.5f, 0}, false);

    std::vector<RaycastHit2D> sideways, vertical;
    // Separates the two passes by normal: the walls have |x| = 1, and the 30° slope has sin 30° =
    // 0.5.
    for (const RaycastHit2D& h : hits)
        (std::fabs(h.normal.x) > 0.9f ? sideways : vertical).push_back(h);
    ASSERT_GE(sideways.size(), 2u);
    ASSERT_EQ(vertical.size(), 4u);
    for (std::size_t i = 0; i < sideways.size(); ++i)
        EXPECT_GT(std::fabs(hits[i].normal.x), 0.9f) << "sideways hits come first";
    EXPECT_NEAR(sideways[0].point.y, 1.6f + kSkin, kEps) << "the bottom ray first";
    for (std::size_t i = 1; i < sideways.size(); ++i)
        EXPECT_GT(sideways[i].point.y, sideways[i - 1].point.y);
    for (std::size_t i = 1; i < vertical.size(); ++i)
        EXPECT_GT(vertical[i].point.x, vertical[i - 1].point.x);
}

TEST_F(ControllerWorld, SkinWidthSetterRespacesTheRays)
{
    world(slope(30, -2) + "," + mover(0, 1.6f));
    // The slope rises to the right, so each vertical ray is shorter than the last and gets
    // reported, which makes the x positions of all the rays visible as hit points. The box is put
    // back first so that both measurements begin alike.
    auto verticalXs = [&] {
        hits.clear();
        t.object("Mover").transform().setPosition({0, 1.6f, 0});
        c->move({0, -0.6f, 0}, false);
        std::vector<float> xs;
        for (const RaycastHit2D& h : hits)
            xs.push_back(h.point.x);
        return xs;
    };

    std::vector<float> xs = verticalXs();
    ASSERT_EQ(xs.size(), 4u);
    EXPECT_NEAR(xs[0], -0.25f + kSkin, kEps);
    EXPECT_NEAR(xs[3], 0.25f - kSkin, kEps);

    // The outer rays move in to ±0.15, and the 0.3 between them is split into three gaps of 0.1.
    // If the setter only stored the width, the rays would stay at the old spacing.
    c->setSkinWidth(0.1f);
    xs = verticalXs();
    ASSERT_EQ(xs.size(), 4u);
    EXPECT_NEAR(xs[0], -0.25f + 0.1f, kEps);
    EXPECT_NEAR(xs[1], -0.25f + 0.1f + 0.1f, kEps);
    EXPECT_NEAR(xs[3], 0.25f - 0.1f, kEps);
}

// The Mover comes down onto the ground from 7.5. Lost has no ground of its platformMask beneath it
// and stays ungrounded where the step limit leaves it, one unit lower for each step.
TEST_F(ControllerWorld, WarpToGroundedLandsOrGivesUpWithAWarning)
{
    world(flatGround(-10, 0) + "," + mover(-2, 7.5f) + "," +
          R"({"name": "Lost", "layer": 9, "position": [5, 3, 0], "components": [
              {"type": "Rigidbody2D", "bodyType": "kinematic"},
              {"type": "BoxCollider2D", "size": [0.5, 0.5], "offset": [0, 0.25]},
              {"type": "CharacterController2D", "platformMask": [0]}]})");
    c->warpToGrounded();
    EXPECT_TRUE(c->isGrounded());
    EXPECT_NEAR(pos().y, 0, kEps);

    auto* lost = t.object("Lost").getComponent<CharacterController2D>();
    // Must exist before the warp, so that the warning is written while the capture is running.
    log::Capture capture;
    lost->warpToGrounded();
    EXPECT_FALSE(lost->isGrounded());
    EXPECT_NEAR(t.object("Lost").transform().position().y, 3.0f - CharacterController2D::kMaxWarpSteps, 0.01f);
    EXPECT_TRUE(capture.contains("/Lost")) << capture.joined();
    EXPECT_TRUE(capture.contains("no ground found")) << capture.joined();
}

// The switch is held for a pair of layers, not for a single body, so it applies to whatever else
// is on the mover's layer too.
TEST_F(ControllerWorld, SwitchesOffContactsWithEveryLayerButTheTriggerMask)
{
    world(mover(0, 0, R"(, "triggerMask": [3, 14])"));
    for (int layer = 0; layer < 32; ++layer)
        EXPECT_EQ(t.physics().getIgnoreLayerCollision(kMoverLayer, layer), layer != 3 && layer != 14) << layer;
}

TEST_F(ControllerWorld, PassesTriggerReportsToSubscribersInOrder)
{
    t.load(R"({"objects": [)" + mover(0, 0, R"(, "triggerMask": [3])") + "," +
           R"({"name": "Area", "layer": 3, "position": [0, 0.25, 0], "components": [
              {"type": "BoxCollider2D", "isTrigger": true, "size": [1, 1]}]}]})");
    c = t.object("Mover").getComponent<CharacterController2D>();
    std::vector<std::string> calls;
    c->onTriggerEnterEvent.add([&](Collider2D& col) { calls.push_back("enter1 " + col.gameObject().name()); });
    int second = c->onTriggerEnterEvent.add([&](Collider2D&) { calls.push_back("enter2"); });
    c->onTriggerStayEvent.add([&](Collider2D&) { calls.push_back("stay"); });
    c->onTriggerExitEvent.add([&](Collider2D&) { calls.push_back("exit"); });

    // The box already overlaps the area at load: the first frame brings the enter calls, in the
    // order of subscription, and the second brings stay. Moving the box five units away then gives
    // exit.
    t.frames(2);
    c->onTriggerEnterEvent.remove(second);
    t.object("Mover").transform().setPosition({5, 0, 0});
    t.frames(1);

    EXPECT_EQ(calls, (std::vector<std::string>{"enter1 Area", "enter2", "stay", "exit"}));
}

TEST(CharacterCollisionState2D, ResetKeepsLastFrameAndTheTextListsEveryFlag)
{
    CharacterCollisionState2D s;
    s.right = s.below = s.becameGroundedThisFrame = s.wasGroundedLastFrame = s.movingDownSlope = true;
    s.slopeAngle = 30.5f;
    EXPECT_EQ(s.toString(), "[CharacterCollisionState2D] r: true, l: false, a: false, b: true, movingDownSlope: true, "
                            "angle: 30.5, wasGroundedLastFrame: true, becameGroundedThisFrame: true");
    // Clears the results of one move but spares wasGroundedLastFrame, which describes the move
    // before and would be lost if reset wiped it.
    s.reset();
    EXPECT_FALSE(s.hasCollision());
    EXPECT_FALSE(s.becameGroundedThisFrame || s.movingDownSlope);
    EXPECT_EQ(s.slopeAngle, 0);
    EXPECT_TRUE(s.wasGroundedLastFrame);
}

// The value is pasted into the scene as bare JSON, without quotes, so 4.5 arrives as a number and
// not as text.
struct BadFieldCase {
    const char* field;
    const char* value;
    const char* message;
};

void PrintTo(const BadFieldCase& c, std::ostream* os) { *os << c.field << "=" << c.value; }

class BadControllerField : public ::testing::TestWithParam<BadFieldCase> { };

TEST_P(BadControllerField, IsALocatedLoadError)
{
    PhysicsTestEngine t;
    const BadFieldCase& k = GetParam();
    std::string scene = std::string(R"({"objects": [{"name": "Player", "components": [
        {"type": "BoxCollider2D"}, {"type": "CharacterController2D", ")") + k.field + "\": " + k.value + "}]}]}";
    std::vector<LoadError> errors = t.library().buildText(scene, "stage.json", t.scene());
    // Exactly one error is expected, so a bad field must not set off further messages. Its text
    // leads from the file to the object's path, then the component and field, then the reason.
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0].text(), std::string("stage.json: /Player: CharacterController2D.") + k.field + ": " + k.message);
}

// The values lie just outside a bound or on its wrong side. The last one is within 2 to 20 and
// fails only because it is not whole. Without a name generator the cases are numbered, which suits
// field names that occur twice.
INSTANTIATE_TEST_SUITE_P(Controller, BadControllerField,
    ::testing::Values(BadFieldCase{"skinWidth", "0.5", "expected a value from 0.001 to 0.3, got 0.5"},
                      BadFieldCase{"skinWidth", "0", "expected a value from 0.001 to 0.3, got 0"},
                      BadFieldCase{"slopeLimit", "91", "expected a value from 0 to 90, got 91"},
                      BadFieldCase{"totalHorizontalRays", "1", "expected a value from 2 to 20, got 1"},
                      BadFieldCase{"totalVerticalRays", "21", "expected a value from 2 to 20, got 21"},
                      BadFieldCase{"totalVerticalRays", "4.5", "expected a whole number, got 4.5"}));

} // namespace
} // namespace gloam::test
