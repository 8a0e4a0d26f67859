// The hint: the ghost of the stage's proven solution walks the next stretch of the way, after the
// third death once play goes on, or when the pause panel's hint button asks. Each hint counts in
// the save record, stage by stage; it earns nothing and costs nothing.
#include "game/player/player.h"
#include "game/progress/progress_keeper.h"
#include "game/stage/hint_ghost.h"
#include "game/stage/stage_controller.h"
#include "game/view/smooth_follow.h"
#include "platform/core/engine.h"

#include <limits>

namespace gloam {

void CGame::onClickHintButton()
{
    if (!isShowPause)
        return;
    onClickPlayButton();
    showHint();
}

void CGame::showHint()
{
    if (!hint_ || !player)
        return;
    // A post reached since the last hint starts the stretches afresh from there.
    const int post = player->CheckPoint();
    if (post != hintPost_) {
        hintPost_ = post;
        hintsAtPost_ = 0;
    }
    if (!hint_->show(post, hintsAtPost_ + 1))
        return;
    // The camera goes with the ghost, and the player waits, as for a switch's look; a death
    // meanwhile brings both back.
    if (follow_)
        follow_->ChangeTargetAndReturn(&hint_->gameObject(), hint_->showDuration());
    ++hintsAtPost_;
    recordHint();
}

void CGame::recordHint()
{
    MultiPlayMenuManager* k = MultiPlayMenuManager::Instance;
    const int stage = stageIndexOfScene(engine().activeScene().name());
    if (!k || stage < 0)
        return;
    std::int32_t& count = k->mProgress.data.iHintCount[static_cast<std::size_t>(stage)];
    if (count < std::numeric_limits<std::int32_t>::max())
        ++count;
    k->SaveProgress();
}

} // namespace gloam
