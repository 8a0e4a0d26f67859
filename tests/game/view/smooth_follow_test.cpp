/*
 * Drives a camera with SmoothFollow through its glide to the player, its timed look at another
 * object and the culling box it sets. ChangeTargetAndReturn only files a request: the target
 * changes once a delay of 0.15 seconds has passed, and goes back to the player after the given
 * time. The glide time tells the phases apart, being 0.5 from the request on and 0.2 once the
 * look-away has ended. Most tests therefore step frames of chosen lengths and read the target and
 * the glide time in between.
 */
#include "game/helpers.h"
#include "game/player/player.h"
#include "game/view/smooth_follow.h"
#include "platform/core/log.h"
#include "platform/render/camera.h"
#include "platform/ui/ui_root.h"
#include "support/test_engine.h"

#include <gtest/gtest.h>

namespace gloam {
namespace {

class Follow : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The player exists before SmoothFollow is added, because the tests expect it as the
        // target without assigning it. The camera starts at the player's x and y, so any sideways
        // movement comes from what a test does.
        t.scene().createObject("UI Root").addComponent<UIRoot>();
        player = &t.scene().createObject("Player");
        player->transform().setPosition({3, 1, -0.2f});
        other = &t.scene().createObject("Lever");
        other->transform().setPosition({-4, 2, 0});
        GameObject& camObject = t.scene().createObject("Camera");
        camObject.transform().setPosition({3, 1, -10});
        cam = &camObject.addComponent<Camera>();
        follow = &camObject.addComponent<SmoothFollow>();
    }

    Vec3 camPos() const { return cam->transform().position(); }

    test::TestEngine t;
    GameObject* player = nullptr;
    GameObject* other = nullptr;
    Camera* cam = nullptr;
    SmoothFollow* follow = nullptr;
};

TEST_F(Follow, StartsOnThePlayerAndGlidesToItAtDepthZero)
{
    EXPECT_EQ(follow->target, player);
    // The player stays at depth -0.2 while the camera is expected to settle at 0, so the glide
    // takes only x and y from its target.
    player->transform().setPosition({5, 2, -0.2f});
    t.frames(1);
    Vec3 p = camPos();
    EXPECT_GT(p.x, 3);
    EXPECT_LT(p.x, 5);
    EXPECT_GT(p.z, -10);
    t.frames(200);
    EXPECT_NEAR(camPos().x, 5, 1e-3);
    EXPECT_NEAR(camPos().y, 2, 1e-3);
    EXPECT_NEAR(camPos().z, 0, 1e-3);
}

TEST_F(Follow, FollowsInThePhysicsStepOnlyWhenAsked)
{
    player->transform().setPosition({6, 1, 0});
    follow->useFixedUpdate = true;
    t.frames(1, 0.01); // shorter than a physics step: none runs
    EXPECT_FLOAT_EQ(camPos().x, 3);
    // Two frames of 0.01 add up to a physics step, and only then does the camera move.
    t.frames(1, 0.01);
    EXPECT_GT(camPos().x, 3);

    follow->useFixedUpdate = false;
    float before = camPos().x;
    t.frames(1, 0.01);
    EXPECT_GT(camPos().x, before);
}

TEST_F(Follow, LookAwayStartsStrictlyAfterTheDelay)
{
    follow->ChangeTargetAndReturn(other, 1.0f);
    // The slower glide applies from the request itself, before the target changes.
    EXPECT_EQ(follow->smoothTime(), 0.5f);
    t.frames(1, 0.15); // exactly the delay: not above it
    EXPECT_EQ(follow->target, player);
    t.frames(1, 0.01);
    EXPECT_EQ(follow->target, other);
    // The switching frame's 0.01 counts towards the time away: 0.01 + 49 * 0.02 = 0.99. One more
    // frame makes 1.01, which passes the requested 1.0.
    t.frames(49, 0.02); // timer at 0.99
    EXPECT_EQ(follow->target, other);
    t.frames(1, 0.02);
    EXPECT_EQ(follow->target, player);
    EXPECT_FALSE(follow->isChangingTarget());
    EXPECT_EQ(follow->smoothTime(), 0.2f);
}

