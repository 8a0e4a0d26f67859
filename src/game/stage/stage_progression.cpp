// The move on after a cleared stage: the clear is recorded and saved, and the next stage or the
// story scene with the player's next choice is loaded.
#include "game/progress/progress_keeper.h"
#include "game/stage/stage_controller.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"

#include <algorithm>

namespace gloam {

namespace {

// An answer the player never gave (the chapter was reached through the stage select) is drawn,
// so that the ending can always be decided.
void fillAnswer(std::int32_t& answer, Random& random)
{
    if (answer == -1)
        answer = random.range(0, 3);
}

/// Every stage cleared; a scene listed after the stages (a sandbox) counts as no more, so the
/// record keeps what it can hold.
constexpr std::int32_t kAllStagesCleared = 24;

} // namespace

void CGame::requestNextStage()
{
    Engine& e = engine();
    const int next = std::max(e.activeScene().buildIndex() + 1, 1);
    MultiPlayMenuManager* k = MultiPlayMenuManager::Instance;
    if (!k) {
        // A stage run on its own still leads on; only the clear is not kept.
        log::info("No progress keeper: the cleared stage is not recorded");
        e.loadScene(next);
        return;
    }
    CSaveGame::SaveData& data = k->mProgress.data;
    if (data.iClearStageCount < next)
        data.iClearStageCount = std::min(next - 1, kAllStagesCleared);
    k->SaveProgress();
    CSaveGame::SaveData& d = k->mProgress.data;
    Random& random = e.random();
    const std::string& name = e.activeScene().name();
    if (name == "1-6") {
        fillAnswer(d.iStoryChapter1Number, random);
        if (d.iStoryChapter2Number == -1) {
            e.loadScene("movie_2-1");
            return;
        }
    } else if (name == "2-6") {
        fillAnswer(d.iStoryChapter1Number, random);
        fillAnswer(d.iStoryChapter2Number, random);
        if (d.iStoryChapter3Number == -1) {
            e.loadScene("movie_3-1 Choise");
            return;
        }
    } else if (name == "4-6") {
        fillAnswer(d.iStoryChapter1Number, random);
        fillAnswer(d.iStoryChapter2Number, random);
        fillAnswer(d.iStoryChapter3Number, random);
        if (d.iStoryChapter4Number == -1) {
            e.loadScene("movie_ending Choise");
            return;
        }
    }
    e.loadScene(next);
}

} // namespace gloam
