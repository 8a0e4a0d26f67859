// The stage controller's fades, sound and application pause.
#include "game/progress/assist_speed.h"
#include "platform/audio/audio_source.h"
#include "platform/render/sprite_renderer.h"
#include "platform/ui/ui_sprite.h"
#include "stage_fixture.h"
#include "support/alloc_hook.h"

namespace gloam::test {
namespace {

// Steps a loaded stage in frames of 0.02 s and reads the outcome from the scene itself: the
// cover's colour, the panels' alphas, the mute flags and the engine's time scale. At the play
// speed of 0.8 a frame lasts 0.016 s of game time, and the frame counts in these tests are worked
// out from that. Pausing is refused while the opening fade runs, so a test that pauses loads the
// stage, runs out the fade and only then acts. A test that uses a keeper installs it before the
// load, so that the stage starts with it in place.
class StageFlow : public StageTest {
protected:
    SpriteRenderer* cover() { return find("SceneChangeBackGround")->getComponent<SpriteRenderer>(); }
    bool coverActive() { return find("SceneChangeBackGround")->activeSelf(); }
    // The panels and buttons hang below "UI Root", not below the stage's own object, so the
    // fixture's find() does not serve for them.
    GameObject* ui(const char* name) { return Etc::getChildGameObject(engine().find("UI Root"), name); }
    AudioSource* music() { return root()->getComponent<AudioSource>(); }
    /// Runs out the opening fade (2 s of game time, 2.5 s at play speed).
    void pastTheFade() { frames(130); }
};

// The frame counts straddle the end of the fade: 124 frames are 1.984 s, which leaves an alpha of
// 1 - 1.984 / 2 = 0.008, and 126 frames are 2.016 s, past the end. Only then is the cover switched
// off as well as transparent.
TEST_F(StageFlow, OpeningFadeClearsTheCoverInTwoSecondsOfGameTime)
{
    loadStage();
    // No frame has run yet, so the cover has to be opaque from the load on; otherwise the stage
    // would show before the fade.
    ASSERT_TRUE(coverActive());
    EXPECT_EQ(cover()->color.a, 1);
    frames(50); // 0.8 s of game time at play speed
    EXPECT_NEAR(cover()->color.a, 0.6f, 1e-3);
    frames(74);
    EXPECT_NEAR(cover()->color.a, 0.008f, 1e-3);
    EXPECT_TRUE(coverActive());
    frames(2);
    EXPECT_EQ(cover()->color.a, 0);
    EXPECT_FALSE(coverActive());
    EXPECT_FALSE(game->isStageCleared());
}

TEST_F(StageFlow, PlaySpeedFromTheFirstFrameAndAfterAPause)
{
    loadStage();
    // Measures each frame by the game clock before and after it, so a single frame at the wrong
    // speed shows up instead of vanishing in a sum.
    auto gameTimeOfFrames = [&](int n) {
        std::vector<double> steps;
        for (int i = 0; i < n; ++i) {
            double before = engine().time().timeAsDouble();
            frame();
            steps.push_back(engine().time().timeAsDouble() - before);
        }
        return steps;
    };
    for (double step : gameTimeOfFrames(3))
        EXPECT_NEAR(step, 0.016, 1e-6) << "from the first frame";
    pastTheFade();
    game->OnPuase();
    // The comparison is exact because a time scale of 0 must stop the clock altogether, not merely
    // slow it.
    for (double step : gameTimeOfFrames(3))
        EXPECT_EQ(step, 0) << "paused";
    game->onClickPlayButton();
    for (double step : gameTimeOfFrames(3))
        EXPECT_NEAR(step, 0.016, 1e-6) << "after the pause";
}

// The step is 0.02 s times the play speed times the percentage: at 90 that is 0.02 * 0.8 * 0.9 =
// 0.0144.
struct AssistRow {
    int percent;
    /// Game seconds of a 0.02 s frame.
    double step;
};
class AssistFlow : public StageTestWithParam<AssistRow> {
protected:
    // The setting is static and outlives the engine, so it goes back to full speed here; otherwise
    // the last row's speed would carry over into later tests.
    ~AssistFlow() override { AssistSpeed::set(100); }
};

TEST_P(AssistFlow, TheAssistSpeedSlowsEveryFrameFromTheFirstAndAfterAPause)
{
    // Set before the load, because the very first frame is already expected to run at the assisted
    // speed.
    AssistSpeed::set(GetParam().percent);
    loadStage();
    auto stepsOf = [&](int n) {
        std::vector<double> steps;
        for (int i = 0; i < n; ++i) {
            const double before = engine().time().timeAsDouble();
            frame();
            steps.push_back(engine().time().timeAsDouble() - before);
        }
        return steps;
    };
    for (double step : stepsOf(3))
        EXPECT_NEAR(step, GetParam().step, 1e-7) << "from the first frame";
    // The slowest row needs this many frames to get past the opening fade: at 60 percent, 220
    // frames are 2.112 s of game time, while the usual 130 would be only 1.248 s and the pause
    // would be refused.
    frames(220);
    game->OnPuase();
    game->onClickPlayButton();
    for (double step : stepsOf(3))
        EXPECT_NEAR(step, GetParam().step, 1e-7) << "after the pause";
    // Leaving for the title plays it at its own speed.
    game->onClickExitButton();
    // The same 0.8 is expected in every row: the assist percentage must not follow the player out
    // of the stage.
    EXPECT_FLOAT_EQ(engine().time().timeScale(), 0.8f);
}

INSTANTIATE_TEST_SUITE_P(Speeds, AssistFlow,
                         ::testing::Values(AssistRow{100, 0.016}, AssistRow{90, 0.0144}, AssistRow{80, 0.0128},
                                           AssistRow{70, 0.0112}, AssistRow{60, 0.0096}),
                         [](const auto& info) { return "at" + std::to_string(info.param.percent); });

TEST_F(StageFlow, OpeningFadeRunsOnGameTime)
{
    loadStage();
    // Set after the load, so it replaces the play speed the stage began with. Fifty frames then
    // last 0.5 s of game time, a quarter of the fade, which leaves 0.75.
    engine().time().setTimeScale(0.5f);
    frames(50);
    EXPECT_NEAR(cover()->color.a, 0.75f, 1e-3);
}

TEST_F(StageFlow, ClosingFadeTakesOneSecondThenHandsOverOnce)
{
    FakeKeeper keeper;
    // Declared after the keeper, so it is destroyed first and the global pointer is cleared while
    // the keeper still exists. The engine belongs to the fixture and goes later still.
    KeeperGuard guard(&keeper);
    loadStage();
    pastTheFade();
    game->gameClear();
    EXPECT_TRUE(game->isStageCleared());
    EXPECT_TRUE(coverActive());
    frames(25); // 0.4 s of game time
    EXPECT_NEAR(cover()->color.a, 0.4f, 1e-3);
    // 62 frames in all are 0.992 s, one frame short of the end, so no advert may have been asked
    // for yet. The 63rd frame reaches 1.008 s: the alpha stops at 1 and the request goes out.
    frames(37);
    EXPECT_NEAR(cover()->color.a, 0.992f, 1e-3);
    EXPECT_TRUE(keeper.adRequests.empty());
    frame();
    EXPECT_EQ(cover()->color.a, 1);
    ASSERT_EQ(keeper.adRequests, std::vector<bool>{false});
    EXPECT_TRUE(keeper.playSound && keeper.stopSound && keeper.AdComplateAction);
    // More frames after the end must not repeat the request, and the cover has to stay up while
    // the stage waits.
    frames(20);
    EXPECT_EQ(keeper.adRequests.size(), 1u);
    EXPECT_TRUE(coverActive());

    // The stored hooks reach this stage's sound.
    keeper.stopSound();
    EXPECT_TRUE(music()->mute());
    keeper.playSound();
    EXPECT_FALSE(music()->mute());
}

TEST_F(StageFlow, MusicAndVolumesWithoutAKeeper)
{
    // The second source starts muted, so that what stopSound does to sources other than the music
    // can be seen: it ends up unmuted.
    loadStage("{}", R"({"name": "Hum", "components": [{"type": "AudioSource", "volume": 0.6, "mute": true, "playOnAwake": false}]},)");
    frame();
    auto* hum = engine().find("Hum")->getComponent<AudioSource>();
    EXPECT_TRUE(music()->isPlaying());
    EXPECT_TRUE(music()->loop());
    EXPECT_FLOAT_EQ(music()->volume(), 0.5f);
    EXPECT_FLOAT_EQ(hum->volume(), 0.6f);

    game->stopSound();
    EXPECT_TRUE(music()->mute());
    EXPECT_FALSE(hum->mute()) << "only the music ends up muted";
    EXPECT_FLOAT_EQ(music()->volume(), 0.5f) << "the music keeps its start level";
    EXPECT_FLOAT_EQ(hum->volume(), 0.6f);
    game->PlaySound();
    EXPECT_TRUE(music()->mute()) << "without a keeper nothing is restored";
}

TEST_F(StageFlow, VolumeSettingOfTheKeeper)
{
    FakeKeeper keeper;
    // The setting is a percentage applied to each source's own level: 0.5 * 40 / 100 = 0.2 for
    // both sources.
    keeper.mProgress.data.iVolume = 40;
    KeeperGuard guard(&keeper);
    loadStage("{}", R"({"name": "Hum", "components": [{"type": "AudioSource", "volume": 0.5, "mute": true, "playOnAwake": false}]},)");
    frame();
    auto* hum = engine().find("Hum")->getComponent<AudioSource>();
    EXPECT_FLOAT_EQ(hum->volume(), 0.2f);
    EXPECT_FLOAT_EQ(music()->volume(), 0.2f);
    EXPECT_EQ(keeper.achievementChecks, 1);

    // A pause or an advert keeps the volume setting and the music's start level.
    for (int round = 0; round < 2; ++round) {
        game->stopSound();
        EXPECT_FLOAT_EQ(hum->volume(), 0.2f);
        EXPECT_FLOAT_EQ(music()->volume(), 0.2f);
        game->PlaySound();
        EXPECT_FALSE(music()->mute());
        EXPECT_TRUE(hum->mute());
        EXPECT_FLOAT_EQ(hum->volume(), 0.2f);
        EXPECT_FLOAT_EQ(music()->volume(), 0.2f);
    }

    // With sound turned off in the record, PlaySound ends in the same state as stopSound: the
    // music muted, the other source not.
    keeper.mProgress.data.bEnableSound = false;
    game->PlaySound();
    EXPECT_TRUE(music()->mute());
    EXPECT_FALSE(hum->mute());
}

TEST_F(StageFlow, ClosedAdvertRestoresTheSound)
{
    FakeKeeper keeper;
    KeeperGuard guard(&keeper);
    loadStage();
    // Muted first, so there is something to restore. The flag is then picked up by the stage
    // during its next frame, which also clears it.
    game->stopSound();
    keeper.bADClose = true;
    frame();
    EXPECT_FALSE(keeper.bADClose);
    EXPECT_FALSE(music()->mute());
}

TEST_F(StageFlow, ApplicationPauseOpensThePanelAndSavesOnPauseAndResume)
{
    FakeKeeper keeper;
    KeeperGuard guard(&keeper);
    loadStage();
    engine().applicationPause(true);
    EXPECT_FALSE(ui("PauseUI")->activeSelf()) << "not during the opening fade";
    EXPECT_EQ(keeper.saves, 0);

    pastTheFade();
    // The resume event alone opens the panel, just as a pause event would, so the player never
    // comes back into a running stage.
    engine().applicationPause(false);
    EXPECT_TRUE(ui("PauseUI")->activeSelf());
    EXPECT_TRUE(game->pauseShown());
    EXPECT_EQ(engine().time().timeScale(), 0);
    EXPECT_TRUE(player->isGamePause);
    EXPECT_TRUE(music()->mute());
    EXPECT_EQ(ui("ActionButton")->getComponent<UISprite>()->alpha(), 0);
    EXPECT_EQ(keeper.saves, 1);
    engine().applicationPause(true);
    EXPECT_EQ(keeper.saves, 2) << "saved again; the open panel stays as it is";
}

TEST_F(StageFlow, ApplicationPauseLeavesTheRetryPanelAlone)
{
    FakeKeeper keeper;
    KeeperGuard guard(&keeper);
    loadStage();
    pastTheFade();
    // The panel is switched on directly, without a death. While it is open, the application's
    // pause neither opens a second panel nor saves.
    ui("RetryUI")->setActive(true);
    engine().applicationPause(true);
    EXPECT_FALSE(ui("PauseUI")->activeSelf());
    EXPECT_EQ(keeper.saves, 0);
}

TEST_F(StageFlow, PlayButtonResumesAndTheCloseFadeTakesHalfASecondOfGameTime)
{
    loadStage();
    pastTheFade();
    game->OnPuase();
    // The engine keeps stepping but game time stands still, so nothing that runs on game time can
    // close the panel.
    frames(10);
    EXPECT_TRUE(ui("PauseUI")->activeSelf()) << "open while paused";
    game->onClickPlayButton();
    EXPECT_FLOAT_EQ(engine().time().timeScale(), 0.8f);
    EXPECT_FALSE(player->isGamePause);
    // The panel's buttons fade out while the play buttons fade in: 0.24 s of 0.5 s is 0.48, so
    // Play is at 0.52 and the jump button at 0.48. The next 17 frames bring the total to 0.512 s,
    // past the end.
    frames(15); // 0.24 s of game time
    auto* play = ui("Play")->getComponent<UISprite>();
    EXPECT_NEAR(play->alpha(), 0.52f, 1e-3);
    EXPECT_NEAR(ui("JumpButton")->getComponent<UISprite>()->alpha(), 0.48f, 1e-3);
    frames(17);
    EXPECT_FALSE(ui("PauseUI")->activeSelf());
    EXPECT_EQ(play->alpha(), 0);
    EXPECT_EQ(ui("ActionButton")->getComponent<UISprite>()->alpha(), 1);
}

TEST_F(StageFlow, TappingPlayResumesWithoutMovingThePlayer)
{
    loadStage();
    pastTheFade();
    float x = player->transform().position().x;
    game->OnPuase();
    touch(0, TouchPhase::Began, -320, 30); // on Play, left of the centre
    // An id of -1 means that no finger steers. The spot lies in the left half, where a touch would
    // otherwise start a move, so the button has to claim it first.
    EXPECT_EQ(game->moveTouchId(), -1);
    touch(0, TouchPhase::Ended, -320, 30);
    ASSERT_FALSE(game->pauseShown()) << "the tap clicked Play";
    frames(20);
    EXPECT_FALSE(player->isMoving());
    EXPECT_EQ(player->state(), CPlayer::PlayerBehaviorState::Idle);
    EXPECT_NEAR(player->transform().position().x, x, 1e-5);

    touch(1, TouchPhase::Began, -500, 30); // beside the buttons: a move touch as ever
    EXPECT_EQ(game->moveTouchId(), 1);
}

TEST_F(StageFlow, ResumingFlickersNothing)
{
    loadStage();
    pastTheFade();
    auto* controller = player->gameObject().getComponent<CharacterController2D>();
    ASSERT_TRUE(controller->isGrounded());
    game->OnPuase();
    frames(5);
    touch(0, TouchPhase::Began, -320, 30);
    // The click comes in a frame whose time step was taken while paused: it lasts no time.
    touch(0, TouchPhase::Ended, -320, 30);
    ASSERT_FALSE(player->isGamePause);
    // Checks before stepping, so the first round looks at the click's own frame, the one most
    // likely to lose the ground contact.
    for (int i = 0; i < 5; ++i) {
        EXPECT_TRUE(controller->isGrounded()) << "frame " << i << " after the click";
        EXPECT_EQ(player->state(), CPlayer::PlayerBehaviorState::Idle);
        frame();
    }
}

TEST_F(StageFlow, PauseIsRefusedDuringTheFadeAndWhenOpen)
{
    loadStage();
    game->OnPuase();
    EXPECT_FALSE(game->pauseShown());
    pastTheFade();
    game->OnPuase();
    game->onClickPlayButton();
    // No frame has passed since the play button, so the half-second closing fade has not advanced
    // and this call is refused.
    game->OnPuase(); // the panel is still closing
    EXPECT_FALSE(game->pauseShown());
}

TEST_F(StageFlow, BackKeyWhilePausedLeavesAtPlaySpeed)
{
    loadStage();
    pastTheFade();
    game->OnPuase();
    // The capture has to be in place before the key's frame, since the scene is asked for and
    // refused within it.
    log::Capture logged;
    frame(0.02, [](Input& in) { in.keyEvent(Key::Escape, true); });
    EXPECT_FLOAT_EQ(engine().time().timeScale(), 0.8f);
    // The test engine builds no title scene: the refusal names the scene asked for.
    EXPECT_TRUE(logged.contains("scene \"Main\"")) << logged.joined();
}

TEST_F(StageFlow, TheBackKeyIsNotReadOnceTheClearHasBegun)
{
    // Leaving for the title during the walk into the door or the closing fade would lose the
    // clear; before that the back key leaves as ever.
    const struct {
        const char* moment;
        bool begin; // false: the back key comes before any clear
        bool door;  // the walk into the door rather than the closing fade
        bool leaves;
    } rows[] = {
        {"playing", false, false, true},
        {"walking into the door", true, true, false},
        {"closing fade", true, false, false},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.moment);
        FakeKeeper keeper;
        KeeperGuard guard(&keeper);
        loadStage();
        pastTheFade();
        if (r.begin)
            r.door ? player->onFinishPoint() : game->gameClear();
        // Ten frames are 0.16 s, well inside the one-second closing fade, so the key arrives in
        // the middle of it.
        frames(10);
        log::Capture logged;
        frame(0.02, [](Input& in) { in.keyEvent(Key::Escape, true); });
        // Released again, so that the next row's press counts as a new one.
        frame(0.02, [](Input& in) { in.keyEvent(Key::Escape, false); });
        EXPECT_EQ(logged.contains("scene \"Main\""), r.leaves) << logged.joined();
        if (!r.door && r.begin) {
            // With the 12 frames before, this makes 72 frames or 1.152 s, enough for the closing
            // fade to end and the advert to be requested once.
            frames(60);
            EXPECT_EQ(keeper.adRequests.size(), 1u) << "the clear goes on to its advert";
        }
    }
}

TEST_F(StageFlow, PanelsAreSetUpHidden)
{
    loadStage();
    // No frame runs before these checks, so a panel may not show even for the first frame.
    for (const char* name : {"HPUI", "RetryUI", "PauseUI"})
        EXPECT_FALSE(ui(name)->activeSelf()) << name;
    EXPECT_EQ(ui("PauseButton")->transform().localPosition(), Vec3(600, 310, 0));
    EXPECT_EQ(ui("HPUI")->transform().localPosition(), Vec3(-600, 310, 0));
    EXPECT_EQ(ui("restart")->getComponent<UISprite>()->alpha(), 0);
    EXPECT_EQ(ui("Exit")->getComponent<UISprite>()->alpha(), 1);
}

TEST_F(StageFlow, SteadyFramesAllocateNothing)
{
    loadStage();
    pastTheFade();
    // Moving finger, held key and 20 frames of warm-up come before the count, so that one-time
    // allocations are already over.
    touch(0, TouchPhase::Began, -300);
    frame(0.02, [](Input& in) { in.keyEvent(Key::E, true); });
    frames(20);
    AllocationCounter counter;
    counter.start();
    for (int i = 0; i < 50; ++i)
        frame(0.02, [i](Input& in) {
            // The finger swings by 40 units and the right key changes every five frames, so input
            // handling is exercised and not just idle frames. The lambda captures only a small
            // value; a large capture could make std::function allocate and spoil the count.
            in.touchEvent(0, TouchPhase::Moved, atUi(i % 2 ? -300 : -340));
            in.keyEvent(Key::Right, i % 10 < 5);
        });
    EXPECT_EQ(counter.stop(), 0);
    EXPECT_TRUE(player->isMoving());
}

TEST_F(StageTest, BareControllerSkipsWhatIsMissing)
{
    log::Capture logged;
    // Loaded directly, because loadStage insists on a player. Every call below must get by without
    // player, panels, cover or music, and the clear must still be recorded.
    t.load(R"({"objects": [{"name": "Stage", "components": [{"type": "CGame"}]}]})");
    CGame* bare = engine().findComponent<CGame>();
    ASSERT_NE(bare, nullptr);
    frame(0.02, [](Input& in) { in.touchEvent(0, TouchPhase::Began, {100, 300}); });
    frames(5);
    engine().applicationPause(true);
    bare->gameClear();
    bare->OnPuase();
    bare->PlaySound();
    bare->stopSound();
    frames(60);
    EXPECT_TRUE(bare->isStageCleared());
    EXPECT_EQ(bare->stagePlayer(), nullptr);
}

} // namespace
} // namespace gloam::test
