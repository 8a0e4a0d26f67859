#pragma once
// The stage controller: one per stage scene. At creation it finds the stage's user interface,
// the player, the camera, the checkpoints, the lights and every audio source; each frame tick
// it runs the stage's fixed order of steps; it respawns the player at its checkpoint with the
// listed objects re-initialised, fades the stage in and out, and pauses the stage when the
// application goes to the background.
//
// The class spans five concerns, one file each: creation, frame order, respawn, fades, sound
// and application pause (stage_controller.cpp); the in-stage panels (stage_panels.cpp); the touch
// step (touch_controls.cpp); the move to the next stage (stage_progression.cpp); and the hint's
// ghost (stage_hint.cpp).
#include "game/stage/desktop_controls.h"
#include "platform/core/component.h"
#include "platform/core/math.h"

#include <array>
#include <string>
#include <vector>

namespace gloam {

class AudioSource;
class Camera;
class CCheckPoint;
class CHintGhost;
class ComponentRegistry;
class CPlayer;
class GameObject;
class Light2D;
class SmoothFollow;
class SpriteRenderer;
class UILabel;
class UISprite;
class UISystem;
class UIWidget;

class CGame : public Component {
public:
    /// Deaths after which the retry panel replaces the respawn.
    static constexpr int MAX_LIFE = 3;
    /// The stage plays at this time scale, times the assist speed; pausing sets 0. The title
    /// menu plays at it too, so leaving a stage sets it without the assist.
    static constexpr float kPlayTimeScale = 0.8f;
    /// The time scale of play: the stage's own, slowed by the player's assist speed.
    static float playTimeScale();
    static constexpr int kTargetFrameRate = 50;

    /// Re-initialised on respawn; replaced by the matching checkpoint's list at each respawn.
    std::vector<GameObject*> InitObjects;
    /// Every checkpoint of the scene at creation.
    std::vector<CCheckPoint*> checkPoints;

    void awake() override;
    void start() override;
    void update() override;
    void onApplicationPause(bool paused) override;

    /// Re-initialises every stage-object component on one object, in the fixed order.
    void ObjectTypeCheckInit(GameObject* obj);
    /// The opening and closing fade, and the end-of-stage hand-over.
    void processSceneChange();
    /// Starts the closing fade; the exit door's GameClear list calls it.
    void gameClear();
    /// Restores the stage sound (with the keeper's sound setting).
    void PlaySound();
    /// Silences the stage music.
    void stopSound();
    /// Records the cleared stage, saves and loads what follows.
    void requestNextStage();

    // In-stage panels.
    void processHpUI();
    void processRetryUI();
    void processPauseUI();
    /// The key taken: its mark flies from the player to the top of the screen and stays there
    /// while the player holds it.
    void processKeyMark();
    /// Opens the pause panel (pause button and application pause).
    void OnPuase();
    void onClickPlayButton();
    void onClickExitButton();
    /// Pause panel: the stage afresh from its start, as the retry panel's restart gives it, with
    /// the panel closing; once the walk into the exit door has begun, only a resume.
    void onClickRestartButton();
    /// Retry panel: from the stage start, with every checkpoint's objects reset.
    void onClickRestart();
    /// Retry panel: from the last checkpoint, after a rewarded advert.
    void onClickContinue();
    /// Completes a continue; the keeper calls it when the advert is over.
    void AD_Complate();

    /// The touch step: left-half fingers become move requests.
    void processTouch();

    // The hint: after the third death, once play goes on, and from the pause panel's hint button.
    /// The pause panel's hint button: play goes on and the ghost walks from the last post.
    void onClickHintButton();
    /// The ghost walks from the player's post to the next key moment of the solution, or one
    /// further for each hint taken since that post was reached; the hint is counted in the save.
    void showHint();

    // Read-outs for the summary and tests.
    CPlayer* stagePlayer() const { return player; }
    Camera* stageCamera() const { return c; }
    bool isStageCleared() const { return !SceneStart; }
    /// The walk into the exit door or the closing fade has begun: the clear is certain.
    bool isClearing() const;
    int moveTouchId() const { return iMoveTouchId; }
    bool moveTouchRightward() const { return moveTouchRight; }
    bool retryWanted() const { return isShowRetry; }
    bool pauseShown() const { return isShowPause; }
    bool continuePending() const { return isAlreadyContinueClick; }
    const std::vector<AudioSource*>& capturedAudio() const { return audios; }
    const std::vector<Light2D*>& stageLights() const { return lights_; }
    DesktopControls& desktopControls() { return desktop_; }
    CHintGhost* hintGhost() const { return hint_; }

private:
    void placeButtons();
    /// The lives panel and the pause button in the top corners; the panels' backdrops.
    void placePanels();
    void setUpHpUI();
    void setUpRetryUI();
    void setUpPauseUI();
    void setUpKeyMark();
    /// Where the key mark rests: left of the pause button.
    Vec3 keyMarkCorner() const;
    void captureAudio();
    void respawn();
    void initHierarchy(GameObject& object);
    void collectHierarchy(GameObject& object);
    /// The pause panel's buttons in a row across the middle, whichever of them show, spaced for
    /// the view's width.
    void placePauseButtons();
    void setPauseAlpha(float a);
    void setRetryAlpha(float a);
    /// Closes the retry panel (by its fade) and hides the lives panel at once.
    void hideRetryAndLives();
    void setControlButtonsAlpha(float a);
    /// One more hint in the save record, for this stage.
    void recordHint();

