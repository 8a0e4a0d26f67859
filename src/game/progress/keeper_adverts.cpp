// The keeper's adverts: which advert a request gets, the 3 s limits, and the hooks of the scene
// in front around it.
#include "game/progress/game_settings.h"
#include "game/progress/progress_keeper.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/services/services.h"

#include <exception>

namespace gloam {
namespace {

// By value: the hook may replace itself while it runs.
void call(std::function<void()> hook)
{
    // Calling an empty std::function throws, so a hook that was never set is passed over.
    if (hook)
        hook();
}

} // namespace

int MultiPlayMenuManager::getSDKInt() { return sdkInt_; }

bool MultiPlayMenuManager::advertsEnabled() const { return services() && gameSettings().adverts.enabled; }

bool MultiPlayMenuManager::isReadyVideo()
{
    // Asks about the video type in adVideoType at this moment, so ShowAD() sets that before it
    // calls here. The null check on services() sits in advertsEnabled(), which must stay on the
    // left.
    return advertsEnabled() && services()->videos().isReady(adVideoType);
}

bool MultiPlayMenuManager::AD_IsReady() { return isReadyVideo() || (interstitial && interstitial->isLoaded()); }

bool MultiPlayMenuManager::ShowAD(bool bContinue)
{
    // The first request shows nothing but completes at once and returns true, so its caller goes
    // on through the hook just as after a real advert.
    if (isFirstAD_Request) {
        isFirstAD_Request = false;
        call(AdComplateAction);
        return true;
    }
    adVideoType = bContinue ? "rewardedVideo" : "video";
    try {
        // From level 27 on, a request without a ready video returns false here and no interstitial
        // is tried.
        if (getSDKInt() >= 27)
            return isReadyVideo() && ShowRewardVideo();
        if (mProgress.data.iClearStageCount <= 4 && !bContinue)
            return ShowInterstitial();
        if (isReadyVideo() && ShowRewardVideo())
            return true;
        return ShowInterstitial();
    } catch (const std::exception& e) {
        log::warning(std::string("Advert failed: ") + e.what());
        return false;
    }
}

void MultiPlayMenuManager::RequestInterstitial()
{
    const float now = gameTime();
    // A request at 10.0 s makes one at 12.5 s return without touching the present interstitial;
    // one at 13.0 s goes through.
    if (now - fRequestInterstitialTime < 3)
        return;
    fRequestInterstitialTime = now;
    interstitial.reset();
    if (!advertsEnabled())
        return;
    interstitial = services()->interstitials().create(gameSettings().adverts.interstitialUnitId);
    // The handlers are attached before loadAd(), so an answer that comes at once still finds them.
    interstitial->onAdFailedToLoad = whileAlive([this] { HandleOnAdFailedToLoad(); });
    interstitial->onAdOpened = whileAlive([this] { HandleOnAdOpened(); });
    interstitial->onAdClosed = whileAlive([this] { HandleOnAdClosed(); });
    interstitial->loadAd();
}

bool MultiPlayMenuManager::ShowInterstitial()
{
    // With nothing loaded this call only asks for an interstitial, for a later one to show.
    if (!interstitial || !interstitial->isLoaded()) {
        RequestInterstitial();
        return false;
    }
    try {
        call(stopSound);
        interstitial->show();
        return true;
    } catch (const std::exception& e) {
        log::warning(std::string("Interstitial failed: ") + e.what());
        RequestInterstitial();
        return false;
    }
}

void MultiPlayMenuManager::HandleOnAdFailedToLoad() { bADClose = true; }

void MultiPlayMenuManager::HandleOnAdOpened() { }

void MultiPlayMenuManager::HandleOnAdClosed()
{
    RequestInterstitial();
    call(AdComplateAction);
    bADClose = true;
}

bool MultiPlayMenuManager::ShowRewardVideo()
{
    const float now = gameTime();
    if (now - fLastVideoShowTime < 3)
        return false;
    // Noted before the readiness check, so a try that finds no video starts the 3 s wait too.
    fLastVideoShowTime = now;
    if (!isReadyVideo()) {
        log::info("IsLoaded false");
        return false;
    }
    services()->videos().show(adVideoType, whileAlive([this](ShowResult result) { HandleShowResult(result); }));
    call(stopSound);
    return true;
}

void MultiPlayMenuManager::HandleShowResult(ShowResult result)
{
    switch (result) {
    case ShowResult::Finished:
    case ShowResult::Skipped:
        RewardBasedVideoRewarded = true;
        onRewardVideoClosed = true;
        call(playSound);
        call(AdComplateAction);
        return;
    case ShowResult::Failed:
        RewardBasedVideoRewarded = true;
        onRewardVideoClosed = true;
        call(playSound);
        // An interstitial shown in the video's place runs the completion hook from
        // HandleOnAdClosed(). Running it here as well would complete the request twice, so only a
        // failure to show one falls through.
        if (ShowInterstitial())
            return; // its closing completes
        call(AdComplateAction);
        return;
    }
}

void MultiPlayMenuManager::moreApps()
{
    if (Services* s = services())
        s->openLink(gameSettings().adverts.storeSearchLink);
}

} // namespace gloam
