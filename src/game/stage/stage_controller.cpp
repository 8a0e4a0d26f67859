/*
 * Carries a stage from creation through play to its closing fade and hand-over. awake looks up
 * objects and widgets once and keeps raw pointers, null where the scene lacks them; the volumes
 * captured there are what PlaySound and stopSound put back later. Handlers and events set flags,
 * and update acts on them tick by tick: isShowRetry and isShowPause drive the panels, SceneStart
 * and GameCelar the cover's fade. When the death animation reports its end, update either raises
 * the retry panel or calls respawn, which resets the listed objects through ObjectTypeCheckInit.
 */
#include "game/stage/stage_controller.h"

#include "game/helpers.h"
#include "game/player/player.h"
#include "game/progress/assist_speed.h"
#include "game/progress/progress_keeper.h"
#include "game/stage/check_point.h"
#include "game/stage/hint_ghost.h"
#include "game/stage/object_init.h"
#include "game/view/smooth_follow.h"
#include "platform/audio/audio_source.h"
#include "platform/core/engine.h"
#include "platform/data/schema.h"
#include "platform/light/light2d.h"
#include "platform/render/camera.h"
#include "platform/render/sprite_renderer.h"
#include "platform/ui/ui_box_collider.h"
#include "platform/ui/ui_label.h"
#include "platform/ui/ui_sprite.h"
#include "platform/ui/ui_system.h"

#include <string>

