/*
 * Plays adverts as cards inside the game, with outcomes taken from a shared configuration. An
 * interstitial goes from loading to loaded to shown, and must be loaded again before the next
 * show; a rewarded video counts down on its card until it ends or is skipped. Callbacks to the
 * game go through the deferred queue, so they run on a later frame and not inside the call or
 * click that caused them.
 */
#include "platform/services/local_adverts.h"

#include "platform/services/deferred.h"
#include "platform/services/service_card.h"

#include <cmath>

namespace gloam {
namespace {

class LocalInterstitial : public InterstitialAd {
public:
    LocalInterstitial(Engine& engine, Deferred& deferred, const LocalAdvertConfig& config, std::string unitId)
        : engine_(&engine), deferred_(&deferred), config_(&config), unitId_(std::move(unitId))
    {
    }
    // Queued steps share ownership of the alive_ flag, so it outlives this object and tells them
    // not to touch it. An open card is closed too, because its button writes to card_.
    ~LocalInterstitial() override
    {
        *alive_ = false;
        if (card_)
            card_->close();
    }

    void loadAd() override
    {
        // One load at a time: a repeated call neither queues a second step nor reports a second
        // failure.
        if (loading_ || loaded_)
            return;
        loading_ = true;
        // Decided when the load is asked for, so a configuration change during the wait does not
        // affect it. Disabled adverts still answer, as a failure after the same delay.
        const bool loads = config_->enabled && config_->interstitialLoads;
        deferred_->postAfter(config_->loadSeconds, [this, alive = alive_, loads] {
            if (!*alive)
                return;
            loading_ = false;
            loaded_ = loads;
            if (!loads && onAdFailedToLoad)
                onAdFailedToLoad();
        });
    }

    bool isLoaded() const override { return loaded_; }

    void show() override
    {
        if (!loaded_ || card_)
            return;
        // Shown once: the next show needs a new advert.
        loaded_ = false;
        CardSpec spec;
        spec.name = "InterstitialCard";
        spec.fullScreen = true;
        spec.title = "Advert";
        spec.body = "Another game by the makers of this one";
        spec.buttons = {{"Close", [this, alive = alive_] {
            // Forgotten at the click, before onAdClosed runs, so neither show nor the destructor
            // uses the old card.
            card_ = nullptr;
            deferred_->post([this, alive] {
                if (*alive && onAdClosed)
                    onAdClosed();
            });
        }}};
        card_ = &ServiceCard::open(*engine_, std::move(spec));
        // Queued while showing, ahead of any click, so onAdOpened comes before onAdClosed even if
        // both are delivered in one frame.
        deferred_->post([this, alive = alive_] {
            if (*alive && onAdOpened)
                onAdOpened();
        });
    }

private:
    Engine* engine_;
    Deferred* deferred_;
    const LocalAdvertConfig* config_;
    std::string unitId_;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
    ServiceCard* card_ = nullptr;
    bool loading_ = false;
    bool loaded_ = false;
};

// Rounds up, so 4.2 seconds left reads as 5 and the text does not reach 0 while time remains.
std::string countdownText(float left) { return "Reward in " + std::to_string(static_cast<int>(std::ceil(left))) + " s"; }

} // namespace

std::string_view showResultName(ShowResult result)
{
    switch (result) {
    case ShowResult::Failed: return "Failed";
    case ShowResult::Skipped: return "Skipped";
    case ShowResult::Finished: return "Finished";
    }
    return "Failed";
}

LocalInterstitialClient::LocalInterstitialClient(Engine& engine, Deferred& deferred, const LocalAdvertConfig& config)
    : engine_(&engine), deferred_(&deferred), config_(&config)
{
}

std::unique_ptr<InterstitialAd> LocalInterstitialClient::create(const std::string& adUnitId)
{
    // The advert keeps pointers to the engine, queue and configuration but none to this client, so
    // those three must outlive it.
    return std::make_unique<LocalInterstitial>(*engine_, *deferred_, *config_, adUnitId);
}

LocalRewardedVideoClient::LocalRewardedVideoClient(Engine& engine, Deferred& deferred, const LocalAdvertConfig& config)
    : engine_(&engine), deferred_(&deferred), config_(&config)
{
}

bool LocalRewardedVideoClient::isReady(std::string_view placement) const
{
    return config_->enabled && config_->videoReady && !showing_ && !placement.empty();
}

void LocalRewardedVideoClient::show(std::string_view placement, std::function<void(ShowResult)> done)
{
    // Copied into both the skip button and the countdown, so either ending takes the same path.
    // showing_ clears at once, while done waits for a later frame.
    auto finish = [this, done](ShowResult result) {
        showing_ = false;
        deferred_->post([done, result] {
            if (done)
                done(result);
        });
    };
    if (!isReady(placement)) {
        finish(ShowResult::Failed);
        return;
    }
    showing_ = true;
    CardSpec spec;
    spec.name = "RewardedVideoCard";
    spec.title = "Video";
    spec.body = countdownText(config_->videoSeconds);
    spec.buttons = {{"Skip", [finish] { finish(ShowResult::Skipped); }}};
    ServiceCard& card = ServiceCard::open(*engine_, std::move(spec));
    // Read when the video opens; later configuration changes do not alter how this one ends.
    const ShowResult atEnd = config_->videoResult;
    // left and shown live inside the callback between ticks, hence mutable. The body is rewritten
    // only when the whole second changes: from 5, a tick to 4.5 still rounds up to 5 and leaves
    // it, and a tick to 4.0 writes 4. A length of 0 ends on the first tick.
    card.onTick = [left = config_->videoSeconds, shown = std::ceil(config_->videoSeconds), finish, atEnd](
                      ServiceCard& c, float dt) mutable {
        left -= dt;
        if (left > 0) {
            if (std::ceil(left) != shown) {
                shown = std::ceil(left);
                c.setBody(countdownText(left));
            }
            return;
        }
        c.close();
        finish(atEnd);
    };
}

} // namespace gloam
