// The lives panel's count and fades, the retry panel after the third death with its restart and
// continue, and the control buttons fading under it.
#include "game/stage/check_point.h"
#include "platform/ui/ui_label.h"
#include "platform/ui/ui_sprite.h"
#include "stage_fixture.h"

namespace gloam::test {
namespace {

// Follows the player's deaths through the panels they bring up: two deaths each show the lives
// panel and end in a respawn, and the third leaves the player dead until restart or continue is
// chosen. Most waits are measured in game time, because the checks fall at set moments of the
// fades. Restart goes back to the first checkpoint and resets the objects of all of them, while
// continue goes back to the last one reached, after an advert if the keeper shows one.
class Panels : public StageTest {
protected:
    /// A second checkpoint at x = 2 whose list holds a key, and a key listed by the start.
    void loadCourse()
    {
        // The keys lie away from the checkpoints that list them: "Key" is at x = -3 but belongs to
        // the checkpoint at x = 2. A reset therefore has to go by the lists, not by what is near.
        loadStage(R"({"checkPoint_0": {"components": [{"type": "CCheckPoint", "InitObjects": ["/StartKey"]}]}})",
                  R"({"template": "checkpoint", "name": "checkPoint_1", "position": [2, 0, 0],
                      "components": [{"type": "CCheckPoint", "iNumber": 1, "InitObjects": ["/Key"]}]},
                     {"template": "key", "name": "Key", "position": [-3, 0.2, 0]},
                     {"template": "key", "name": "StartKey", "position": [-6, 0.2, 0]},)");
        key = engine().find("Key");
        startKey = engine().find("StartKey");
        frames(130);
    }
    GameObject* ui(const char* name) { return Etc::getChildGameObject(engine().find("UI Root"), name); }
    std::string livesText() { return ui("Label")->getComponent<UILabel>()->text(); }
    float livesAlpha() { return ui("Icon")->getComponent<UISprite>()->alpha(); }
    float alphaOf(const char* name) { return ui(name)->getComponent<UISprite>()->alpha(); }

    /// Runs frames until this much game time has passed.
    void runGameSeconds(double seconds)
    {
        double until = engine().time().timeAsDouble() + seconds;
        // The cap of 2000 frames ends the loop even if game time stands still. The last frame may
        // overshoot the target a little, so checks made after it need a tolerance.
        for (int i = 0; i < 2000 && engine().time().timeAsDouble() < until; ++i)
            frame();
    }
    /// Dies and runs out the dissolve and the lives panel's show.
    void dieAndWait()
    {
        player->onDie();
        // The lives panel is gone by about 3 s after a death, so 3.2 s leaves a small margin
        // before the next step.
        runGameSeconds(3.2);
    }
    void reachCheckpoint1()
    {
        // Sets the player straight onto the checkpoint; the frames after it let the contact be
        // noticed. A failed assertion here leaves only this helper, not the test that called it.
        player->transform().setPosition({2, 0, -0.2f});
        frames(3);
        ASSERT_EQ(player->CheckPoint(), 1);
    }