namespace gloam {

namespace {

// Looked up at each call and null when there is no keeper, so callers test the result first.
MultiPlayMenuManager* keeper() { return MultiPlayMenuManager::Instance; }

} // namespace

// AssistSpeed::current() counts as a percentage: 100 gives 0.8, 50 gives 0.4.
float CGame::playTimeScale()
{
    return static_cast<float>(static_cast<double>(kPlayTimeScale) * AssistSpeed::current() / 100.0);
}

void CGame::awake()
{
    Engine& e = engine();
    e.time().setTargetFrameRate(kTargetFrameRate);
    // Play speed from the first frame, however the stage was entered (the title menu, a direct
    // start, a replay): otherwise the game would slow down after the first pause.
    e.time().setTimeScale(playTimeScale());
    // Runs ahead of placeButtons and placePanels, which read Etc's screen width and safe-area
    // insets.
    Etc::CalculateSize();
    sounder = gameObject().getComponent<AudioSource>();
    GameObject* playerObject = e.find("Player");
    player = playerObject ? playerObject->getComponent<CPlayer>() : nullptr;
    HPUI = e.find("HPUI");
    Controller = e.find("Controller");
    ActionButton = Etc::getChildGameObject(Controller, "ActionButton");
    JumpButton = Etc::getChildGameObject(Controller, "JumpButton");
    actionSprite_ = ActionButton ? ActionButton->getComponent<UISprite>() : nullptr;
    jumpSprite_ = JumpButton ? JumpButton->getComponent<UISprite>() : nullptr;
    ui_ = e.system<UISystem>();
    if (GameObject* ghost = e.find("HintGhost"))
        hint_ = ghost->getComponent<CHintGhost>();
    placeButtons();
    setUpHpUI();
    setUpRetryUI();
    setUpPauseUI();
    setUpKeyMark();
    // After the set-ups, which find the pause button and record the backdrops' own x scales;
    // placed earlier, those widgets would still be null and be skipped.
    placePanels();
    screenSizeVersion_ = Etc::iScreenSizeVersion;
    e.findComponents(lights_);
    captureAudio();
    e.findComponents(checkPoints);
    if (player)
        player->registerLightEvent(lights_);
    GameObject* cameraObject = Etc::getChildGameObject(&gameObject(), "Camera");
    c = cameraObject ? cameraObject->getComponent<Camera>() : nullptr;
    follow_ = cameraObject ? cameraObject->getComponent<SmoothFollow>() : nullptr;
    SceneChangeBackGround = Etc::getChildGameObject(&gameObject(), "SceneChangeBackGround");
    coverSprite_ = SceneChangeBackGround ? SceneChangeBackGround->getComponent<SpriteRenderer>() : nullptr;
    GameCelar = false;
    isShowHp = false;
    SceneStart = true;
    iMoveTouchId = -1;
    isAlreadyContinueClick = false;
    // "checkPoint_" takes 11 characters, which leaves 13 for the number, enough for an int.
    checkPointName_.reserve(24);
    hierarchy_.reserve(64);
}

// The three vectors run parallel to audios by index, and PlaySound and stopSound rely on that.
// With the volume setting at 50, a source whose own volume is 0.8 plays at 0.4; without a keeper
// it keeps 0.8.
void CGame::captureAudio()
{
    engine().findComponents(audios);
    default_mute.assign(audios.size(), false);
    default_volume.assign(audios.size(), 1.0f);
    playVolume_.assign(audios.size(), 1.0f);
    float factor = keeper() ? static_cast<float>(keeper()->mProgress.data.iVolume) * 0.01f : 1.0f;
    for (std::size_t i = 0; i < audios.size(); ++i) {
        default_mute[i] = audios[i]->mute();
        default_volume[i] = audios[i]->volume();
        playVolume_[i] = factor * default_volume[i];
        audios[i]->setVolume(playVolume_[i]);
    }
}

void CGame::start()
{
    if (!sounder)
        return;
    // The music's level comes from the setting alone, halved, not from the source's own volume: a
    // setting of 80 gives 0.4.
    float volume = keeper() ? static_cast<float>(keeper()->mProgress.data.iVolume) * 0.01f * 0.5f : 0.5f;
    sounder->setLoop(true);
    sounder->setVolume(volume);
    // Replaces the level captureAudio worked out for the music, so that a later restore returns to
    // this one.
    for (std::size_t i = 0; i < audios.size(); ++i)
        if (audios[i] == sounder)
            playVolume_[i] = volume;
    sounder->play();
    if (keeper())
        keeper()->UnlockAchievement();
}

void CGame::update()
{
    Engine& e = engine();
    if (screenSizeVersion_ != Etc::iScreenSizeVersion) {
        // The window was resized: the corners and the buttons moved.
        screenSizeVersion_ = Etc::iScreenSizeVersion;
        placeButtons();
        placePanels();
    }
    // Leaving once the clear is certain would lose it: the back key is not read from then on.
    if (!isClearing() && e.input().backKeyDown()) {
        e.time().setTimeScale(kPlayTimeScale);
        e.loadScene("Main");
        return;
    }
    // Clearing the flag makes the sound come back once per closed advert rather than at each tick.
    if (MultiPlayMenuManager* k = keeper(); k && k->bADClose) {
        PlaySound();
        k->bADClose = false;
    }
    // A pause key does what the pause button does, and while the panel is up what resume does.
    if (DesktopControls::pausePressed(e.input())) {
        // While a dismissed panel is still fading, isShowPause is already false, but OnPuase
        // refuses because PauseUI is active; the key then does nothing until the fade ends.
        if (isShowPause)
            onClickPlayButton();
        else
            OnPuase();
    }
    // Time and alphas go back to 0 so that the lives panel fades in from the start, even if it was
    // already showing.
    if (player && player->isRequestHpUI) {
        fShowHpTime = 0;
        if (HpICon)
            HpICon->setAlpha(0);
        if (HpCount)
            HpCount->setAlpha(0);
        isShowHp = true;
        player->isRequestHpUI = false;
    }
    processSceneChange();
    processHpUI();
    processRetryUI();
    processPauseUI();
    processKeyMark();
    if (player && player->processDieAnimation()) {
        // The retry panel's handlers don't respawn by themselves: they set iDeathCount back to 0,
        // which lets this branch reach respawn in a later tick.
        if (player->iDeathCount >= MAX_LIFE) {
            isShowRetry = true;
            hintAtRespawn_ = true;
            return;
        }
        respawn();
    }
    if (isShowPause) {
        desktop_.reset();
    } else if (player) {
        desktop_.process(e.input(), *player);
    }
    processTouch();
}

bool CGame::isClearing() const { return !SceneStart || (player && player->isMovingToDoor()); }

void CGame::respawn()
{
    // Fingers and keys held through the death must be put down again.
    iMoveTouchId = -1;
    desktop_.forgetHeld();
    player->init();
    if (follow_)
        follow_->init();
    // Checkpoints are matched by object name: number 2 looks for "checkPoint_2". The first match
    // wins, and without one the previous InitObjects list stays in use.
    checkPointName_ = "checkPoint_";
    checkPointName_ += std::to_string(player->iCurrentCheckPointNumber);
    for (CCheckPoint* point : checkPoints) {
        if (point && point->gameObject().name() == checkPointName_) {
            InitObjects = point->InitObjects;
            break;
        }
    }
    for (std::size_t i = 0; i < InitObjects.size(); ++i) {
        GameObject* object = InitObjects[i];
        // The listed object is initialised here and again as the first entry of its own hierarchy,
        // so its inits run twice in one respawn.
        ObjectTypeCheckInit(object);
        if (object)
            initHierarchy(*object);
    }
    // Three deaths and the stage goes on: the ghost shows the way from where play resumes.
    if (hintAtRespawn_)
        showHint();
    else if (hint_)
        hint_->hide();
    // Cleared whether or not a ghost could be shown, so one retry panel asks for one hint.
    hintAtRespawn_ = false;
}

// The hierarchy_ buffer is shared, so an init must not lead back into this method while the loop
// is running.
void CGame::initHierarchy(GameObject& object)
{
    // Taken whole before any init runs: an init may re-parent what it resets.
    hierarchy_.clear();
    collectHierarchy(object);
    for (GameObject* o : hierarchy_)
        ObjectTypeCheckInit(o);
}

// Depth first, parents before children: A with children B and C, where B holds D, gives A, B, D,
// C.
void CGame::collectHierarchy(GameObject& object)
{
    hierarchy_.push_back(&object);
    for (GameObject* child : object.children())
        collectHierarchy(*child);
}

// The destroyed test matters for pointers collected before earlier inits ran. The player is passed
// on even when null.
void CGame::ObjectTypeCheckInit(GameObject* obj)
{
    if (!obj || obj->destroyed())
        return;
    for (const ObjectInitKind& kind : objectInitKinds())
        kind.init(*obj, player);
}

void CGame::processSceneChange()
{
    if (!SceneChangeBackGround || !coverSprite_)
        return;
    float dt = engine().time().deltaTime();
    Color color = coverSprite_->color;
    if (SceneStart) {
        if (!SceneChangeBackGround->activeSelf())
            return;
        // Opening takes two seconds of deltaTime from full cover, closing one from clear.
        color.a -= 0.5f * dt;
        if (color.a < 0) {
            color.a = 0;
            // OnPuase and onApplicationPause refuse while the cover is active, so the stage can be
            // paused from here on.
            SceneChangeBackGround->setActive(false);
        }
        coverSprite_->color = color;
        return;
    }
    color.a += dt;
    if (color.a > 1) {
        color.a = 1;
        // A full cover comes back into this block at each tick, because alpha passes 1 again;
        // GameCelar keeps the hand-over to a single run.
        if (GameCelar) {
            bool shown = false;
            if (MultiPlayMenuManager* k = keeper()) {
                // These callbacks hold a raw pointer to this controller, so they may be called
                // only while it lives.
                k->playSound = [this] { PlaySound(); };
                k->stopSound = [this] { stopSound(); };
                k->AdComplateAction = [this] { requestNextStage(); };
                shown = k->ShowAD(false);
            }
            // Without a keeper no advert can show: the stage goes on at once.
            if (!shown)
                requestNextStage();
            GameCelar = false;
        }
    }
    coverSprite_->color = color;
}

// Only sets state; processSceneChange does the fade and the hand-over in later ticks. With
// SceneStart false, isClearing holds at once and the back key is ignored.
void CGame::gameClear()
{
    SceneStart = false;
    GameCelar = true;
    if (SceneChangeBackGround)
        SceneChangeBackGround->setActive(true);
}

void CGame::PlaySound()
{
    MultiPlayMenuManager* k = keeper();
    if (!k)
        return;
    if (!k->mProgress.data.bEnableSound) {
        stopSound();
        return;
    }
    // The volumes as play began: the captured ones would drop the volume setting and double the music.
    for (std::size_t i = 0; i < audios.size(); ++i) {
        audios[i]->setMute(default_mute[i]);
        audios[i]->setVolume(playVolume_[i]);
    }
    // Follows the loop, which may have put a captured mute back on the music.
    if (sounder)
        sounder->setMute(false);
}

// Every source is unmuted first and the music muted after, so the order matters: the other sources
// go on at their play volume.
void CGame::stopSound()
{
    for (std::size_t i = 0; i < audios.size(); ++i) {
        audios[i]->setMute(false);
        audios[i]->setVolume(playVolume_[i]);
    }
    if (sounder)
        sounder->setMute(true);
}

void CGame::onApplicationPause(bool /*paused*/)
{
    // Pause and resume alike: coming back also opens the panel and saves.
    if (!SceneChangeBackGround || SceneChangeBackGround->activeSelf())
        return;
    if (RetryUI && RetryUI->activeSelf())
        return;
    // Does nothing if the pause panel is already up, yet the progress is still saved below.
    OnPuase();
    if (MultiPlayMenuManager* k = keeper())
        k->SaveProgress();
}

void CGame::placeButtons()
{
    const float w = Etc::fScreenWidth;
    struct Layout {
        GameObject* button;
        float xFromRight;
    };
    // At a width of 1280 without insets, the action button lands at x 540 and the jump button at
    // 355. Their centres are 185 apart, so the 110-wide touch boxes leave a gap of 75.
    for (const Layout& l : {Layout{ActionButton, 100}, Layout{JumpButton, 285}}) {
        if (!l.button)
            continue;
        // From the right edge and the bottom of the safe area (H 720: the bottom is at -360).
        l.button->transform().setLocalPosition({w * 0.5f - l.xFromRight - Etc::fSafeRight, -276 + Etc::fSafeBottom, 0});
        if (auto* box = l.button->getComponent<UIBoxCollider>()) {
            box->setCenter({0, 5, 0});
            box->setSize({110, 111, 0});
        }
    }
}

// The strings are the registered names, separate from the C++ ones: renaming a method leaves its
// string as it was, while changing a string changes what a lookup by name must ask for.
void registerCGame(ComponentRegistry& registry)
{
    registry.add(Schema<CGame>("CGame")
                     .field("InitObjects", &CGame::InitObjects)
                     .op<&CGame::gameClear>("gameClear")
                     .op<&CGame::PlaySound>("PlaySound")
                     .op<&CGame::stopSound>("stopSound")
                     .op<&CGame::OnPuase>("OnPuase")
                     .op<&CGame::onClickPlayButton>("onClickPlayButton")
                     .op<&CGame::onClickExitButton>("onClickExitButton")
                     .op<&CGame::onClickRestartButton>("onClickRestartButton")
                     .op<&CGame::onClickRestart>("onClickRestart")
                     .op<&CGame::onClickContinue>("onClickContinue")
                     .op<&CGame::AD_Complate>("AD_Complate")
                     .op<&CGame::onClickHintButton>("onClickHintButton"));
}

} // namespace gloam
