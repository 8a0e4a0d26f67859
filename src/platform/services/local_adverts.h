#pragma once
// Advert clients that show their adverts as cards in the game: the interstitial is a full-screen
// card with a close button, loaded a moment after it is asked for; the rewarded video is a
// countdown card that ends with the configured result, or is skipped by the player. Whether
// adverts are there at all, whether they load and how videos end are configured.
#include "platform/services/adverts.h"

namespace gloam {

class Deferred;
class Engine;

struct LocalAdvertConfig {
    /// Off: no advert ever loads or is ready.
    bool enabled = true;
    /// Whether an interstitial loads, or fails to load.
    bool interstitialLoads = true;
    /// Real seconds an interstitial takes to load.
    double loadSeconds = 1.0;
    bool videoReady = true;
    /// How a video that is watched to its end ends.
    ShowResult videoResult = ShowResult::Finished;
    /// Real seconds of the countdown.
    float videoSeconds = 5.0f;
};

class LocalInterstitialClient : public InterstitialClient {
public:
    LocalInterstitialClient(Engine& engine, Deferred& deferred, const LocalAdvertConfig& config);
    std::unique_ptr<InterstitialAd> create(const std::string& adUnitId) override;

private:
    Engine* engine_;
    Deferred* deferred_;
    const LocalAdvertConfig* config_;
};

class LocalRewardedVideoClient : public RewardedVideoClient {
public:
    LocalRewardedVideoClient(Engine& engine, Deferred& deferred, const LocalAdvertConfig& config);
    bool isReady(std::string_view placement) const override;
    void show(std::string_view placement, std::function<void(ShowResult)> done) override;

private:
    Engine* engine_;
    Deferred* deferred_;
    const LocalAdvertConfig* config_;
    bool showing_ = false;
};

} // namespace gloam