    GameObject* key = nullptr;
    GameObject* startKey = nullptr;
};

struct LivesRow {
    // Which death of the run is checked. The ones before it are played out first, so row 3 goes
    // through two full deaths and then expects "x1" turning into "x0".
    int death;
    const char* before;
    const char* after;
};
class LivesCount : public StageTestWithParam<LivesRow> {};

TEST_P(LivesCount, ShowsThePreviousCountThenTheNewOneFromOneAndAHalfSeconds)
{
    const LivesRow& row = GetParam();
    loadStage();
    frames(130);
    GameObject* hp = Etc::getChildGameObject(engine().find("UI Root"), "HPUI");
    auto* label = Etc::getChildGameObject(hp, "Label")->getComponent<UILabel>();
    auto* icon = Etc::getChildGameObject(hp, "Icon")->getComponent<UISprite>();
    auto run = [&](double seconds) {
        double until = engine().time().timeAsDouble() + seconds;
        while (engine().time().timeAsDouble() < until)
            frame();
    };
    for (int d = 1; d < row.death; ++d) {
        player->onDie();
        run(3.2);
    }
    player->onDie();
    // The two looks at the label, at 1.0 s and 1.6 s, lie on either side of the change at 1.5 s.
    run(1.0);
    EXPECT_TRUE(hp->activeSelf());
    EXPECT_NEAR(icon->alpha(), 1, 0.02f);
    EXPECT_EQ(label->text(), row.before);
    run(0.6);
    EXPECT_EQ(label->text(), row.after);
    // Brings the total to 1.0 + 0.6 + 1.6 = 3.2 s, past the end of the fade, so a panel that is
    // still active is one that was meant to stay.
    run(1.6);
    // After the third death the panel stays up at "x0".
    EXPECT_EQ(hp->activeSelf(), row.death == 3);
}

INSTANTIATE_TEST_SUITE_P(Deaths, LivesCount,
                         ::testing::Values(LivesRow{1, "x3", "x2"}, LivesRow{2, "x2", "x1"}, LivesRow{3, "x1", "x0"}));

TEST_F(Panels, LivesPanelFadesOutOverASecondAfterItsShow)
{
    loadCourse();
    player->onDie();
    // The fade runs from about 2 s to 3 s after the death, so at 2.5 s half the alpha is left. The
    // next 0.6 s lead to 3.1 s, when the panel must be switched off.
    runGameSeconds(2.5);
    EXPECT_NEAR(livesAlpha(), 0.5f, 0.03f);
    runGameSeconds(0.6);
    EXPECT_FALSE(ui("HPUI")->activeSelf());
}

TEST_F(Panels, ThirdDeathShowsTheRetryPanelAndFadesTheControls)
{
    loadCourse();
    dieAndWait();
    dieAndWait();
    // The third death is not run through the helper, because the checks fall within its first
    // second: at 0.35 s the retry is already wanted, and by 0.95 s the buttons have finished
    // fading.
    player->onDie();
    runGameSeconds(0.35);
    EXPECT_TRUE(player->isDie()) << "no respawn after the third death";
    EXPECT_TRUE(game->retryWanted());
    runGameSeconds(0.6);
    EXPECT_TRUE(ui("RetryUI")->activeSelf());
    EXPECT_NEAR(alphaOf("restart"), 1, 1e-3);
    EXPECT_NEAR(alphaOf("continue"), 1, 1e-3);
    EXPECT_NEAR(alphaOf("ActionButton"), 0, 1e-3);
    // The touch step is skipped while the panel is wanted.
    touch(0, TouchPhase::Began, -300);
    frames(5);
    EXPECT_EQ(game->moveTouchId(), -1);
}

TEST_F(Panels, RestartResetsEveryCheckpointsObjectsAndStartsFromTheStart)
{
    loadCourse();
    reachCheckpoint1();
    for (GameObject* k : {key, startKey}) {
        // The keys hang 0.2 above the ground, so the offset puts the player's feet at ground level
        // right under each one.
        player->transform().setPosition(k->transform().position() - Vec3(0, 0.2f, 0));
        frames(3);
        ASSERT_FALSE(k->activeSelf());
    }
    for (int i = 0; i < 3; ++i)
        dieAndWait();
    ASSERT_TRUE(game->retryWanted());
    game->onClickRestart();
    // No frame has run since the click, so the objects, the checkpoint and the death count must
    // all be reset within the call itself.
    EXPECT_TRUE(key->activeSelf());
    EXPECT_TRUE(startKey->activeSelf());
    EXPECT_FALSE(player->hasKey);
    EXPECT_EQ(player->CheckPoint(), 0);
    EXPECT_EQ(player->iDeathCount, 0);
    for (CCheckPoint* point : game->checkPoints)
        EXPECT_EQ(point->useEvent, point->gameObject().name() == "checkPoint_0") << point->gameObject().name();
    frames(2);
    EXPECT_FALSE(player->isDie());
    Vec3 start = engine().find("checkPoint_0")->transform().position();
    EXPECT_NEAR(player->transform().position().x, start.x, 1e-4);
    // Gives the retry panel time to fade out. It is checked only now, unlike the progress above,
    // which changes at once.
    runGameSeconds(0.6);
    EXPECT_FALSE(ui("RetryUI")->activeSelf());
    EXPECT_FALSE(ui("HPUI")->activeSelf());
    // The label keeps its last count until the next death's change.
    EXPECT_EQ(livesText(), "x0");
}

// With no keeper installed the advert flag has no effect, which is why there are three rows and
// not four.
struct ContinueRow {
    const char* name;
    bool keeper;
    bool advert;
};
class Continue : public StageTestWithParam<ContinueRow> {};

TEST_P(Continue, RespawnsAtTheLastCheckpointWithItsObjectsReset)
{
    const ContinueRow& row = GetParam();
    FakeKeeper fake;
    fake.showAdvert = row.advert;
    // Declared after the fake, so it is destroyed first and the keeper it was given outlives it.
    KeeperGuard guard(row.keeper ? &fake : nullptr);
    loadStage("{}", R"({"template": "checkpoint", "name": "checkPoint_1", "position": [2, 0, 0],
                        "components": [{"type": "CCheckPoint", "iNumber": 1, "InitObjects": ["/Key"]}]},
                       {"template": "key", "name": "Key", "position": [3, 0.2, 0]},)");
    GameObject* k = engine().find("Key");
    frames(130);
    // The order matters: x = 2 reaches the checkpoint first, then x = 3 picks up the key. The key
    // is thus taken after the checkpoint that has to bring it back.
    for (float x : {2.0f, 3.0f}) {
        player->transform().setPosition({x, 0, -0.2f});
        frames(3);
    }
    ASSERT_EQ(player->CheckPoint(), 1);
    ASSERT_TRUE(player->hasKey);
    auto run = [&](double seconds) {
        double until = engine().time().timeAsDouble() + seconds;
        while (engine().time().timeAsDouble() < until)
            frame();
    };
    for (int i = 0; i < 3; ++i) {
        player->onDie();
        run(3.2);
    }
    ASSERT_TRUE(game->retryWanted());
    // Both flags start out true so that finding them false later proves that continuing cleared
    // them.
    fake.RewardBasedVideoRewarded = true;
    fake.onRewardVideoClosed = true;
    // Pressed twice on purpose. With an advert showing, the second press must be ignored, leaving
    // one request; with none to show, both presses ask, leaving two.
    game->onClickContinue();
    game->onClickContinue();
    if (row.advert) {
        EXPECT_EQ(fake.adRequests, std::vector<bool>{true}) << "a second press while the advert shows does nothing";
        EXPECT_TRUE(game->retryWanted());
        // Plays the part of the advert finishing. Until this call the retry is still wanted; after
        // it the continue must have gone through.
        fake.AdComplateAction();
    } else if (row.keeper) {
        EXPECT_EQ(fake.adRequests, (std::vector<bool>{true, true})) << "each press asks, none shows";
    }
    EXPECT_FALSE(game->continuePending());
    EXPECT_FALSE(game->retryWanted());
    if (row.keeper) {
        EXPECT_FALSE(fake.RewardBasedVideoRewarded);
        EXPECT_FALSE(fake.onRewardVideoClosed);
    }
    EXPECT_EQ(player->iDeathCount, 0);
    frames(2);
    EXPECT_FALSE(player->isDie());
    // The player died at x = 3, so ending up at 2 shows that he was moved back to the checkpoint
    // and did not just get up where he fell.
    EXPECT_NEAR(player->transform().position().x, 2, 1e-3);
    EXPECT_TRUE(k->activeSelf());
    EXPECT_FALSE(player->hasKey);
}

INSTANTIATE_TEST_SUITE_P(Keepers, Continue,
                         ::testing::Values(ContinueRow{"advertShown", true, true}, ContinueRow{"noAdvert", true, false},
                                           ContinueRow{"noKeeper", false, false}),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace gloam::test
