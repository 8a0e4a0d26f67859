#pragma once
// The long-lived progress keeper: created in the first scene, it survives every scene change and
// is reached through Instance. It owns the save record for the life of the process, decides when
// it goes to disk and to the cloud, signs in to the game services and reports achievements, and
// schedules the adverts. Scenes test Instance before each use and run with default sound and no
// saving without one; a copy placed in a later scene removes itself.
//
// One class over three files: creation and saving (progress_keeper.cpp), the game
// services (keeper_services.cpp) and the adverts (keeper_adverts.cpp).
#include "game/progress/save_game.h"
#include "platform/core/component.h"

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace gloam {

class ComponentRegistry;
class InterstitialAd;
class Prefs;
class Services;
enum class SavedGameStatus : int;
enum class ShowResult;
struct SavedGameMetadata;

class MultiPlayMenuManager : public Component {
public:
    static constexpr int kAchievementCount = 23;
    static constexpr const char* NO_PLAYER = "playerID";

    MultiPlayMenuManager();
    ~MultiPlayMenuManager() override;

    /// The one live keeper, or null before one exists.
    static inline MultiPlayMenuManager* Instance = nullptr;

    /// Highest leaderboard score reported since the game started.
    std::int32_t mHighestPostedScore = 0;
    CSaveGame mProgress;
    /// Placement of the rewarded video: "video" or "rewardedVideo" (a continue).
    std::string adVideoType = "video";
    /// Game-services id of the current player; "playerID" while none is known.
    std::string playerID = NO_PLAYER;
    /// Game time of the last interstitial request.
    float fRequestInterstitialTime = -100;
    /// Set when a rewarded video ends; the completion handlers clear it.
    bool RewardBasedVideoRewarded = false;
    bool onRewardVideoClosed = false;
    std::array<std::string, kAchievementCount> mUnlockedAchievementIds{};
    /// Achievements reported since the game started.
    std::array<bool, kAchievementCount> mUnlockedAchievements{};
    /// Game time of the last rewarded-video show.
    float fLastVideoShowTime = -100;
    /// The open cloud saved game is to be written (true) or read (false).
    bool mSaving = false;
    bool mSigningIn = false;
    /// Game time of the last cloud save.
    float fLastSaveTime = 0;
    /// The first advert request of the process is answered without an advert.
    bool isFirstAD_Request = true;
    /// An interstitial closed or failed to load: the stage restores its sound and clears it.
    bool bADClose = false;

    // Set by the scene in front before it calls ShowAD.
    std::function<void()> stopSound;
    std::function<void()> playSound;
    std::function<void()> AdComplateAction;

    void awake() override;
    void onDestroy() override;

    /// Writes the record to disk and, while a player is signed in, at most every 15 s of game
    /// time to the cloud; a record that belongs to another player is not saved.
    virtual void SaveProgress();

    /// What the player reads over the scene in front when a save could not be stored.
    static constexpr const char* SAVE_FAILED_NOTICE = "Could not save — your progress is kept while the game runs";
    /// A save that did not reach lasting storage, found now (the disk) or later (storage that
    /// takes the folder's files after the save returned): the record stays in memory, the next
    /// save tries again, and the player is told once, until a save gets through again.
    void onSaveFailed(std::string_view why);
    /// A save that reached lasting storage: the next failure is told again.
    void onSaveStored() { saveFailureShown_ = false; }

    /// What the player reads when another copy of the game holds the save.
    static constexpr const char* SAVE_IN_USE_NOTICE =
        "The save is in use by another copy of the game — this one plays without saving";
    /// Another running copy of the game holds the preferences folder: this one saves nothing,
    /// so that neither writes its record over the other's.
    bool saveInUse() const { return saveInUse_; }

    // Game services.
    void Authorize(bool silent);
    void SocialLogin() { Authorize(false); }
    void SignOut();
    bool Authenticated() const;
    /// Reports one achievement once per run while signed in.
    bool UnlockAchievement(int idx);
    /// Grants every achievement the saved progress has earned.
    virtual void UnlockAchievement();
    void PostToLeaderboard(std::int32_t score);
    void PostToLeaderboard(std::int32_t score, std::int64_t context);
    void SaveToCloud();
    void LoadFromCloud(const std::string& loginPlayerId);
    void OpenSavedGame(const std::string& filename);
    void ProcessCloudData(const std::vector<std::uint8_t>& cloudData);
    void SavedGameOpened(SavedGameStatus status, const SavedGameMetadata& game);
    void SavedGameLoaded(SavedGameStatus status, const std::vector<std::uint8_t>& data);
    void SavedGameWritten(SavedGameStatus status, const SavedGameMetadata& game);

    // Adverts.
    /// True when an advert is shown (AdComplateAction follows when it is over) or the request
    /// was answered at once; false when none is shown and the caller goes on by itself.
    virtual bool ShowAD(bool bContinue);
    bool ShowAD() { return ShowAD(false); }
    void RequestInterstitial();
    bool ShowInterstitial();
    bool ShowRewardVideo();
    void HandleShowResult(ShowResult result);
    void HandleOnAdFailedToLoad();
    void HandleOnAdOpened();
    void HandleOnAdClosed();
    bool AD_IsReady();
    bool isReadyVideo();
    /// The device's SDK level: the settings' value, or what the runner was told.
    static int getSDKInt();
    static void setSDKInt(int level) { sdkInt_ = level; }
    /// Opens the store page of the maker's other games.
    void moreApps();

    /// Indices of the achievements reported in this run, in the order they were reported.
    const std::vector<int>& achievementsThisRun() const { return reportedOrder_; }

private:
    Services* services() const;
    Prefs* prefs() const;
    void saveToDisk();
    void claimSave(Prefs& prefs);
    float gameTime() const;
    bool advertsEnabled() const;

    /// Wraps a client callback so that it does nothing once this keeper is gone.
    template <class Fn>
    auto whileAlive(Fn fn)
    {
        return [life = std::weak_ptr<int>(life_), fn = std::move(fn)](auto&&... args) {
            if (!life.expired())
                fn(std::forward<decltype(args)>(args)...);
        };
    }

    std::unique_ptr<InterstitialAd> interstitial;
    std::vector<int> reportedOrder_;
    /// The player has been told that saving fails, and no save has got through since.
    bool saveFailureShown_ = false;
    bool saveInUse_ = false;
    /// A save has been skipped for the save in use (the player is told again at the first).
    bool inUseSaveSkipped_ = false;
    std::shared_ptr<int> life_ = std::make_shared<int>(0);
    static inline int sdkInt_ = 30;
};


void registerKeeper(ComponentRegistry& registry);

} // namespace gloam
