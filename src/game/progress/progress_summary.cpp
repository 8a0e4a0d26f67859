#include "game/progress/progress_summary.h"

#include "game/progress/multi_play_menu_manager.h"

namespace gloam {

void describeProgress(nlohmann::ordered_json& summary)
{
    const MultiPlayMenuManager* k = MultiPlayMenuManager::Instance;
    if (!k)
        return;
    nlohmann::ordered_json achievements = nlohmann::ordered_json::array();
    for (int index : k->achievementsThisRun())
        achievements.push_back(index);
    summary["progress"] = {
        {"signed_in", k->Authenticated()},
        {"clear_count", k->mProgress.data.iClearStageCount},
        {"achievements", achievements},
    };
}

} // namespace gloam
