// The in-stage panels: lives, retry and pause, their set-up at the controller's creation, their
// fades in each frame tick and their buttons' handlers.
#include "game/helpers.h"
#include "game/player/player.h"
#include "game/progress/progress_keeper.h"
#include "game/stage/check_point.h"
#include "game/stage/hint_ghost.h"
#include "game/stage/stage_controller.h"
#include "platform/core/engine.h"
#include "platform/render/camera.h"
#include "platform/render/render_system.h"
#include "platform/ui/ui_button.h"
#include "platform/ui/ui_label.h"
#include "platform/ui/ui_sprite.h"

#include <algorithm>
#include <iterator>
#include <string_view>

namespace gloam {

namespace {

/// The panel itself and its descendants, inactive ones included, by exact name; the last wins.
GameObject* lastNamed(GameObject* from, std::string_view name)
{
    if (!from)
        return nullptr;
    GameObject* found = from->name() == name ? from : nullptr;
    for (GameObject* child : from->children())
        if (GameObject* f = lastNamed(child, name))
            found = f;
    return found;
}

template <class T>
T* widgetNamed(GameObject* panel, std::string_view name)
{
    GameObject* o = lastNamed(panel, name);
    return o ? o->getComponent<T>() : nullptr;
}

void setAlpha(UIWidget* w, float a)
{
    if (w)
        w->setAlpha(a);
}

void tintOff(GameObject* panel, std::string_view name)
{
    if (GameObject* o = lastNamed(panel, name))
        if (auto* button = o->getComponent<UIButton>())
            button->setTintEnabled(false);
}

/// Backdrops are made for a view 1280 units wide.
void stretchBackdrop(UIWidget* filter, float ownScaleX)
{
    if (!filter)
        return;
    Transform& t = filter->transform();
    Vec3 s = t.localScale();
    s.x = ownScaleX * std::max(Etc::fScreenWidth / 1280.0f, 1.0f);
    t.setLocalScale(s);
}

/// The key mark first swells where the key was taken, then flies to its corner, shrinking.
constexpr float kKeyMarkPop = 0.25f;
constexpr float kKeyMarkFlight = 0.85f; // pop included
constexpr float kKeyMarkPopScale = 1.8f;

/// The pause panel's buttons, left to right, each with its label below it: three, or four with the hint.
struct PanelButton {
    std::string_view button;
    std::string_view label;
};
constexpr PanelButton kPauseButtons[] = {{"Play", "P_Label"}, {"Hint", "H_Label"}, {"Restart", "R_Label"}, {"Exit", "E_Label"}};
/// UI units between the buttons' centres on a wide view, and the least room a button needs
/// (its 150 units and a gap); on a narrower view the row closes up, then shrinks.
constexpr float kPauseButtonStep = 320;
constexpr float kPauseButtonRoom = 200;
/// Kept clear at either side of the row.
constexpr float kPauseRowMargin = 60;
constexpr float kPauseButtonY = 30;
constexpr float kPauseLabelY = -80;

} // namespace

void CGame::setUpHpUI()
{
    HpICon = widgetNamed<UISprite>(HPUI, "Icon");
    HpCount = widgetNamed<UILabel>(HPUI, "Label");
    setAlpha(HpICon, 0);
    setAlpha(HpCount, 0);
    for (std::size_t i = 0; i < strHp.size(); ++i)
        strHp[i] = "x" + std::to_string(i);
    if (HpCount)
        HpCount->setText("x3");
    if (HPUI)
        HPUI->setActive(false);
}

void CGame::setUpRetryUI()
{
    RetryUI = engine().find("RetryUI");
    restartSprite = widgetNamed<UISprite>(RetryUI, "restart");
    restartLabel = widgetNamed<UILabel>(RetryUI, "R_Label");
    continueSprite = widgetNamed<UISprite>(RetryUI, "continue");
    continuetLabel = widgetNamed<UILabel>(RetryUI, "C_Label");
    RetryUIfilter = widgetNamed<UIWidget>(RetryUI, "filter2");
    if (RetryUIfilter)
        retryBackdropScaleX_ = RetryUIfilter->transform().localScale().x;
    tintOff(RetryUI, "restart");
    tintOff(RetryUI, "continue");
    for (UIWidget* w : {static_cast<UIWidget*>(restartSprite), static_cast<UIWidget*>(restartLabel),
                        static_cast<UIWidget*>(continueSprite), static_cast<UIWidget*>(continuetLabel), RetryUIfilter})
        setAlpha(w, 0);
    if (RetryUI)
        RetryUI->setActive(false);
}

void CGame::setUpPauseUI()
{
    PauseUI = engine().find("PauseUI");
    playSprite = widgetNamed<UISprite>(PauseUI, "Play");
    playLabel = widgetNamed<UILabel>(PauseUI, "P_Label");
    exitSprite = widgetNamed<UISprite>(PauseUI, "Exit");
    exitLabel = widgetNamed<UILabel>(PauseUI, "E_Label");
    restartButtonSprite_ = widgetNamed<UISprite>(PauseUI, "Restart");
    restartButtonLabel_ = widgetNamed<UILabel>(PauseUI, "R_Label");
    hintSprite_ = widgetNamed<UISprite>(PauseUI, "Hint");
    hintLabel_ = widgetNamed<UILabel>(PauseUI, "H_Label");
    PauseUIfilter = widgetNamed<UIWidget>(PauseUI, "filter2");
    if (PauseUIfilter)
        pauseBackdropScaleX_ = PauseUIfilter->transform().localScale().x;
    pauseButton = engine().find("PauseButton");
    tintOff(PauseUI, "Play");
    tintOff(PauseUI, "Exit");
    tintOff(PauseUI, "Restart");
    tintOff(PauseUI, "Hint");
    placePauseButtons();
    setPauseAlpha(1);
    if (PauseUI)
        PauseUI->setActive(false);
}

void CGame::setUpKeyMark()
{
    keyMark_ = engine().find("KeyMark");
    keyMarkSprite_ = keyMark_ ? keyMark_->getComponent<UISprite>() : nullptr;
    if (!keyMark_)
        return;
    keyMark_->setActive(false);
    // Its flight swells it from half its pop to the whole of it and back to its own size.
    if (RenderSystem* renderer = engine().system<RenderSystem>()) {
        const float least = 0.5f * kKeyMarkPopScale;
        renderer->expectScale(*keyMark_, {std::min(least, 1.0f), std::min(least, 1.0f)},
                              {kKeyMarkPopScale, kKeyMarkPopScale});
    }
}

Vec3 CGame::keyMarkCorner() const
{
    return {Etc::fScreenWidth * 0.5f - 120 - Etc::fSafeRight, Etc::fScreenHeight * 0.5f - 50 - Etc::fSafeTop, 0};
}

void CGame::processKeyMark()
{
    if (!keyMark_ || !player)
        return;
    if (!player->hasKey) {
        // Taken away with a key put back (a death before its checkpoint, a restart).
        if (keyMarkShown_) {
            keyMarkShown_ = false;
            keyMark_->setActive(false);
        }
        return;
    }
    if (!keyMarkShown_) {
        keyMarkShown_ = true;
        keyMarkTime_ = 0;
        keyMarkFrom_ = keyMarkCorner();
        if (c) {
            Vec3 head = player->transform().position() + Vec3(0, 0.6f, 0);
            Vec3 v = c->worldToViewportPoint(head);
            keyMarkFrom_ = {(v.x - 0.5f) * Etc::fScreenWidth, (v.y - 0.5f) * Etc::fScreenHeight, 0};
        }
        keyMark_->setActive(true);
    } else if (keyMarkTime_ >= kKeyMarkFlight) {
        return; // at rest; placePanels moves it with the corner
    }
    keyMarkTime_ = std::min(keyMarkTime_ + engine().time().deltaTime(), kKeyMarkFlight);
    float scale = kKeyMarkPopScale, ease = 0;
    if (keyMarkTime_ < kKeyMarkPop) {
        float k = keyMarkTime_ / kKeyMarkPop;
        scale = kKeyMarkPopScale * (0.5f + 0.5f * k);
        setAlpha(keyMarkSprite_, k);
    } else {
        float k = (keyMarkTime_ - kKeyMarkPop) / (kKeyMarkFlight - kKeyMarkPop);
        ease = 1 - (1 - k) * (1 - k) * (1 - k);
        scale = kKeyMarkPopScale + (1 - kKeyMarkPopScale) * ease;
        setAlpha(keyMarkSprite_, 1);
    }
    Vec3 corner = keyMarkCorner();
    keyMark_->transform().setLocalPosition(keyMarkFrom_ + (corner - keyMarkFrom_) * ease);
    keyMark_->transform().setLocalScale({scale, scale, 1});
}

void CGame::placePanels()
{
    const float w = Etc::fScreenWidth, h = Etc::fScreenHeight;
    if (HPUI) {
        Vec3 p = HPUI->transform().localPosition();
        HPUI->transform().setLocalPosition({40 - w * 0.5f + Etc::fSafeLeft, h * 0.5f - 50 - Etc::fSafeTop, p.z});
    }
    if (pauseButton)
        pauseButton->transform().setLocalPosition({w * 0.5f - 40 - Etc::fSafeRight, h * 0.5f - 50 - Etc::fSafeTop, 0});
    stretchBackdrop(RetryUIfilter, retryBackdropScaleX_);
    stretchBackdrop(PauseUIfilter, pauseBackdropScaleX_);
    placePauseButtons();
    if (keyMark_ && keyMarkShown_ && keyMarkTime_ >= kKeyMarkFlight)
        keyMark_->transform().setLocalPosition(keyMarkCorner());
}

void CGame::placePauseButtons()
{
    GameObject* buttons[std::size(kPauseButtons)] = {};
    GameObject* labels[std::size(kPauseButtons)] = {};
    std::size_t count = 0;
    for (const PanelButton& b : kPauseButtons) {
        GameObject* button = lastNamed(PauseUI, b.button);
        if (!button || !button->activeSelf())
            continue;
        labels[count] = lastNamed(PauseUI, b.label);
        buttons[count++] = button;
    }
    if (count == 0)
        return;
    const float n = static_cast<float>(count);
    // Within the safe area: a notch's band is no room for a button.
    const float room = Etc::fScreenWidth - Etc::fSafeLeft - Etc::fSafeRight - 2 * kPauseRowMargin;
    const float centre = (Etc::fSafeLeft - Etc::fSafeRight) * 0.5f;
    const float step = std::min(kPauseButtonStep, room / n);
    // A window too narrow for the row shrinks the buttons with their labels rather than overlap them.
    const float scale = std::clamp(step / kPauseButtonRoom, 0.1f, 1.0f);
    for (std::size_t i = 0; i < count; ++i) {
        const float x = centre + (static_cast<float>(i) - (n - 1) * 0.5f) * step;
        buttons[i]->transform().setLocalPosition({x, kPauseButtonY, 0});
        buttons[i]->transform().setLocalScale({scale, scale, 1});
        if (labels[i]) {
            labels[i]->transform().setLocalPosition({x, kPauseLabelY * scale, 0});
            labels[i]->transform().setLocalScale({scale, scale, 1});
        }
    }
}

void CGame::processHpUI()
{
    float dt = engine().time().deltaTime();
    if (isShowHp) {
        if (HPUI && !HPUI->activeSelf())
            HPUI->setActive(true);
        fShowHpTime += dt;
        float a = std::min(fShowHpTime, 1.0f);
        setAlpha(HpICon, a);
        setAlpha(HpCount, a);
        if (fShowHpTime > 2) {
            isShowHp = false;
            fShowHpTime = 0;
        } else if (fShowHpTime > 1.5f && HpCount && player) {
            // The count drops while the panel is fully shown.
            HpCount->setText(strHp[static_cast<std::size_t>(std::max(3 - player->iDeathCount, 0))]);
        }
        return;
    }
    // After the third death the panel stays up at "x0".
    if (!player || player->iDeathCount > 2 || !HPUI || !HPUI->activeSelf() || !HpICon)
        return;
    float a = HpICon->alpha();
    if (a > 0)
        a = std::max(a - dt, 0.0f);
    setAlpha(HpICon, a);
    setAlpha(HpCount, a);
    if (a < 0.01f)
        HPUI->setActive(false);
}

void CGame::processRetryUI()
{
    float dt = engine().time().deltaTime();
    bool closing = !isShowRetry;
    if (isShowRetry) {
        if (RetryUI && !RetryUI->activeSelf())
            RetryUI->setActive(true);
        fShowRetryTime = std::min(fShowRetryTime + 2 * dt, 1.0f);
    } else {
        if (!RetryUI || !RetryUI->activeSelf())
            return;
        fShowRetryTime = std::max(fShowRetryTime - 2 * dt, 0.0f);
    }
    float a = closing && fShowRetryTime < 0.01f ? 0.0f : fShowRetryTime;
    setRetryAlpha(a);
    setControlButtonsAlpha(1 - a);
    if (closing && fShowRetryTime < 0.01f && RetryUI)
        RetryUI->setActive(false);
}

void CGame::onClickRestart()
{
    // Every checkpoint's objects go back to the stage start, not only the start's own.
    CCheckPoint* start = nullptr;
    for (CCheckPoint* point : checkPoints) {
        if (!point)
            continue;
        if (point->gameObject().name() == "checkPoint_0")
            start = point;
        point->useEvent = false;
        for (std::size_t i = 0; i < point->InitObjects.size(); ++i) {
            GameObject* object = point->InitObjects[i];
            ObjectTypeCheckInit(object);
            if (object)
                initHierarchy(*object);
        }
    }
    if (!start && !checkPoints.empty())
        start = checkPoints.front();
    if (start)
        start->useEvent = true;
    if (player) {
        if (start)
            player->setPlayerInitPosition(start->transform().position());
        player->setCheckPoint(0);
        player->iDeathCount = 0;
    }
    hideRetryAndLives();
}

void CGame::onClickContinue()
{
    if (isAlreadyContinueClick)
        return;
    isAlreadyContinueClick = true;
    bool shown = false;
    if (MultiPlayMenuManager* k = MultiPlayMenuManager::Instance) {
        k->playSound = [this] { PlaySound(); };
        k->stopSound = [this] { stopSound(); };
        k->AdComplateAction = [this] { AD_Complate(); };
        shown = k->ShowAD(true);
    }
    // No advert can be shown: the continue completes at once.
    if (!shown)
        AD_Complate();
}

void CGame::AD_Complate()
{
    isAlreadyContinueClick = false;
    // A stage opened without the progress keeper can show no advert, so its continue is given at
    // once rather than leaving a button that never answers.
    if (MultiPlayMenuManager* k = MultiPlayMenuManager::Instance) {
        k->RewardBasedVideoRewarded = false;
        k->onRewardVideoClosed = false;
    }
    if (player)
        player->iDeathCount = 0;
    hideRetryAndLives();
}

void CGame::hideRetryAndLives()
{
    isShowRetry = false;
    fShowHpTime = 0;
    setAlpha(HpICon, 0);
    setAlpha(HpCount, 0);
    if (HPUI)
        HPUI->setActive(false);
}

void CGame::processPauseUI()
{
    if (isShowPause || !PauseUI || !PauseUI->activeSelf())
        return;
    fShowPauseTime = std::max(fShowPauseTime - 2 * engine().time().deltaTime(), 0.0f);
    float a = fShowPauseTime < 0.01f ? 0.0f : fShowPauseTime;
    setPauseAlpha(a);
    setControlButtonsAlpha(1 - a);
    if (fShowPauseTime < 0.01f)
        PauseUI->setActive(false);
}

void CGame::OnPuase()
{
    if (SceneChangeBackGround && SceneChangeBackGround->activeSelf())
        return;
    if ((RetryUI && RetryUI->activeSelf()) || !PauseUI || PauseUI->activeSelf())
        return;
    isShowPause = true;
    // The hint button shows only where the stage has a way for the ghost to walk.
    const bool hint = hint_ && hint_->available();
    for (UIWidget* w : {static_cast<UIWidget*>(hintSprite_), static_cast<UIWidget*>(hintLabel_)})
        if (w && w->gameObject().activeSelf() != hint) {
            w->gameObject().setActive(hint);
            placePauseButtons();
        }
    PauseUI->setActive(true);
    fShowPauseTime = 1;
    setControlButtonsAlpha(0);
    setPauseAlpha(1);
    engine().time().setTimeScale(0);
    if (player) {
        player->isGamePause = true;
        // A press held through a lock is let go while paused, unseen.
        player->forgetKeptAction();
    }
    stopSound();
}

void CGame::onClickPlayButton()
{
    isShowPause = false;
    engine().time().setTimeScale(playTimeScale());
    if (player)
        player->isGamePause = false;
    PlaySound();
}

void CGame::onClickRestartButton()
{
    // Once the clear is certain a restart would lose it: the button only resumes then.
    const bool clearing = isClearing();
    onClickPlayButton();
    if (clearing || !player)
        return;
    onClickRestart();
    isShowHp = false;
    player->prepareRestart();
    respawn();
}

void CGame::onClickExitButton()
{
    engine().time().setTimeScale(kPlayTimeScale);
    engine().loadScene("Main");
}

void CGame::setPauseAlpha(float a)
{
    for (UIWidget* w : {static_cast<UIWidget*>(playSprite), static_cast<UIWidget*>(playLabel),
                        static_cast<UIWidget*>(exitSprite), static_cast<UIWidget*>(exitLabel),
                        static_cast<UIWidget*>(restartButtonSprite_), static_cast<UIWidget*>(restartButtonLabel_),
                        static_cast<UIWidget*>(hintSprite_), static_cast<UIWidget*>(hintLabel_), PauseUIfilter})
        setAlpha(w, a);
}

void CGame::setRetryAlpha(float a)
{
    for (UIWidget* w : {static_cast<UIWidget*>(restartSprite), static_cast<UIWidget*>(restartLabel),
                        static_cast<UIWidget*>(continueSprite), static_cast<UIWidget*>(continuetLabel), RetryUIfilter})
        setAlpha(w, a);
}

void CGame::setControlButtonsAlpha(float a)
{
    setAlpha(actionSprite_, a);
    setAlpha(jumpSprite_, a);
}

} // namespace gloam
