#pragma once
// The long-lived progress keeper, as the stage reaches it: the save record, the advert-closed
// flag, the three hooks a scene sets before it asks for an advert, and the calls it makes.
// Scenes test Instance before each use and run with default sound and no saving without one.
// The keeper itself (creation, saving, game services, adverts) comes with its own module; until
// then the operations are abstract and no scene can place a keeper.
#include "game/progress/save_game.h"

#include <functional>

namespace gloam {

class MultiPlayMenuManager {
public:
    /// The one live keeper, or null before one exists.
    static inline MultiPlayMenuManager* Instance = nullptr;

    virtual ~MultiPlayMenuManager() = default;

    CSaveGame mProgress;
    /// An interstitial closed or failed to load: the stage restores its sound and clears it.
    bool bADClose = false;

    // Set by the scene in front before it calls ShowAD.
    std::function<void()> stopSound;
    std::function<void()> playSound;
    std::function<void()> AdComplateAction;

    /// True when an advert is shown (AdComplateAction follows when it is over) or the request
    /// was answered at once; false when none is shown and the caller goes on by itself.
    virtual bool ShowAD(bool bContinue) = 0;
    virtual void SaveProgress() = 0;
    /// Grants every achievement the saved progress has earned.
    virtual void UnlockAchievement() = 0;
};

} // namespace gloam
