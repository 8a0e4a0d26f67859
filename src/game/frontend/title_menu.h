#pragma once
// The title menu of the scene "Main": the title screen, the stage select, the settings and the
// exit confirmation, one shown at a time and cross-faded on a change. It plays the title music
// with the stored volume, shows the sign-in state, and once a stage has been chosen and its
// advert is over it fades everything out and loads the chosen scene.
//
// One class over two files: the screens, fades and settings (title_menu.cpp) and the stage select
// (stage_select.cpp).
#include "platform/core/component.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace gloam {

class AudioClip;
class AudioSource;
class CControlsScreen;
class ComponentRegistry;
class GameObject;
class SpriteRenderer;
class UICenterOnChild;
class UILabel;
class UISlider;
class UISprite;

class CUI : public Component {
public:
    static constexpr int DEF_SCENE_MAIN = 0;
    static constexpr int DEF_SCENE_STAGE_SELECT = 1;
    static constexpr int DEF_SCENE_SETTING = 2;
    static constexpr int DEF_SCENE_LOAD_GAME = 3;
    static constexpr int DEF_SCENE_EXIT = 4;
    /// The keys and buttons, opened from the settings.
    static constexpr int DEF_SCENE_CONTROLS = 5;
    static constexpr int STAGE_COUNT = 24;

    GameObject* _Main = nullptr;
    GameObject* _StageSelect = nullptr;
    GameObject* _Setting = nullptr;
    GameObject* _Exit = nullptr;
    GameObject* _Controls = nullptr;
    CControlsScreen* controlsScreen = nullptr;
    std::vector<UISprite*> _MainUISprits;
    std::vector<UILabel*> _MainUILabels;
    std::vector<UISprite*> _StageSelectUISprits;
    std::vector<UILabel*> _StageSelectUILabels;
    UICenterOnChild* uiCenterOnChild = nullptr;
    GameObject* StageMenu = nullptr;
    /// Stage buttons by stage index, with their children "Label" and "lock"; null where the
    /// scene has no button.
    std::array<UISprite*, STAGE_COUNT> Stages{};
    std::array<UILabel*, STAGE_COUNT> StageLabels{};
    std::array<UISprite*, STAGE_COUNT> StageLocks{};
    /// The child "hint" of each stage button: shown once a hint has been taken in that stage.
    std::array<UISprite*, STAGE_COUNT> StageHintMarks{};
    std::vector<UISprite*> _SettingUISprits;
    std::vector<UILabel*> _SettingUILabels;
    /// The settings' sliders, which fade with the rest of their screen.
    std::vector<UISlider*> _SettingUISliders;
    std::array<UISprite*, 6> _StagePageMark{};
    std::vector<UISprite*> _ExitUISprites;
    std::vector<UILabel*> _ExitUILabels;
    std::vector<UISprite*> _ControlsUISprites;
    std::vector<UILabel*> _ControlsUILabels;
    UILabel* _SettingVolumePercentFont = nullptr;
    UISlider* _SettingVolumeSlider = nullptr;
    UILabel* _MainTabToStart = nullptr;
    GameObject* GoogleButton = nullptr;
    UILabel* SignLabel = nullptr;
    SpriteRenderer* character = nullptr;
    SpriteRenderer* Title = nullptr;
    UISprite* chapterTitle = nullptr;
    AudioSource* sounder = nullptr;
    std::string strLoadGameStageName;
    std::int32_t iScene = DEF_SCENE_MAIN;
    std::int32_t iStagePage = 0;
    /// The volume chosen on the settings screen, 0 to 1.
    float fAudioVolume = 1;
    std::array<std::string, 101> percent_str;
    bool isStartLoadGame = false;
    /// Game time of the last accepted stage press.
    float fLastStageButtonClickTime = -10;

