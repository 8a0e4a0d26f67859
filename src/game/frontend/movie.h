#pragma once
// The story scenes' conductor. Every film and question screen holds one: it knows from the
// scene's name which step of the story it is, fades the scene-change cover out when the scene
// starts and in again before the next one, records a question's answer in the save record, asks
// for the achievements the record now earns, saves, and loads what follows. After the last
// question it picks one of three endings from the four answers.
//
// The answer buttons and the films' last frames call its operations (scene data). An answer is
// taken once per visit and only while the cover is gone, so nothing can be pressed during a fade.
// In a question screen the keyboard reaches the answers too: left and right choose, Return or
// Space presses; the back key leaves for the title until an answer is given.
#include "game/progress/save_game.h"
#include "platform/core/component.h"

#include <cstdint>
#include <string_view>
#include <vector>

namespace gloam {

class AudioClip;
class AudioSource;
class ComponentRegistry;
class SpriteRenderer;
class UIButton;

class CMovie : public Component {
public:
    /// Entry 0 sounds for the dog answer, entry 1 for the piano.
    std::vector<AudioClip*> sounds;
    AudioSource* sounder = nullptr;
    GameObject* SceneChangeBackGround = nullptr;
    bool SceneStart = false;
    std::int32_t iSceneIdx = 0;
    GameObject* choiseBG = nullptr;
    bool bLoad_1_1Choise = false;
    bool bLoad_2_1Movie = false;
    bool bLoad_3_1Movie = false;
    bool bLoad_EndingMovie = false;
    bool bLoad_Main = false;
    bool bLoad_1_1 = false;
    bool bLoad_2_1 = false;
    bool bLoad_3_1 = false;
    GameObject* Choise_2_1 = nullptr;
    GameObject* Choise_3_1 = nullptr;

    void awake() override;
    void start() override;
    void update() override;

    void processSceneChange();

    void startColorChoiseScene();
    void onClickPurpleButton();
    void onClickGrayButton();
    void onClickBlueButton();
    void startSoundChoiseScene();
    void onClickPianoButton();
    void onClickMuteButton();
    void onDogButton();
    void onClickRopeButton();
    void onClickFlowerButton();
    void onClickMirrorButton();
    void onStartLoad3_1();
    void onClickPillButton();
    void onClickCandyButton();
    void onClickbottleButton();
    void onFinishEnding1();
    void onFinishEnding2();
    void onFinishEnding3();

    /// The story step of a scene name (0 for a name that is no story scene).
    static std::int32_t sceneIndexOf(std::string_view sceneName);
    /// The ending film the four answers lead to.
    static std::string_view endingFor(int chapter1, int chapter2, int chapter3, int chapter4);
    /// Alpha per second of game time at which the cover closes in this scene.
    float closingSpeed() const;
    /// The answer chosen with the keyboard, -1 for none yet.
    int keyboardChoice() const { return keyChoice_; }

private:
    /// Starts the closing fade with the load flag set; false (and nothing done) while the cover
    /// is still up, unless evenWhileCovered.
    bool beginChange(bool& loadFlag, bool evenWhileCovered = false);
    /// Records what the step changed, plays its sound, and asks the keeper to unlock and save.
    void answer(std::int32_t CSaveGame::SaveData::*storyField, std::int32_t value,
                bool CSaveGame::SaveData::*endingFlag = nullptr, int sound = -1);
    void loadWhenCovered();
    void keyboard();
    /// Widens the question's ground to the screen (at creation, and when the window is resized).
    void widen();

    SpriteRenderer* coverSprite_ = nullptr;
    std::vector<AudioSource*> audios_;
    std::vector<UIButton*> answers_;
    int keyChoice_ = -1;
    float choiseScaleX_ = 1;
    int screenSizeVersion_ = 0;
};

void registerCMovie(ComponentRegistry& registry);

} // namespace gloam
