// The hint: the ghost walks the stage's stored way after the third death once play goes on, and
// from the pause panel's hint button; the camera watches it; it never touches the world.
#include "game/objects/trigger_object.h"
#include "game/stage/hint_ghost.h"
#include "game/view/smooth_follow.h"
#include "platform/render/sprite_renderer.h"
#include "stage_fixture.h"

#include <cmath>

namespace gloam::test {
namespace {

/// A way from x = 0 to 8 over 10 s of game time along the floor: post 1 passed at 4 s (x = 3.2),
/// the floor button worked at 5 s, the key at 7 s, the door at 10 s.
Trajectory walkToTheDoor()
{
    Trajectory t;
    for (int i = 0; i <= 10; ++i)
        t.samples.push_back({static_cast<double>(i), 0.8f * static_cast<float>(i), 0, true, i == 10 ? 0 : 1});
    using K = TrajectoryMoment::Kind;
    t.moments = {{4, K::Post, "checkPoint_1", 1}, {5, K::Switch, "Button", -1}, {7, K::Key, "key", -1},
                 {10, K::Door, "door", -1}};
    return t;
}

class Hint : public StageTest {
protected:
    void loadCourse()
    {
        loadStage("{}", R"({"template": "checkpoint", "name": "checkPoint_1", "position": [3.2, 0, 0],
                            "components": [{"type": "CCheckPoint", "iNumber": 1}]},
                           {"template": "floor-button", "name": "Button", "position": [4, 0, 0]},)");
        ghost = game->hintGhost();
        ASSERT_NE(ghost, nullptr);
        ghost->setWay(walkToTheDoor());
        follow = find("Camera")->getComponent<SmoothFollow>();
        frames(130); // the opening cover is gone
    }
    void runGameSeconds(double seconds)
    {
        const double until = engine().time().timeAsDouble() + seconds;
        for (int i = 0; i < 5000 && engine().time().timeAsDouble() < until; ++i)
            frame();
    }
    void dieAndWait()
    {
        player->onDie();
        runGameSeconds(3.2);
    }
    Vec3 ghostAt() const { return ghost->transform().position(); }
    float ghostAlpha() { return find("Silhouette")->getComponent<SpriteRenderer>()->color.a; }

    CHintGhost* ghost = nullptr;
    SmoothFollow* follow = nullptr;
    KeeperGuard noKeeper{nullptr};
};

TEST_F(Hint, AfterTheThirdDeathTheGhostWalksFromTheStartOncePlayGoesOn)
{
    loadCourse();
    dieAndWait();
    dieAndWait();
    EXPECT_FALSE(ghost->isShowing()) << "two deaths show no hint";
    dieAndWait();
    ASSERT_TRUE(game->retryWanted());
    EXPECT_FALSE(ghost->isShowing()) << "not while the retry panel waits";
    game->onClickRestart();
    frames(2);
    ASSERT_TRUE(ghost->isShowing());
    EXPECT_DOUBLE_EQ(ghost->stretch().from, 0);
    EXPECT_DOUBLE_EQ(ghost->stretch().to, 4); // up to the post
    EXPECT_EQ(follow->isChangingTarget(), true);
}

TEST_F(Hint, ThePausePanelsHintWalksOnFromTheLastPostAndFurtherEachTime)
{
    loadCourse();
    player->transform().setPosition({3.2f, 0, -0.2f});
    frames(3);
    ASSERT_EQ(player->CheckPoint(), 1);
    game->OnPuase();
    ASSERT_TRUE(game->pauseShown());
    EXPECT_TRUE(find("Hint")->activeSelf());
    game->onClickHintButton();
    EXPECT_FALSE(game->pauseShown());
    EXPECT_FLOAT_EQ(engine().time().timeScale(), CGame::kPlayTimeScale);
    ASSERT_TRUE(ghost->isShowing());
    // From the post; the button worked a second after it is too near, so on to the key.
    EXPECT_DOUBLE_EQ(ghost->stretch().from, 4);
    EXPECT_DOUBLE_EQ(ghost->stretch().to, 7);

    runGameSeconds(0.6); // the panel's closing fade
    game->OnPuase();
    game->onClickHintButton();
    EXPECT_DOUBLE_EQ(ghost->stretch().from, 4);
    EXPECT_DOUBLE_EQ(ghost->stretch().to, 10);
}

TEST_F(Hint, TheGhostWalksTheWayByGameTimeFadesAndGivesTheCameraBack)
{
    loadCourse();
    game->OnPuase();
    game->onClickHintButton();
    ASSERT_TRUE(ghost->isShowing());
    EXPECT_NEAR(ghostAt().x, 0, 1e-4);
    runGameSeconds(ghost->fFadeInTime + 2.5);
    EXPECT_NEAR(ghostAt().x, walkToTheDoor().at(ghost->wayTime()).x, 1e-4);
    EXPECT_NEAR(ghost->wayTime(), 2.5, 0.05);
    EXPECT_NEAR(ghostAlpha(), ghost->fAlpha, 1e-5);
    // The camera has gone with it, and the player waits.
    EXPECT_GT(find("Camera")->transform().position().x, 1.0f);

    // Paused, the ghost stands.
    game->OnPuase();
    const double stood = ghost->wayTime();
    frames(50);
    EXPECT_DOUBLE_EQ(ghost->wayTime(), stood);
    game->onClickPlayButton();

    runGameSeconds(4 - 2.5 + ghost->fFadeOutTime + 0.1);
    EXPECT_FALSE(ghost->isShowing());
    EXPECT_FALSE(find("Silhouette")->activeSelf());
    EXPECT_NEAR(ghostAt().x, 3.2f, 1e-4); // where the stretch ended
    EXPECT_FALSE(follow->isChangingTarget());
}

TEST_F(Hint, TheGhostTouchesNothing)
{
    loadCourse();
    player->transform().setPosition({3.2f, 0, -0.2f});
    frames(3);
    game->OnPuase();
    game->onClickHintButton(); // walks over the floor button at x = 4
    auto* button = engine().find("Button")->getComponent<CTriggerObject>();
    bool pressed = false;
    for (int i = 0; i < 300 && ghost->isShowing(); ++i) {
        frame();
        pressed = pressed || button->IsOn();
    }
    EXPECT_GT(ghost->wayTime(), 5.5);
    EXPECT_FALSE(pressed);
    EXPECT_EQ(player->CheckPoint(), 1);
}

TEST_F(Hint, AStageWithoutAWayHasNoHintButton)
{
    loadStage(); // no hints/… file for a scene built in a test
    frames(130);
    game->OnPuase();
    EXPECT_FALSE(find("Hint")->activeSelf());
    EXPECT_FALSE(find("H_Label")->activeSelf());
    // Resume, restart and exit share the row.
    EXPECT_FLOAT_EQ(find("Play")->transform().localPosition().x, -320);
    EXPECT_FLOAT_EQ(find("Restart")->transform().localPosition().x, 0);
    EXPECT_FLOAT_EQ(find("Exit")->transform().localPosition().x, 320);
    game->onClickHintButton();
    EXPECT_FALSE(game->hintGhost()->isShowing());
}

TEST_F(Hint, ADeathWhileTheGhostWalksSendsItAway)
{
    loadCourse();
    game->OnPuase();
    game->onClickHintButton();
    runGameSeconds(1);
    ASSERT_TRUE(ghost->isShowing());
    dieAndWait();
    EXPECT_FALSE(ghost->isShowing());
    EXPECT_FALSE(follow->isChangingTarget());
}

} // namespace
} // namespace gloam::test