    // The settings the desktop adds: the film's grain and the full screen.
    UISlider* _SettingGrainSlider = nullptr;
    UILabel* _SettingGrainPercentFont = nullptr;
    GameObject* FullscreenButton = nullptr;
    UILabel* FullscreenLabel = nullptr;
    /// Opens the controls screen; beside the full screen's button, or alone in the middle.
    GameObject* ControlsButton = nullptr;
    /// The assist speed's value on the settings screen, and its note on the stage select (shown
    /// while the speed is below 100 %).
    UILabel* _SettingAssistVal = nullptr;
    UILabel* _StageSelectAssistNote = nullptr;
    /// Played when a locked stage is pressed (scene data).
    AudioClip* lockedSound = nullptr;

    void awake() override;
    void start() override;
    void update() override;

    // Bound to the menu's buttons and sliders in the scene.
    void Button_TabToStart();
    void Button_Setting();
    void Button_BackButton();
    void Button_ExitButton();
    void Button_AppQuit();
    void VolumeChange();
    void GrainChange();
    /// The assist speed's arrows: one step slower or faster, stored at once.
    void AssistSlower();
    void AssistFaster();
    void Button_Fullscreen();
    /// The settings' CONTROLS, and the controls screen's way back to the settings.
    void Button_Controls();
    void Button_ControlsBack();
    void Login_Out();
    void ShowAchievements();
    void ShowMoreApps();
    /// Slide the row to the stage before or after the middle one (arrows, left and right keys).
    void Button_PrevStage();
    void Button_NextStage();
    /// Presses the middle stage (the Return key).
    void pressCentered();

    void ChangeScene(int _SceneNumber);
    /// One fade step of a screen; true once it has faded out.
    bool changeSceneAlpha(int _SceneNumber, float val);
    void playSound();
    void stopSound();
    void AD_Complate();

    void processMain();
    void processStageSelect();
    void processSetting();
    void processLoadGame();
    void processExit();
    void processControls();
    void updateCenter();

    /// Stage index k can be started exactly when the cleared count has reached k.
    static bool isUnlocked(int stageIndex, int clearStageCount);
    /// The scene a press of stage index k loads, given the story answers so far.
    static std::string sceneForStage(int stageIndex, int chapter1, int chapter2, int chapter3);
    /// The common steps of the 24 presses.
    void pressStage(int stageIndex);
    /// A press on a locked stage: its card shakes, its lock lights and a latch rattles.
    void refuseStage(int stageIndex);
    void pressStage1_1() { pressStage(0); }
    void pressStage1_2() { pressStage(1); }
    void pressStage1_3() { pressStage(2); }
    void pressStage1_4() { pressStage(3); }
    void pressStage1_5() { pressStage(4); }
    void pressStage1_6() { pressStage(5); }
    void pressStage2_1() { pressStage(6); }
    void pressStage2_2() { pressStage(7); }
    void pressStage2_3() { pressStage(8); }
    void pressStage2_4() { pressStage(9); }
    void pressStage2_5() { pressStage(10); }
    void pressStage2_6() { pressStage(11); }
    void pressStage3_1() { pressStage(12); }
    void pressStage3_2() { pressStage(13); }
    void pressStage3_3() { pressStage(14); }
    void pressStage3_4() { pressStage(15); }
    void pressStage3_5() { pressStage(16); }
    void pressStage3_6() { pressStage(17); }
    void pressStage4_1() { pressStage(18); }
    void pressStage4_2() { pressStage(19); }
    void pressStage4_3() { pressStage(20); }
    void pressStage4_4() { pressStage(21); }
    void pressStage4_5() { pressStage(22); }
    void pressStage4_6() { pressStage(23); }

private:
    /// Places what follows the screen's size: the corner buttons, backdrops and the row's clip.
    void layout();
    void storeGrain();
    void storeAssist(int percent);
    /// The assist speed's texts on the settings screen and the stage select.
    void showAssist();
    /// Saves the record when the settings close with another volume than they opened with, so
    /// that a player who quits from the title keeps it.
    void storeVolume();
    float gameTime() const;

    int screenSizeVersion_ = -1;
    bool grainChanged_ = false;
    /// The record's iVolume and bEnableSound when the settings opened.
    int volumeAtOpen_ = 0;
    bool soundAtOpen_ = true;
};

void registerCUI(ComponentRegistry& registry);

} // namespace gloam