TEST_F(Follow, ZeroReturnTimeEndsInTheTickOfTheSwitch)
{
    // Lets the camera come to rest, so that any pull towards the lever would show in the position
    // checks below.
    t.frames(300);
    Vec3 settled = camPos();
    follow->ChangeTargetAndReturn(other, 0);
    t.frames(1, 0.1);
    EXPECT_EQ(follow->target, player);
    // The timer reaches 0.2, above the delay. The switch and the return both happen in this tick,
    // so the lever is never seen as the target between frames.
    t.frames(1, 0.1);
    EXPECT_EQ(follow->target, player);
    EXPECT_FALSE(follow->isChangingTarget());
    EXPECT_EQ(follow->smoothTime(), 0.2f);
    EXPECT_NEAR(camPos().x, settled.x, 1e-4);
    EXPECT_NEAR(camPos().y, settled.y, 1e-4);
}

TEST_F(Follow, NewRequestRestartsTheDelayWithTheNewObject)
{
    GameObject& door = t.scene().createObject("Door");
    follow->ChangeTargetAndReturn(other, 1.0f);
    t.frames(1, 0.1);
    // The first request had already waited 0.1. Had that time been kept, the next frame would
    // bring it to 0.2 and switch; restarted, it stands at 0.1 and the player stays the target.
    follow->ChangeTargetAndReturn(&door, 0.5f);
    t.frames(1, 0.1);
    EXPECT_EQ(follow->target, player);
    t.frames(1, 0.1);
    EXPECT_EQ(follow->target, &door);
}

TEST_F(Follow, InitReturnsToThePlayerWithTheSlowGlide)
{
    follow->ChangeTargetAndReturn(other, 5.0f);
    t.frames(1, 0.2);
    EXPECT_EQ(follow->target, other);
    // Called in the middle of a look-away, init() must drop the request as well as the target, or
    // the old timer would go on running.
    follow->init();
    EXPECT_EQ(follow->target, player);
    EXPECT_FALSE(follow->isChangingTarget());
    EXPECT_EQ(follow->smoothTime(), 0.5f);
    t.frames(10);
    EXPECT_EQ(follow->smoothTime(), 0.5f);
    // Only a completed look-away brings back the 0.2 glide; the ten frames before this left it at
    // 0.5.
    follow->ChangeTargetAndReturn(other, 0.1f);
    t.frames(20);
    EXPECT_EQ(follow->smoothTime(), 0.2f);
}

