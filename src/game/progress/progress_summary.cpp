/*
 * Takes a read-only snapshot of the live keeper into one "progress" object of the caller's JSON.
 */
#include "game/progress/progress_summary.h"

#include "game/progress/progress_keeper.h"

namespace gloam {

void describeProgress(nlohmann::ordered_json& summary)
{
    const MultiPlayMenuManager* k = MultiPlayMenuManager::Instance;
    // Without a keeper the key "progress" is left out altogether, not written as null.
    if (!k)
        return;
    // Made an array from the start, so a run that reported none gives [] and not null.
    nlohmann::ordered_json achievements = nlohmann::ordered_json::array();
    for (int index : k->achievementsThisRun())
        achievements.push_back(index);
    summary["progress"] = {
        {"signed_in", k->Authenticated()},
        {"clear_count", k->mProgress.data.iClearStageCount},
        {"achievements", achievements},
        // The story's four answers (-1 unanswered) and the endings seen.
        {"answers",
         {k->mProgress.data.iStoryChapter1Number, k->mProgress.data.iStoryChapter2Number,
          k->mProgress.data.iStoryChapter3Number, k->mProgress.data.iStoryChapter4Number}},
        {"endings", {k->mProgress.data.bEnding1, k->mProgress.data.bEnding2, k->mProgress.data.bEnding3}},
    };
}

} // namespace gloam
