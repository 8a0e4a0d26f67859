#pragma once
// The two advert clients the game shows adverts through: one full-screen interstitial, loaded
// ahead of time, and rewarded videos by placement name. Events and results come on the main
// thread on a later frame.
#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace gloam {

enum class ShowResult { Failed, Skipped, Finished };

/// "Failed", "Skipped", "Finished".
std::string_view showResultName(ShowResult result);

/// One interstitial; destroying it drops its pending events.
class InterstitialAd {
public:
    virtual ~InterstitialAd() = default;

    std::function<void()> onAdFailedToLoad;
    std::function<void()> onAdOpened;
    std::function<void()> onAdClosed;

    virtual void loadAd() = 0;
    virtual bool isLoaded() const = 0;
    /// Shows it if it is loaded.
    virtual void show() = 0;
};

class InterstitialClient {
public:
    virtual ~InterstitialClient() = default;
    virtual std::unique_ptr<InterstitialAd> create(const std::string& adUnitId) = 0;
};

class RewardedVideoClient {
public:
    virtual ~RewardedVideoClient() = default;
    virtual bool isReady(std::string_view placement) const = 0;
    virtual void show(std::string_view placement, std::function<void(ShowResult)> done) = 0;
};

} // namespace gloam
