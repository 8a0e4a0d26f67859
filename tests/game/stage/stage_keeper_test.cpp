// A stage with the real progress keeper: the clear goes through the advert to the next scene and
// is saved; the stage's volume follows the record.
#include "game/progress/keeper_fixture.h"
#include "platform/audio/audio_source.h"
#include "stage_fixture.h"

namespace gloam::test {
namespace {

class StageWithKeeper : public StageTest {
protected:
    StageWithKeeper() : settings_(keeperSettings())
    {
        ServicesConfig config;
        config.prefsFolder = temp.path();
        config.sdkInt = 26; // the interstitial for early stages
        services = static_cast<Services*>(&engine().addSystem(std::make_unique<Services>(engine(), config)));
        engine().setBuildList({"sandbox-core", "sandbox-core-2"});
    }
    MultiPlayMenuManager& makeKeeper()
    {
        return engine().persistentScene().createObject("MultiPlayMenuManager").addComponent<MultiPlayMenuManager>();
    }
    AudioSource* music() { return root()->getComponent<AudioSource>(); }

    StoreSettings store;
    SettingsGuard settings_;
    TempFolder temp;
    Services* services = nullptr;
};

TEST_F(StageWithKeeper, ClearShowsTheInterstitialAndTheNextSceneFollowsItsClose)
{
    MultiPlayMenuManager& keeper = makeKeeper();
    keeper.isFirstAD_Request = false;
    loadStage();
    frames(130); // the opening fade: 2 s of game time at the play speed of 0.8
    game->gameClear();
    frames(64);
    ServiceCard* card = ServiceCard::top();
    ASSERT_NE(card, nullptr);
    EXPECT_EQ(card->spec().name, "InterstitialCard");
    EXPECT_TRUE(music()->mute());
    frames(50); // the stage waits under its cover while the advert is up
    EXPECT_EQ(engine().activeScene().name(), "");
    frame(0.02, [](Input& in) { in.keyEvent(Key::Return, true); });
    frames(3);
    EXPECT_EQ(engine().activeScene().name(), "sandbox-core-2");
    EXPECT_FALSE(services->prefs().get("gamestate").empty());
    EXPECT_EQ(MultiPlayMenuManager::Instance, &keeper);
}

TEST_F(StageWithKeeper, FirstRequestOfTheRunGoesStraightOn)
{
    makeKeeper();
    loadStage();
    frames(130);
    game->gameClear();
    frames(65);
    EXPECT_EQ(ServiceCard::top(), nullptr);
    EXPECT_EQ(engine().activeScene().name(), "sandbox-core-2");
}

TEST_F(StageWithKeeper, VolumeFollowsTheRecord)
{
    CSaveGame::SaveData quiet;
    quiet.iVolume = 40;
    CSaveGame(quiet).StoreToDisk(services->prefs());
    makeKeeper();
    loadStage();
    frame();
    EXPECT_FLOAT_EQ(music()->volume(), 0.2f);
}

} // namespace
} // namespace gloam::test

namespace gloam::test {
namespace {

TEST_F(StageWithKeeper, ContinueWatchesTheVideoThenGivesTheLivesBack)
{
    MultiPlayMenuManager& keeper = makeKeeper();
    keeper.isFirstAD_Request = false;
    keeper.mProgress.data.iClearStageCount = 9; // a video, also on this old device
    loadStage();
    frames(130);
    player->iDeathCount = 3;
    game->onClickContinue();
    game->onClickContinue(); // a second press while the video runs does nothing
    frame();
    ServiceCard* card = ServiceCard::top();
    ASSERT_NE(card, nullptr);
    EXPECT_EQ(card->spec().name, "RewardedVideoCard");
    EXPECT_EQ(keeper.adVideoType, "rewardedVideo");
    EXPECT_TRUE(music()->mute());
    EXPECT_EQ(player->iDeathCount, 3);
    frames(260); // the countdown, in real time
    EXPECT_EQ(ServiceCard::top(), nullptr);
    EXPECT_EQ(player->iDeathCount, 0);
    EXPECT_FALSE(music()->mute());
    EXPECT_FALSE(keeper.RewardBasedVideoRewarded);
    EXPECT_FALSE(keeper.onRewardVideoClosed);
}

} // namespace
} // namespace gloam::test