TEST_F(Follow, CullsAgainstTheFiveUnitBoxOrTheCamerasViewIfWider)
{
    // A box is drawn if its near edge, 0.25 closer than the offset, is within reach. At 16:9 an
    // offset of 2.6 reaches in to 2.35, inside the box's half width of 2.5, while 2.8 reaches only
    // 2.55. At 19.5:9 the view's 3.03 is wider, so 2.8 is drawn there.
    struct Case {
        int width, height;
        float orthographicSize, dx, dy;
        bool drawn;
    };
    // The stage camera (size 1.4) sees 2.49 units to either side at 16:9 and 3.03 at 19.5:9.
    const Case cases[] = {
        {1280, 720, 1.4f, 0, 0, true},       {1280, 720, 1.4f, 2.6f, 0, true},
        {1280, 720, 1.4f, 2.8f, 0, false},   {1280, 720, 1.4f, 0, -2.8f, false},
        {1280, 720, 1.4f, 0, 2.6f, true},    {2340, 1080, 1.4f, 2.8f, 0, true},
        {2340, 1080, 1.4f, -3.2f, 0, true},  {2340, 1080, 1.4f, 3.35f, 0, false},
        {2340, 1080, 1.4f, 0, -2.8f, false}, {1280, 720, 5.0f, 8.5f, 4.5f, true},
        {1280, 720, 5.0f, 9.2f, 0, false},
    };
    // The offsets are measured from the camera, so it must have stopped moving, and at depth 0
    // like the boxes.
    t.frames(300);
    Vec3 c = camPos();
    for (const Case& k : cases) {
        SCOPED_TRACE(std::to_string(k.width) + "x" + std::to_string(k.height) + " size " +
                     std::to_string(k.orthographicSize) + " at " + std::to_string(k.dx) + ", " + std::to_string(k.dy));
        t.engine().screen() = {k.width, k.height};
        cam->orthographicSize = k.orthographicSize;
        // Called by hand, so the matrix is rebuilt for this case's screen and size without running
        // a frame.
        follow->onPreCull();
        ASSERT_TRUE(cam->hasCustomCullingMatrix());
        // A 0.5-wide box around the offset.
        Vec3 lo{c.x + k.dx - 0.25f, c.y + k.dy - 0.25f, 0};
        Vec3 hi{c.x + k.dx + 0.25f, c.y + k.dy + 0.25f, 0};
        EXPECT_EQ(cam->cullingVolumeOverlaps(lo, hi), k.drawn);
    }
    // Uses the screen and size left by the last case: the near edge at 8.8 is just inside 5 * 1280
    // / 720 = 8.89.
    Vec3 lo{c.x + 8.8f, c.y - 0.25f, 0}, hi{c.x + 9.3f, c.y + 0.25f, 0};
    follow->setEnabled(false);
    EXPECT_FALSE(cam->hasCustomCullingMatrix());
    EXPECT_TRUE(cam->cullingVolumeOverlaps(lo, hi)) << "back to the camera's own view (8.89 to either side)";
}

TEST_F(Follow, CullingBoxSpansTenUnitsOfDepth)
{
    t.frames(300);
    Vec3 c = camPos();
    // Passing one point as both corners tests the depth limit exactly, with no box width to blur
    // it: 9.5 is inside and 10.5 is not.
    Vec3 near{c.x, c.y, c.z + 9.5f}, far{c.x, c.y, c.z + 10.5f};
    EXPECT_TRUE(cam->cullingVolumeOverlaps(near, near));
    EXPECT_FALSE(cam->cullingVolumeOverlaps(far, far));
}

TEST(FollowDeadPlayer, LookAwayIsIgnoredWhileThePlayerIsDead)
{
    test::TestEngine t;
    t.scene().createObject("UI Root").addComponent<UIRoot>();
    // As in a loaded scene, both objects exist before either wakes.
    GameObject& playerObject = t.scene().createObject("Player");
    GameObject& lever = t.scene().createObject("Lever");
    GameObject& camObject = t.scene().createObject("Camera");
    camObject.addComponent<Camera>();
    auto& follow = camObject.addComponent<SmoothFollow>();
    CPlayer* player = nullptr;
    {
        log::Capture quiet; // a bare player warns about the parts it lacks
        player = &playerObject.addComponent<CPlayer>();
    }

    player->onDie();
    ASSERT_TRUE(player->isDie());
    follow.ChangeTargetAndReturn(&lever, 1.0f);
    // Long enough to pass the delay, so a request that was merely postponed would show. The glide
    // time of 0.2 also tells that it was refused at once, since an accepted one sets 0.5.
    t.frames(20);
    EXPECT_FALSE(follow.isChangingTarget());
    EXPECT_EQ(follow.target, &playerObject);
    EXPECT_EQ(follow.smoothTime(), 0.2f);

    // Respawned, the player's camera looks away again.
    player->init();
    follow.ChangeTargetAndReturn(&lever, 1.0f);
    EXPECT_TRUE(follow.isChangingTarget());
}

} // namespace
} // namespace gloam
