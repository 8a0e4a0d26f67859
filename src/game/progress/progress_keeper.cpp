#include "game/progress/progress_keeper.h"

#include "game/progress/game_settings.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/data/schema.h"
#include "platform/services/services.h"
#include "platform/ui/ui_notice.h"

#include <exception>

namespace gloam {

MultiPlayMenuManager::MultiPlayMenuManager() = default;

MultiPlayMenuManager::~MultiPlayMenuManager()
{
    if (Instance == this)
        Instance = nullptr;
}

Services* MultiPlayMenuManager::services() const { return engine().system<Services>(); }

Prefs* MultiPlayMenuManager::prefs() const
{
    Services* s = services();
    return s ? &s->prefs() : nullptr;
}

float MultiPlayMenuManager::gameTime() const { return engine().time().time(); }

void MultiPlayMenuManager::awake()
{
    if (Instance && Instance != this) {
        // The keeper of the first scene stays; this copy goes.
        scene().destroy(gameObject());
        return;
    }
    Instance = this;
    for (std::size_t i = 0; i < mUnlockedAchievementIds.size(); ++i)
        mUnlockedAchievementIds[i] = gameSettings().services.achievements[i].id;
    mUnlockedAchievements.fill(false);
    isFirstAD_Request = true;
    if (Services* s = services()) {
        sdkInt_ = s->sdkInt();
        claimSave(s->prefs());
        mProgress = CSaveGame::LoadFromDisk(s->prefs());
    } else {
        log::warning("Progress keeper: no stored preferences; progress is not kept");
        mProgress = CSaveGame();
    }
    playerID = mProgress.data.playerID;
    try {
        Authorize(false);
    } catch (const std::exception& e) {
        log::warning(std::string("Game services set-up failed: ") + e.what());
    }
    fRequestInterstitialTime = -100;
    fLastVideoShowTime = -100;
    RequestInterstitial();
    engine().dontDestroyOnLoad(gameObject());
}

void MultiPlayMenuManager::onDestroy()
{
    if (Instance == this)
        Instance = nullptr;
    life_.reset();
    interstitial.reset();
}

// Two copies of the game on one folder would each write their own record over the other's, and
// one player's clear would be lost. The first copy holds the folder until it ends (the system
// lets go of it even after a kill); a later copy plays with the progress as it was stored and
// saves nothing, and says so. A merge of the two records could not tell a story restarted on
// purpose from an older copy.
void MultiPlayMenuManager::claimSave(Prefs& prefs)
{
    std::string why;
    switch (prefs.claim(why)) {
    case DurableFolder::Claim::Held:
        return;
    case DurableFolder::Claim::InUse:
        saveInUse_ = true;
        log::warning("Progress keeper: " + why + "; this copy of the game plays without saving");
        UINotice::show(engine(), SAVE_IN_USE_NOTICE);
        return;
    case DurableFolder::Claim::Failed:
        // Saves will tell whether the folder can be written.
        log::warning("Progress keeper: " + why);
        return;
    }
}

void MultiPlayMenuManager::SaveProgress()
{
    if (saveInUse_) {
        if (!inUseSaveSkipped_) {
            inUseSaveSkipped_ = true;
            log::warning("Progress keeper: not saved: the save is in use by another copy of the game");
            UINotice::show(engine(), SAVE_IN_USE_NOTICE);
        }
        return;
    }
    if (playerID == NO_PLAYER) {
        saveToDisk();
        return;
    }
    if (mProgress.data.playerID != NO_PLAYER && mProgress.data.playerID != playerID)
        return; // the record belongs to another player
    mProgress.data.playerID = playerID;
    saveToDisk();
    const float now = gameTime();
    if (now - fLastSaveTime > 15) {
        fLastSaveTime = now;
        SaveToCloud();
    }
}

void MultiPlayMenuManager::saveToDisk()
{
    Prefs* store = prefs();
    if (!store)
        return;
    if (mProgress.SaveToDisk(*store))
        onSaveStored();
    else
        onSaveFailed("the record could not be written to " + store->folder().string());
}

void MultiPlayMenuManager::onSaveFailed(std::string_view why)
{
    log::warning("Progress keeper: " + std::string(why) + "; the progress stays in memory and the next save tries again");
    if (saveFailureShown_)
        return;
    saveFailureShown_ = true;
    UINotice::show(engine(), SAVE_FAILED_NOTICE);
}

void registerKeeper(ComponentRegistry& registry)
{
    registry.add(Schema<MultiPlayMenuManager>("MultiPlayMenuManager")
                     .op<static_cast<void (MultiPlayMenuManager::*)()>(&MultiPlayMenuManager::SaveProgress)>("SaveProgress")
                     .op<&MultiPlayMenuManager::SocialLogin>("SocialLogin")
                     .op<&MultiPlayMenuManager::SignOut>("SignOut")
                     .op<&MultiPlayMenuManager::moreApps>("moreApps"));
}

} // namespace gloam
