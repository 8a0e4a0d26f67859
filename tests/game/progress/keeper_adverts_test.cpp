// Advert scheduling: which advert a request gets, its limits, and the hooks around it.
#include "game/progress/keeper_fixture.h"

#include "game/helpers.h"
#include "platform/core/transform.h"

#include <algorithm>

namespace gloam::test {
namespace {

/// What the scene in front sees of an advert request.
struct Hooks {
    // Names in the order the keeper called them, so a test can compare the whole list and catch a
    // wrong order as well as a missing or repeated call.
    std::vector<std::string> calls;
    // The lambdas keep a pointer to this object, so it must stay at the same address for as long
    // as the keeper may call them.
    void install(MultiPlayMenuManager& k)
    {
        k.stopSound = [this] { calls.push_back("stop"); };
        k.playSound = [this] { calls.push_back("play"); };
        k.AdComplateAction = [this] { calls.push_back("complete"); };
    }
    // Counts one name wherever it stands in the list, for tests that care how often a call came
    // but not when.
    int count(const std::string& what) const { return static_cast<int>(std::count(calls.begin(), calls.end(), what)); }
};

// Gives an empty name when no card is up, so a table row can expect "" without a separate null
// check.
std::string topCard()
{
    ServiceCard* card = ServiceCard::top();
    return card ? card->spec().name : "";
}

struct AdvertCase {
    const char* name;
    int sdk;
    // Written to iClearStageCount. The rows with 4 and 5 stand on either side of the point where
    // an old device changes from the interstitial to the video.
    int cleared;
    bool bContinue;
    bool interstitialLoads;
    bool videoReady;
    /// Game seconds since the last video was shown; negative: none shown.
    float videoShownAgo;
    // The expected return of ShowAD. It also fixes the expected sound calls: one "stop" when
    // something is shown, none when the request is refused.
    bool result;
    const char* card; // "" for none
    // The expected adVideoType, which is set even when nothing is shown: "rewardedVideo" in the
    // rows with bContinue, "video" in the others.
    const char* placement;
};

// GoogleTest finds this by its name and argument type and prints the case name on a failure
// instead of the raw bytes of the struct.
void PrintTo(const AdvertCase& c, std::ostream* os) { *os << c.name; }

class AdvertChoice : public KeeperTest, public ::testing::WithParamInterface<AdvertCase> {
protected:
    // Static because it runs while the KeeperTest base is still being built, before this object
    // has any members to use. The services read their configuration in that constructor, so a test
    // body would come too late.
    static ServicesConfig configFor(const AdvertCase& c)
    {
        ServicesConfig config;
        config.adverts.interstitialLoads = c.interstitialLoads;
        config.adverts.videoReady = c.videoReady;
        config.sdkInt = c.sdk;
        return config;
    }
    AdvertChoice() : KeeperTest(configFor(GetParam())) { }
};

TEST_P(AdvertChoice, BySdkClearsContinueReadinessAndLimit)
{
    const AdvertCase& c = GetParam();
    MultiPlayMenuManager& keeper = makeKeeper();
    seconds(10); // the interstitial has loaded, or failed to
    // The first request of a keeper completes without an advert, so the flag is cleared to reach
    // the choice that is tested here.
    keeper.isFirstAD_Request = false;
    keeper.mProgress.data.iClearStageCount = c.cleared;
    // The time is set back instead of waiting: with the clock at 10 and videoShownAgo 2, the last
    // video counts as shown at 8. A negative value leaves the keeper's own starting time.
    if (c.videoShownAgo >= 0)
        keeper.fLastVideoShowTime = t.engine().time().time() - c.videoShownAgo;
    Hooks hooks;
    hooks.install(keeper);
    EXPECT_EQ(keeper.ShowAD(c.bContinue), c.result);
    t.frames(1);
    EXPECT_EQ(topCard(), c.card);
    EXPECT_EQ(keeper.adVideoType, c.placement);
    EXPECT_EQ(hooks.count("stop"), c.result ? 1 : 0);
    // A shown card is still open here and a refused request does not complete either, so the count
    // is zero in both kinds of row.
    EXPECT_EQ(hooks.count("complete"), 0);
}

// On sdk 26 without bContinue, 4 cleared stages give the interstitial and 5 give the video, while
// sdk 27 gives the video at 0. A video shown 2 seconds ago blocks the next one and 3.5 seconds ago
// does not. When the video is blocked, sdk 26 falls back to the interstitial and sdk 30 shows
// nothing.
INSTANTIATE_TEST_SUITE_P(Cases, AdvertChoice,
    ::testing::Values(
        AdvertCase {"NewDeviceShowsAVideo", 30, 0, false, true, true, -1, true, "RewardedVideoCard", "video"},
        AdvertCase {"NewDeviceWithoutVideoShowsNothing", 30, 0, false, true, false, -1, false, "", "video"},
        AdvertCase {"NewDeviceContinueWithoutVideoShowsNothing", 30, 9, true, true, false, -1, false, "", "rewardedVideo"},
        AdvertCase {"LevelTwentySevenIsNew", 27, 0, false, true, true, -1, true, "RewardedVideoCard", "video"},
        AdvertCase {"OldDeviceEarlyStagesShowTheInterstitial", 26, 4, false, true, true, -1, true, "InterstitialCard", "video"},
        AdvertCase {"OldDeviceEarlyStagesWithoutInterstitialShowNothing", 26, 4, false, false, true, -1, false, "", "video"},
        AdvertCase {"OldDeviceContinueTriesTheVideoFirst", 26, 0, true, true, true, -1, true, "RewardedVideoCard", "rewardedVideo"},
        AdvertCase {"OldDeviceLaterStagesShowAVideo", 26, 5, false, true, true, -1, true, "RewardedVideoCard", "video"},
        AdvertCase {"OldDeviceLaterStagesFallBackToTheInterstitial", 26, 5, false, true, false, -1, true, "InterstitialCard", "video"},
        AdvertCase {"OldDeviceVideoWithinThreeSecondsFallsBack", 26, 5, false, true, true, 2, true, "InterstitialCard", "video"},
        AdvertCase {"NewDeviceVideoWithinThreeSecondsIsRefused", 30, 5, false, true, true, 2, false, "", "video"},
        AdvertCase {"NewDeviceVideoAfterThreeSeconds", 30, 5, false, true, true, 3.5f, true, "RewardedVideoCard", "video"}),
    [](const auto& info) { return std::string(info.param.name); });

class Adverts : public KeeperTest {
protected:
    explicit Adverts(ServicesConfig config = {}) : KeeperTest(std::move(config)) { }
    // The hooks go in last, so the list holds only what follows from the test's own requests. The
    // ten seconds give the interstitial time to load.
    MultiPlayMenuManager& readyKeeper()
    {
        MultiPlayMenuManager& keeper = makeKeeper();
        seconds(10);
        keeper.isFirstAD_Request = false;
        hooks.install(keeper);
        return keeper;
    }
    Hooks hooks;
};

TEST_F(Adverts, FirstRequestCompletesAtOnceWithoutAnAdvert)
{
    // Does not use readyKeeper, which would clear the very flag this test needs.
    MultiPlayMenuManager& keeper = makeKeeper();
    seconds(10);
    hooks.install(keeper);
    EXPECT_TRUE(keeper.ShowAD(true));
    // There is no "stop" in the list: with no advert to show, the sound is left alone.
    EXPECT_EQ(hooks.calls, std::vector<std::string>{"complete"});
    t.frames(1);
    EXPECT_EQ(topCard(), "");
    EXPECT_FALSE(keeper.isFirstAD_Request);
}

// With sdk 26, no cleared stages and bContinue false, ShowAD takes the interstitial, which the
// tests built on this rely on.
ServicesConfig oldDevice(bool interstitialLoads)
{
    ServicesConfig c;
    c.sdkInt = 26;
    c.adverts.interstitialLoads = interstitialLoads;
    return c;
}

class OldDevice : public Adverts {
protected:
    OldDevice() : Adverts(oldDevice(true)) { }
};

TEST_F(OldDevice, ClosingTheInterstitialCompletesAndLoadsTheNext)
{
    MultiPlayMenuManager& keeper = readyKeeper();
    // Read before the advert is shown, so that a later value can only come from a new request.
    const float requested = keeper.fRequestInterstitialTime;
    ASSERT_TRUE(keeper.ShowAD(false));
    t.frames(2);
    ASSERT_EQ(topCard(), "InterstitialCard");
    EXPECT_EQ(hooks.calls, std::vector<std::string>{"stop"});
    // The close button by touch, where it is drawn.
    GameObject* close = Etc::getChildGameObject(&ServiceCard::top()->gameObject(), "Button0");
    ASSERT_NE(close, nullptr);
    const Vec3 at = close->transform().position();
    UISystem* ui = t.engine().system<UISystem>();
    // Touches are given in screen pixels, while the button's position is in UI units.
    const Vec2 pixel = ui->uiToScreen({at.x, at.y});
    // Press and release fall on separate frames, so that the button sees them as two steps of one
    // tap.
    t.engine().input().touchEvent(0, TouchPhase::Began, pixel);
    t.frames(1);
    t.engine().input().touchEvent(0, TouchPhase::Ended, pixel);
    t.frames(1);
    EXPECT_EQ(hooks.count("complete"), 0); // the close is told on a later frame
    t.frames(1);
    EXPECT_EQ(topCard(), "");
    EXPECT_EQ(hooks.calls, (std::vector<std::string>{"stop", "complete"}));
    EXPECT_TRUE(keeper.bADClose);
    // Closing the card has asked for the next interstitial. Some ten seconds have gone by, so the
    // three-second limit on requests does not drop it.
    EXPECT_GT(keeper.fRequestInterstitialTime, requested);
}

TEST_F(OldDevice, BackKeyClosesTheCardAndDoesNotReachTheGame)
{
    MultiPlayMenuManager& keeper = readyKeeper();
    ASSERT_TRUE(keeper.ShowAD(false));
    t.frames(2);
    t.engine().input().keyEvent(Key::Escape, true);
    t.frames(1);
    // The card has used up the key press, so game code that asks for the back key in this frame
    // sees nothing.
    EXPECT_FALSE(t.engine().input().backKeyDown());
    t.frames(1);
    EXPECT_EQ(hooks.count("complete"), 1);
}

TEST_F(OldDevice, RequestsWithinThreeSecondsAreDropped)
{
    MultiPlayMenuManager& keeper = readyKeeper();
    // Requests come at 0, 2 and 3.5 seconds. The one at 2 is dropped and leaves the stored time
    // alone, so the one at 3.5 is measured from 0 and goes through. Were the dropped one to
    // restart the wait, only 1.5 seconds would have passed.
    keeper.RequestInterstitial();
    const float first = keeper.fRequestInterstitialTime;
    seconds(2);
    keeper.RequestInterstitial();
    EXPECT_EQ(keeper.fRequestInterstitialTime, first);
    seconds(1.5f);
    keeper.RequestInterstitial();
    EXPECT_GT(keeper.fRequestInterstitialTime, first);
}

class OldDeviceNoFill : public Adverts {
protected:
    OldDeviceNoFill() : Adverts(oldDevice(false)) { }
};

TEST_F(OldDeviceNoFill, FailedLoadSetsTheCloseFlagWithoutCompleting)
{
    MultiPlayMenuManager& keeper = makeKeeper();
    // Installed before the first frame runs, so a completion sent by the failing load would be
    // counted.
    hooks.install(keeper);
    seconds(2);
    EXPECT_TRUE(keeper.bADClose);
    EXPECT_EQ(hooks.count("complete"), 0);
}

/// How a video ends, and what the keeper does then.
struct VideoCase {
    const char* name;
    ShowResult result;
    bool skipByHand;
    int sdk;
    bool interstitialLoads;
    // The full expected list, in order, up to six seconds after the video card was seen.
    std::vector<std::string> calls;
    const char* cardAfter;
};

void PrintTo(const VideoCase& c, std::ostream* os) { *os << c.name; }

class VideoEnd : public KeeperTest, public ::testing::WithParamInterface<VideoCase> {
protected:
    static ServicesConfig configFor(const VideoCase& c)
    {
        ServicesConfig config;
        config.adverts.videoResult = c.result;
        config.sdkInt = c.sdk;
        config.adverts.interstitialLoads = c.interstitialLoads;
        return config;
    }
    VideoEnd() : KeeperTest(configFor(GetParam())) { }
};

TEST_P(VideoEnd, SetsTheFlagsRestoresTheSoundAndCompletes)
{
    const VideoCase& c = GetParam();
    MultiPlayMenuManager& keeper = makeKeeper();
    seconds(10);
    keeper.isFirstAD_Request = false;
    keeper.mProgress.data.iClearStageCount = 9;
    Hooks hooks;
    hooks.install(keeper);
    ASSERT_TRUE(keeper.ShowAD(true));
    t.frames(1);
    ASSERT_EQ(topCard(), "RewardedVideoCard");
    if (c.skipByHand)
        t.engine().input().keyEvent(Key::Escape, true);
    // Long enough for the video to end or fail and for the fallback card to come up.
    seconds(6);
    EXPECT_EQ(hooks.calls, c.calls);
    // Both flags are expected in every row, a failed video included.
    EXPECT_TRUE(keeper.RewardBasedVideoRewarded);
    EXPECT_TRUE(keeper.onRewardVideoClosed);
    EXPECT_EQ(topCard(), c.cardAfter);
}

// A skipped video gives the same calls as a finished one. In the last row the second "stop"
// belongs to the interstitial, and "complete" is absent because that card is still open.
INSTANTIATE_TEST_SUITE_P(Cases, VideoEnd,
    ::testing::Values(VideoCase {"Finished", ShowResult::Finished, false, 30, true, {"stop", "play", "complete"}, ""},
        VideoCase {"SkippedCountsAsFinished", ShowResult::Finished, true, 30, true, {"stop", "play", "complete"}, ""},
        VideoCase {"FailedWithoutInterstitialCompletes", ShowResult::Failed, false, 30, false,
            {"stop", "play", "complete"}, ""},
        VideoCase {"FailedFallsBackToTheInterstitial", ShowResult::Failed, false, 30, true, {"stop", "play", "stop"},
            "InterstitialCard"}),
    [](const auto& info) { return std::string(info.param.name); });

class AdvertsOff : public KeeperTest {
protected:
    // Changes one switch in the usual settings, so a difference in behaviour can only come from
    // it.
    static GameSettings off()
    {
        GameSettings s = keeperSettings();
        s.adverts.enabled = false;
        return s;
    }
    AdvertsOff() : KeeperTest({}, off()) { }
};

TEST_F(AdvertsOff, NoAdvertIsEverReady)
{
    MultiPlayMenuManager& keeper = makeKeeper();
    seconds(10);
    keeper.isFirstAD_Request = false;
    // Both sides of the sdk rule are tried on one keeper, since each chooses its advert in its own
    // way.
    for (int sdk : {26, 30}) {
        MultiPlayMenuManager::setSDKInt(sdk);
        EXPECT_FALSE(keeper.AD_IsReady());
        EXPECT_FALSE(keeper.ShowAD(false));
        EXPECT_FALSE(keeper.ShowAD(true));
    }
    t.frames(1);
    EXPECT_EQ(topCard(), "");
}

TEST_F(Adverts, MoreAppsOpensTheStoreLinkOfTheSettings)
{
    MultiPlayMenuManager& keeper = makeKeeper();
    keeper.moreApps();
    // The expected link is storeSearchLink from keeperSettings, so the two must be changed
    // together.
    EXPECT_EQ(services->openedLinks(), std::vector<std::string>{"https://store.test/search"});
}

} // namespace
} // namespace gloam::test
