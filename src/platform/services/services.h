#pragma once
// The outside services as the game reaches them: stored preferences, the game-services
// platform, the two advert clients, the device's SDK level and opening links. The runners
// install the local implementations; a game without this system runs without any of them.
#include "platform/core/engine_system.h"
#include "platform/services/adverts.h"
#include "platform/services/deferred.h"
#include "platform/services/game_services.h"
#include "platform/services/links.h"
#include "platform/services/local_adverts.h"
#include "platform/services/prefs.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace gloam {

class Engine;

struct ServicesConfig {
    /// Stored preferences; the accounts of the local game services live in its "cloud" folder.
    std::filesystem::path prefsFolder;
    /// The account signed in on this device; none: nobody can sign in.
    std::optional<std::string> userId = std::string("player");
    /// Sign-ins that are not silent ask on a card (the window).
    bool interactive = false;
    /// The game's achievements as the services' screen lists them.
    std::vector<AchievementInfo> achievements{};
    LocalAdvertConfig adverts;
    /// What the device reports as its SDK level.
    int sdkInt = 30;
};

class Services : public EngineSystem {
public:
    Services(Engine& engine, ServicesConfig config);
    ~Services() override;

    void preUpdate() override;

    Prefs& prefs() { return prefs_; }
    GameServices& gameServices() { return *gameServices_; }
    InterstitialClient& interstitials() { return *interstitials_; }
    RewardedVideoClient& videos() { return *videos_; }
    Deferred& deferred() { return deferred_; }
    int sdkInt() const { return config_.sdkInt; }
    const ServicesConfig& config() const { return config_; }

    /// Opens an https link (refused and logged otherwise); headless runs only log it.
    bool openLink(const std::string& link);
    const std::vector<std::string>& openedLinks() const { return openedLinks_; }

    /// Replaces the platform clients (tests).
    void setGameServices(std::unique_ptr<GameServices> services) { gameServices_ = std::move(services); }
    void setInterstitials(std::unique_ptr<InterstitialClient> client) { interstitials_ = std::move(client); }
    void setVideos(std::unique_ptr<RewardedVideoClient> client) { videos_ = std::move(client); }

private:
    Engine* engine_;
    ServicesConfig config_;
    Deferred deferred_;
    Prefs prefs_;
    std::unique_ptr<GameServices> gameServices_;
    std::unique_ptr<InterstitialClient> interstitials_;
    std::unique_ptr<RewardedVideoClient> videos_;
    std::vector<std::string> openedLinks_;
};

} // namespace gloam
