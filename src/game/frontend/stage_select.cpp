// The stage select screen of the title menu: the row of 24 stages, its chapter title and page
// marks, the unlock rule and the presses that start a stage or the story before it.
#include "game/frontend/title_menu.h"

#include "game/frontend/stage_button.h"
#include "game/progress/progress_keeper.h"
#include "platform/audio/audio_source.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/transform.h"
#include "platform/ui/ui.h"

#include <algorithm>

namespace gloam {

// Indices count from 0, so n cleared stages open indices 0 to n: with 3 cleared, index 3 ("1-4")
// is open and index 4 is still locked.
bool CUI::isUnlocked(int stageIndex, int clearStageCount) { return clearStageCount >= stageIndex; }

// An answer of -1 means the question is still open, and then the first stage of chapters 1 to 3
// leads to the story instead, provided the earlier questions are answered. With chapter2 answered,
// index 6 falls through to 6 / 6 + 1 and 6 % 6 + 1, which is "2-1"; index 23 gives "4-6".
std::string CUI::sceneForStage(int stageIndex, int chapter1, int chapter2, int chapter3)
{
    if (stageIndex == 0 && chapter1 == -1)
        return "movie_1-1";
    if (stageIndex == 6 && chapter1 != -1 && chapter2 == -1)
        return "movie_2-1";
    if (stageIndex == 12 && chapter1 != -1 && chapter2 != -1 && chapter3 == -1)
        return "movie_3-1 Choise";
    return std::to_string(stageIndex / 6 + 1) + "-" + std::to_string(stageIndex % 6 + 1);
}

void CUI::processStageSelect()
{
    const float dt = engine().time().deltaTime();
    if (iScene != DEF_SCENE_STAGE_SELECT) {
        if (changeSceneAlpha(DEF_SCENE_STAGE_SELECT, -dt) && _StageSelect)
            _StageSelect->transform().setLocalPosition({-10000, -10000, 0});
        return;
    }
    changeSceneAlpha(DEF_SCENE_STAGE_SELECT, dt);
    GameObject* centred = uiCenterOnChild ? uiCenterOnChild->centeredObject() : nullptr;
    // The length test makes the characters at 6 and 8 readable. In "Stage_2-4" they are the
    // chapter and the stage within it, so '4' (52) gives page 52 - 49 = 3.
    if (centred && centred->name().size() > 8) {
        const std::string& n = centred->name();
        const int c8 = static_cast<unsigned char>(n[8]);
        iStagePage = c8 > 54 ? 5 : c8 <= 48 ? 0 : c8 - 49;
        if (chapterTitle) {
            const int c6 = static_cast<unsigned char>(n[6]);
            chapterTitle->setSpriteName(c6 == 50 ? "chapter02" : c6 == 51 ? "chapter03" : c6 == 52 ? "chapter04" : "chapter01");
        }
    }
    for (std::size_t i = 0; i < _StagePageMark.size(); ++i)
        if (_StagePageMark[i])
            _StagePageMark[i]->setSpriteName(static_cast<int>(i) == iStagePage ? "PageOn" : "PageOff");
}

// Returns the row to the first stage. Panel and clip offset move in opposite directions, so the
// clip window stays put while the content shifts: with the first card at x 120 the panel goes to
// -120 and the window to +120 within it.
void CUI::updateCenter()
{
    UISprite* first = Stages[0];
    if (!first)
        return;
    if (uiCenterOnChild)
        uiCenterOnChild->centerOn(&first->transform());
    const Vec3 p0 = first->transform().localPosition();
    if (StageMenu) {
        Vec3 p = StageMenu->transform().localPosition();
        StageMenu->transform().setLocalPosition({-p0.x, p.y, p.z});
        if (auto* panel = StageMenu->getComponent<UIPanel>())
            panel->setClipOffset({p0.x, p0.y});
    }
}

void CUI::pressStage(int stageIndex)
{
    if (iScene != DEF_SCENE_STAGE_SELECT)
        return;
    MultiPlayMenuManager* k = MultiPlayMenuManager::Instance;
    // Without a keeper the menu still leads on, as a first start would.
    const int cleared = k ? k->mProgress.data.iClearStageCount : 0;
    if (stageIndex > 0 && !isUnlocked(stageIndex, cleared)) {
        refuseStage(stageIndex);
        return;
    }
    const float now = engine().time().time();
    // Repeated presses within three seconds are dropped. start() sets the last press to -10, so a
    // first press at time 0 still passes.
    if (now - fLastStageButtonClickTime <= 3)
        return;
    fLastStageButtonClickTime = now;
    if (k) {
        // The callbacks are set before ShowAD(). If that returns false, the menu moves on by
        // itself; otherwise going on is left to AdComplateAction.
        k->stopSound = [this] { stopSound(); };
        k->playSound = [this] { playSound(); };
        k->AdComplateAction = [this] { AD_Complate(); };
        if (!k->ShowAD())
            AD_Complate();
    } else {
        AD_Complate();
    }
    // Filling in the name after AD_Complate() is early enough, because that only sets state and
    // processLoadGame() reads the name in a later step.
    const auto& d = k ? k->mProgress.data : CSaveGame::SaveData{};
    strLoadGameStageName = sceneForStage(stageIndex, d.iStoryChapter1Number, d.iStoryChapter2Number, d.iStoryChapter3Number);
}

void CUI::refuseStage(int stageIndex)
{
    UISprite* card = stageIndex >= 0 && stageIndex < STAGE_COUNT ? Stages[static_cast<std::size_t>(stageIndex)] : nullptr;
    if (CStageButton* button = card ? card->gameObject().getComponent<CStageButton>() : nullptr)
        button->refuseLocked();
    if (sounder && lockedSound)
        sounder->playOneShot(lockedSound, 1.5f);
}

namespace {

// Matches by identity; null, or an object that is no stage card, gives -1.
int indexOf(const std::array<UISprite*, CUI::STAGE_COUNT>& stages, const GameObject* o)
{
    for (std::size_t i = 0; i < stages.size(); ++i)
        if (stages[i] && &stages[i]->gameObject() == o)
            return static_cast<int>(i);
    return -1;
}

} // namespace

void CUI::Button_PrevStage()
{
    const int at = uiCenterOnChild ? indexOf(Stages, uiCenterOnChild->centeredObject()) : -1;
    // An index of 0 or more implies that uiCenterOnChild is set, so it needs no second test. The
    // row does not wrap at either end.
    if (at > 0 && Stages[static_cast<std::size_t>(at - 1)])
        uiCenterOnChild->centerOn(&Stages[static_cast<std::size_t>(at - 1)]->transform());
}

void CUI::Button_NextStage()
{
    const int at = uiCenterOnChild ? indexOf(Stages, uiCenterOnChild->centeredObject()) : -1;
    if (at >= 0 && at + 1 < STAGE_COUNT && Stages[static_cast<std::size_t>(at + 1)])
        uiCenterOnChild->centerOn(&Stages[static_cast<std::size_t>(at + 1)]->transform());
}

void CUI::pressCentered()
{
    const int at = uiCenterOnChild ? indexOf(Stages, uiCenterOnChild->centeredObject()) : -1;
    if (at >= 0)
        pressStage(at);
}

} // namespace gloam