    Camera* c = nullptr;
    CPlayer* player = nullptr;
    float moveStartTouchX = 0;
    bool moveTouchRight = false;
    /// Finger that moves the player; -1 for none.
    int iMoveTouchId = -1;
    /// Full-screen cover whose sprite alpha is the fade.
    GameObject* SceneChangeBackGround = nullptr;
    SpriteRenderer* coverSprite_ = nullptr;

    std::array<std::string, 6> strHp;
    GameObject* HPUI = nullptr;
    UILabel* HpCount = nullptr;
    UISprite* HpICon = nullptr;
    bool isShowHp = false;
    float fShowHpTime = 0;

    GameObject* RetryUI = nullptr;
    UIWidget* RetryUIfilter = nullptr;
    UISprite* restartSprite = nullptr;
    UILabel* restartLabel = nullptr;
    UISprite* continueSprite = nullptr;
    UILabel* continuetLabel = nullptr;
    bool isShowRetry = false;
    float fShowRetryTime = 0;

    GameObject* pauseButton = nullptr;
    GameObject* PauseUI = nullptr;
    UIWidget* PauseUIfilter = nullptr;
    UISprite* playSprite = nullptr;
    UILabel* playLabel = nullptr;
    UISprite* exitSprite = nullptr;
    UILabel* exitLabel = nullptr;
    UISprite* hintSprite_ = nullptr;
    UILabel* hintLabel_ = nullptr;
    UISprite* restartButtonSprite_ = nullptr;
    UILabel* restartButtonLabel_ = nullptr;
    bool isShowPause = false;
    float fShowPauseTime = 0;

    /// The UI object "KeyMark" and its picture.
    GameObject* keyMark_ = nullptr;
    UISprite* keyMarkSprite_ = nullptr;
    /// Seconds since the key was taken, while the mark flies to its corner.
    float keyMarkTime_ = 0;
    /// Where the mark set off from, in UI units: above the player as it took the key.
    Vec3 keyMarkFrom_;
    bool keyMarkShown_ = false;

    GameObject* Controller = nullptr;
    GameObject* ActionButton = nullptr;
    GameObject* JumpButton = nullptr;
    UISprite* actionSprite_ = nullptr;
    UISprite* jumpSprite_ = nullptr;

    /// The stage music, on this object.
    AudioSource* sounder = nullptr;
    std::vector<AudioSource*> audios;
    std::vector<bool> default_mute;
    /// Volumes at creation, before the player's volume setting was applied.
    std::vector<float> default_volume;
    /// Volumes as play began: with the volume setting applied, the music at its start level.
    /// Pauses and adverts restore these.
    std::vector<float> playVolume_;

    /// True from creation until the stage is cleared: picks the fade's direction.
    bool SceneStart = true;
    /// From the clear request until the end-of-stage hand-over has run once.
    bool GameCelar = false;
    bool isAlreadyContinueClick = false;

    CHintGhost* hint_ = nullptr;
    /// The retry panel came up: the next respawn shows the hint.
    bool hintAtRespawn_ = false;
    /// The post the last hint walked from, and how many were taken there.
    int hintPost_ = -1;
    int hintsAtPost_ = 0;

    std::vector<Light2D*> lights_;
    SmoothFollow* follow_ = nullptr;
    DesktopControls desktop_;
    /// Tells whether a finger went down on a button (a panel's or the controls').
    UISystem* ui_ = nullptr;
    /// Etc::iScreenSizeVersion the widgets were last placed for.
    int screenSizeVersion_ = 0;
    /// The backdrops' own x scales, before widening for the screen.
    float retryBackdropScaleX_ = 1;
    float pauseBackdropScaleX_ = 1;
    /// "checkPoint_" + number, reused by respawns.
    std::string checkPointName_;
    /// One listed object's hierarchy during a respawn.
    std::vector<GameObject*> hierarchy_;
};

void registerCGame(ComponentRegistry& registry);

} // namespace gloam
