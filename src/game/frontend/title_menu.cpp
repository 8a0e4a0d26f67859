/*
 * Runs the title scene as several screens laid over one another, with iScene naming the current
 * one. Waking gathers their widgets and makes the screens other than the main one invisible. Every
 * update then raises the alpha of the current screen and lowers the others until they can be
 * parked outside the view, so a change of screen is a cross-fade. Volume and grain take effect
 * while their sliders move and are stored on leaving the settings. A chosen stage is loaded only
 * once the stage select has faded out.
 */
#include "game/frontend/title_menu.h"

#include "game/frontend/controls_screen.h"
#include "game/helpers.h"
#include "game/progress/assist_speed.h"
#include "game/progress/progress_keeper.h"
#include "game/view/grain_setting.h"
#include "platform/audio/audio_clip.h"
#include "platform/audio/audio_source.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/transform.h"
#include "platform/data/schema.h"
#include "platform/render/render_system.h"
#include "platform/render/sprite_renderer.h"
#include "platform/services/services.h"
#include "platform/ui/ui.h"

#include <algorithm>
#include <cmath>

namespace gloam {

namespace {

// Faded screens are parked here, since alpha alone would leave them lying in place over the
// current one.
constexpr Vec3 kHidden{-10000, -10000, 0};
// The title picture's fade in stops here, short of opaque; the value is 197 / 255.
constexpr float kTitleAlpha = 0.77254903f;
/// UI x of the settings' CONTROLS button while the full screen's button stands left of it.
constexpr float kControlsBesideFullscreenX = 170;
/// From the outer page marks to the stage select's arrows, in UI units.
constexpr float kArrowGap = 70;
/// Where the settings' outer buttons stand from the middle: at most, and at least (they would
/// meet the middle one).
constexpr float kSettingsRowSpread = 330;
constexpr float kSettingsRowLeast = 290;
/// The start prompt pulses between this and full, never out of sight.
constexpr float kPromptLeast = 0.35f;

// A null parent, a missing child and a missing component all give null, so lookups can be chained
// without checks and the result has to be tested before use.
template <class T>
T* componentBelow(GameObject* from, std::string_view name)
{
    GameObject* o = from ? Etc::getChildGameObject(from, name) : nullptr;
    return o ? o->getComponent<T>() : nullptr;
}

// Clearing first keeps old pointers from surviving a second collection. A null root leaves the
// list empty, and changeSceneAlpha() then reports that screen as faded at once.
template <class T>
void collect(GameObject* root, std::vector<T*>& out)
{
    out.clear();
    if (root)
        root->getComponentsInChildren(out, true);
}

void place(GameObject* object, Vec3 at)
{
    if (object)
        object->transform().setLocalPosition(at);
}

// Can be null, so the users in this file test it; it is fetched at each use and not kept.
MultiPlayMenuManager* keeper() { return MultiPlayMenuManager::Instance; }

} // namespace

float CUI::gameTime() const { return engine().time().time(); }

void CUI::awake()
{
    Engine& e = engine();
    // The fades and the prompt's pulse run on game time, so a fade of one game second takes 1 /
    // 0.8 = 1.25 real seconds.
    e.time().setTimeScale(0.8f);

    _Main = e.find("Main");
    _StageSelect = e.find("StageSelect");
    _Setting = e.find("Setting");
    _Exit = e.find("Exit");
    _Controls = e.find("Controls");
    controlsScreen = _Controls ? _Controls->getComponent<CControlsScreen>() : nullptr;

    collect(_Main, _MainUISprits);
    collect(_Main, _MainUILabels);
    collect(_StageSelect, _StageSelectUISprits);
    collect(_StageSelect, _StageSelectUILabels);
    collect(_Setting, _SettingUISprits);
    collect(_Setting, _SettingUILabels);
    collect(_Setting, _SettingUISliders);
    collect(_Exit, _ExitUISprites);
    collect(_Exit, _ExitUILabels);
    collect(_Controls, _ControlsUISprites);
    collect(_Controls, _ControlsUILabels);

    _MainTabToStart = componentBelow<UILabel>(_Main, "TabToStart");
    character = componentBelow<SpriteRenderer>(_Main, "character");
    Title = componentBelow<SpriteRenderer>(_Main, "Title");
    _SettingVolumePercentFont = componentBelow<UILabel>(_Setting, "VolumeVal");
    _SettingVolumeSlider = componentBelow<UISlider>(_Setting, "VolumeContorl");
    _SettingGrainPercentFont = componentBelow<UILabel>(_Setting, "GrainVal");
    _SettingGrainSlider = componentBelow<UISlider>(_Setting, "GrainControl");
    _SettingAssistVal = componentBelow<UILabel>(_Setting, "AssistVal");
    _StageSelectAssistNote = componentBelow<UILabel>(_StageSelect, "AssistNote");
    FullscreenButton = _Setting ? Etc::getChildGameObject(_Setting, "FullscreenButton") : nullptr;
    FullscreenLabel = componentBelow<UILabel>(FullscreenButton, "Label");
    ControlsButton = _Setting ? Etc::getChildGameObject(_Setting, "ControlsButton") : nullptr;

    for (std::size_t i = 0; i < _StagePageMark.size(); ++i)
        _StagePageMark[i] = componentBelow<UISprite>(_StageSelect, "PageNumber (" + std::to_string(i) + ")");

    uiCenterOnChild = componentBelow<UICenterOnChild>(_StageSelect, "UIWrap Content");
    StageMenu = _StageSelect ? Etc::getChildGameObject(_StageSelect, "StageMenu") : nullptr;
    sounder = gameObject().getComponent<AudioSource>();

    std::vector<UIButton*> buttons;
    e.findComponents(buttons);
    for (UIButton* b : buttons)
        b->clearTweenTarget();

    Stages.fill(nullptr);
    StageLabels.fill(nullptr);
    StageLocks.fill(nullptr);
    StageHintMarks.fill(nullptr);
    if (_StageSelect) {
        std::vector<GameObject*> walk;
        // Depth first in hierarchy order, inactive ones included.
        std::vector<GameObject*> stack{_StageSelect};
        while (!stack.empty()) {
            GameObject* o = stack.back();
            stack.pop_back();
            walk.push_back(o);
            // Children are pushed last to first, so the first child is popped first and the walk
            // keeps the hierarchy's order.
            const auto& kids = o->children();
            for (auto it = kids.rbegin(); it != kids.rend(); ++it)
                stack.push_back(*it);
        }
        for (GameObject* o : walk) {
            const std::string& n = o->name();
            // The first "Title" in that order that has a sprite becomes the chapter title; later
            // ones are passed over.
            if (n == "Title" && !chapterTitle) {
                chapterTitle = o->getComponent<UISprite>();
                continue;
            }
            // Only names of exactly nine characters in the form "Stage_c-s" count, which also
            // keeps the indexing below in bounds.
            if (n.size() != 9 || n.compare(0, 6, "Stage_") != 0 || n[7] != '-')
                continue;
            const int c = n[6] - '0', s = n[8] - '0';
            if (c < 1 || c > 4 || s < 1 || s > 6)
                continue;
            // "Stage_3-2" gives 6 * 2 + 1 = 13, the same numbering that sceneForStage() turns back
            // into a scene name.
            const auto k = static_cast<std::size_t>(6 * (c - 1) + (s - 1));
            Stages[k] = o->getComponent<UISprite>();
            StageLabels[k] = componentBelow<UILabel>(o, "Label");
            StageLocks[k] = componentBelow<UISprite>(o, "lock");
            StageHintMarks[k] = componentBelow<UISprite>(o, "hint");
        }
    }

    // The screens other than the main one start invisible, so the first fade-out step of each
    // finds it already faded and parks it.
    for (auto* list : {&_StageSelectUISprits, &_SettingUISprits, &_ExitUISprites, &_ControlsUISprites})
        for (UISprite* s : *list)
            s->setAlpha(0);
    for (auto* list : {&_StageSelectUILabels, &_SettingUILabels, &_ExitUILabels, &_ControlsUILabels})
        for (UILabel* l : *list)
            l->setAlpha(0);
    for (UISlider* s : _SettingUISliders)
        s->setAlpha(0);

    // The index is the percentage itself, so a value has to lie within the array before it is used
    // here.
    for (std::size_t i = 0; i < percent_str.size(); ++i)
        percent_str[i] = std::to_string(i) + "%";

    // Both calls need what was prepared above: layout() moves around the page marks and the panel,
    // and showAssist() reads percent_str.
    layout();
    showAssist();

    GoogleButton = _Setting ? Etc::getChildGameObject(_Setting, "GoogleButton") : nullptr;
    SignLabel = componentBelow<UILabel>(GoogleButton, "Label");
}

// Places everything that depends on the view's size. Positions come from the size and from marks
// that are not moved here, so it can run again after each resize without drift.
void CUI::layout()
{
    Etc::CalculateSize();
    // Noted before the early return below, so that a size of zero waits for the next change and is
    // not tried again every frame.
    screenSizeVersion_ = Etc::iScreenSizeVersion;
    const float W = Etc::fScreenWidth, H = Etc::fScreenHeight;
    if (W <= 0 || H <= 0)
        return;
    // Corner buttons stand inside the safe area (out of a notch's band).
    const Vec3 topLeft{40 - W / 2 + Etc::fSafeLeft, H / 2 - 50 - Etc::fSafeTop, 0};
    // The origin is the middle of the view: at 1280 by 720 without insets this is (600, 310) and
    // topLeft is (-600, 310).
    const Vec3 topRight{W / 2 - 40 - Etc::fSafeRight, H / 2 - 50 - Etc::fSafeTop, 0};
    struct Corner {
        GameObject* screen;
        const char* name;
        Vec3 at;
    };
    for (const Corner& c : {Corner{_Main, "Main_backbutton", topLeft}, Corner{_StageSelect, "Stage_backbutton", topLeft},
                            Corner{_Setting, "Setting_backbutton", topLeft}, Corner{_Main, "SettingButton", topRight},
                            Corner{_Controls, "Controls_backbutton", topLeft}}) {
        GameObject* button = c.screen ? Etc::getChildGameObject(c.screen, c.name) : nullptr;
        if (!button)
            continue;
        button->transform().setLocalPosition(c.at);
        if (auto* box = button->getComponent<UIBoxCollider>())
            box->setSize({100, 100, 0});
    }
    // Backdrops cover the whole view, and the row of stages is clipped to its width.
    for (GameObject* screen : {_Main, _StageSelect, _Setting, _Exit, _Controls}) {
        if (auto* backdrop = componentBelow<UISprite>(screen, "Backdrop"))
            backdrop->setSize({W + 8, H + 8});
    }
    // The arrows flank the page marks under the row, clear of the cards at any width.
    if (_StagePageMark.front() && _StagePageMark.back()) {
        const Vec3 first = _StagePageMark.front()->transform().localPosition();
        const Vec3 last = _StagePageMark.back()->transform().localPosition();
        if (GameObject* prev = Etc::getChildGameObject(_StageSelect, "PrevButton"))
            prev->transform().setLocalPosition({first.x - kArrowGap, first.y, 0});
        if (GameObject* next = Etc::getChildGameObject(_StageSelect, "NextButton"))
            next->transform().setLocalPosition({last.x + kArrowGap, last.y, 0});
    }
    // The settings' row of three buttons closes in on a narrow view rather than leave it.
    const float rowSpread = std::max(kSettingsRowLeast, std::min(kSettingsRowSpread, W / 2 - 150));
    // The spread is 330 at a width of 1280, 450 - 150 = 300 at 900, and stays at 290 from 880
    // down.
    for (const auto& [name, side] : {std::pair{"GoogleButton", -1.0f}, std::pair{"ValdorButton", 1.0f}})
        if (GameObject* button = _Setting ? Etc::getChildGameObject(_Setting, name) : nullptr)
            button->transform().setLocalPosition({side * rowSpread, button->transform().localPosition().y, 0});
    if (auto* tap = componentBelow<UIBoxCollider>(_Main, "TabToStart"))
        tap->setSize({W, H * 0.5f, 0});
    if (UIPanel* panel = StageMenu ? StageMenu->getComponent<UIPanel>() : nullptr)
        panel->setClipSize({W, panel->clipSize().y});
}

void CUI::start()
{
    fLastStageButtonClickTime = -10;
    playSound();
    MultiPlayMenuManager* k = keeper();
    // The slider works from 0 to 1 and the record in whole percent, so a stored 30 becomes 0.3;
    // without a keeper the volume is full.
    fAudioVolume = k ? static_cast<float>(k->mProgress.data.iVolume) * 0.01f : 1.0f;
    if (k && k->mProgress.data.isStageAllClear()) {
        // The story is over and every stage cleared: a return to the title starts it afresh.
        k->mProgress.data.StageInit();
        k->SaveProgress();
    }
}

void CUI::update()
{
    if (screenSizeVersion_ != Etc::iScreenSizeVersion)
        layout();
    processMain();
    processStageSelect();
    processSetting();
    processLoadGame();
    processExit();
    processControls();
    // While the controls screen listens for a key, Escape only stops it listening.
    if (engine().input().backKeyDown() && !(controlsScreen && controlsScreen->listening())) {
        // Back goes one level out: from the main screen to the exit question, from the controls to
        // the settings, and from the others to the main screen. It does nothing during a load,
        // which would otherwise be abandoned halfway through its fade.
        if (iScene == DEF_SCENE_MAIN)
            ChangeScene(DEF_SCENE_EXIT);
        else if (iScene == DEF_SCENE_CONTROLS)
            ChangeScene(DEF_SCENE_SETTING);
        else if (iScene != DEF_SCENE_LOAD_GAME)
            ChangeScene(DEF_SCENE_MAIN);
    }
    // Tested only now, because the back key may just have left the stage select, and its arrow
    // keys must then do nothing.
    if (iScene == DEF_SCENE_STAGE_SELECT) {
        const Input& in = engine().input();
        if (in.menuStepDown() < 0)
            Button_PrevStage();
        else if (in.menuStepDown() > 0)
            Button_NextStage();
        else if (in.menuConfirmDown())
            pressCentered();
    }
}

// These go through ChangeScene() and do not set iScene themselves, so that leaving the settings by
// any of them stores what was changed there.
void CUI::Button_TabToStart() { ChangeScene(DEF_SCENE_STAGE_SELECT); }
void CUI::Button_Setting() { ChangeScene(DEF_SCENE_SETTING); }
void CUI::Button_BackButton() { ChangeScene(DEF_SCENE_MAIN); }
void CUI::Button_ExitButton() { ChangeScene(DEF_SCENE_EXIT); }
void CUI::Button_Controls() { ChangeScene(DEF_SCENE_CONTROLS); }
void CUI::Button_ControlsBack() { ChangeScene(DEF_SCENE_SETTING); }

void CUI::Button_AppQuit()
{
    // An exception from quit() ends here as a warning, and the menu carries on.
    try {
        engine().quit();
    } catch (const std::exception& e) {
        log::warning(std::string("quit failed: ") + e.what());
    }
}

// Finishes the screen being left, while iScene still names it, then switches and prepares the new
// one. The old screen is not moved here: its own process step fades it out and parks it. The new
// one is put in place at once and fades in from the next step. AD_Complate() and processLoadGame()
// set iScene directly and so skip all of this.
void CUI::ChangeScene(int _SceneNumber)
{
    if (iScene == DEF_SCENE_SETTING && _SceneNumber != DEF_SCENE_SETTING) {
        storeGrain();
        storeVolume();
    }
    // Left listening, the controls screen would keep update() from acting on the back key on every
    // other screen.
    if (controlsScreen)
        controlsScreen->stopListening();
    iScene = _SceneNumber;
    switch (_SceneNumber) {
    case DEF_SCENE_MAIN:
        playSound();
        place(_Main, {});
        break;
    case DEF_SCENE_STAGE_SELECT:
        // Each entry through here starts the row at the first stage again.
        updateCenter();
        showAssist();
        place(_StageSelect, {});
        break;
    case DEF_SCENE_SETTING:
        // The sliders start where the stored values are, so that they tell the truth.
        if (_SettingVolumeSlider)
            _SettingVolumeSlider->setValue(fAudioVolume);
        if (_SettingGrainSlider)
            _SettingGrainSlider->setValue(GrainSetting::factor());
        // Cleared after setValue(): iScene is already the settings, so a GrainChange() set off by
        // that call would pass its guard and look like a change by the player.
        grainChanged_ = false;
        showAssist();
        if (MultiPlayMenuManager* k = keeper()) {
            // Kept for storeVolume(), which compares against these on the way out.
            volumeAtOpen_ = k->mProgress.data.iVolume;
            soundAtOpen_ = k->mProgress.data.bEnableSound;
        }
        place(_Setting, {});
        break;
    case DEF_SCENE_EXIT:
        place(_Exit, {});
        break;
    case DEF_SCENE_CONTROLS:
        if (controlsScreen)
            controlsScreen->refresh();
        place(_Controls, {});
        break;
    default:
        isStartLoadGame = false;
        break;
    }
}

// Adds val to the alphas of one screen, each clamped to 0..1, and tells whether the screen is now
// practically invisible: its widgets' alphas sum to less than 0.01, or it has no sprites. Callers
// pass the frame's time, positive or negative, so a full fade lasts one game second. The result is
// of use only when fading out. A number without its own lists falls back to those of the stage
// select.
bool CUI::changeSceneAlpha(int _SceneNumber, float val)
{
    std::vector<UISprite*>* sprites = &_StageSelectUISprits;
    std::vector<UILabel*>* labels = &_StageSelectUILabels;
    if (_SceneNumber == DEF_SCENE_EXIT) {
        sprites = &_ExitUISprites;
        labels = &_ExitUILabels;
    } else if (_SceneNumber == DEF_SCENE_CONTROLS) {
        sprites = &_ControlsUISprites;
        labels = &_ControlsUILabels;
    } else if (_SceneNumber == DEF_SCENE_SETTING) {
        sprites = &_SettingUISprits;
        labels = &_SettingUILabels;
    } else if (_SceneNumber == DEF_SCENE_MAIN) {
        sprites = &_MainUISprits;
        labels = &_MainUILabels;
    }
    const bool stageSelect = _SceneNumber == DEF_SCENE_STAGE_SELECT;

    if (_SceneNumber == DEF_SCENE_MAIN) {
        // The character and the title are sprite renderers outside the widget lists, so they are
        // faded separately and do not count towards the sum.
        float a = character ? character->color.a : 0;
        a = std::clamp(a + val, 0.0f, 1.0f);
        if (character)
            character->color = Color::white().withAlpha(a);
        // Taken from the character's alpha and not from its own. Fading in, the title reaches its
        // ceiling while the character is still at about 0.77; fading out, it holds there until the
        // character has sunk that far.
        if (Title)
            Title->color = Color::white().withAlpha(std::clamp(a + val, 0.0f, kTitleAlpha));
    }

    float sum = 0;
    for (UISprite* s : *sprites) {
        // The cards and their labels are stepped in the stage loop further down; fading them here
        // as well would move them twice in one frame.
        if (stageSelect && std::find(Stages.begin(), Stages.end(), s) != Stages.end())
            continue;
        s->setAlpha(std::clamp(s->alpha() + val, 0.0f, 1.0f));
        sum += s->alpha();
    }
    for (UILabel* l : *labels) {
        if (stageSelect && std::find(StageLabels.begin(), StageLabels.end(), l) != StageLabels.end())
            continue;
        l->setAlpha(std::clamp(l->alpha() + val, 0.0f, 1.0f));
        sum += l->alpha();
    }
    if (_SceneNumber == DEF_SCENE_SETTING) {
        for (UISlider* s : _SettingUISliders) {
            s->setAlpha(std::clamp(s->alpha() + val, 0.0f, 1.0f));
            sum += s->alpha();
        }
    }
    if (stageSelect) {
        const int cleared = keeper() ? keeper()->mProgress.data.iClearStageCount : 0;
        for (int i = 0; i < STAGE_COUNT; ++i) {
            const auto k = static_cast<std::size_t>(i);
            // The counterpart of isUnlocked(): with 3 stages cleared, locks show from index 4 on.
            // It is set again on each call, so a change in the record shows without reopening the
            // screen.
            if (StageLocks[k])
                StageLocks[k]->gameObject().setActive(i > cleared);
            if (StageHintMarks[k])
                StageHintMarks[k]->gameObject().setActive(keeper() && keeper()->mProgress.data.iHintCount[k] > 0);
            if (!Stages[k])
                continue;
            const float a = std::clamp(Stages[k]->alpha() + val, 0.0f, 1.0f);
            // The card is also reset to white. Its label copies the card's alpha and takes no step
            // of its own, so the two cannot drift apart.
            Stages[k]->setColor(Color::white().withAlpha(a));
            sum += a;
            if (StageLabels[k]) {
                StageLabels[k]->setAlpha(a);
                sum += a;
            }
        }
    }
    return sprites->empty() || sum < 0.01f;
}

void CUI::processMain()
{
    const float dt = engine().time().deltaTime();
    if (iScene == DEF_SCENE_MAIN) {
        changeSceneAlpha(DEF_SCENE_MAIN, dt);
        // The pulse rides on the screen's own fade in, so the prompt comes in with the title.
        const float shown = character ? character->color.a : 1.0f;
        // Replaces the alpha that changeSceneAlpha() has just given the label. When the sine's
        // size is 0.5, the factor is 0.35 + 0.65 * 0.5 = 0.675; one beat lasts pi / 1.5, about 2.1
        // game seconds.
        if (_MainTabToStart)
            _MainTabToStart->setAlpha(shown * (kPromptLeast + (1 - kPromptLeast) * std::fabs(std::sin(1.5f * gameTime()))));
    } else if (changeSceneAlpha(DEF_SCENE_MAIN, -dt)) {
        place(_Main, kHidden);
    }
}

// While the settings are open, carries the volume from fAudioVolume into the record and the music
// and brings the labels and buttons up to date. Otherwise it only fades the screen out and parks
// it.
void CUI::processSetting()
{
    const float dt = engine().time().deltaTime();
    if (iScene != DEF_SCENE_SETTING) {
        if (changeSceneAlpha(DEF_SCENE_SETTING, -dt))
            place(_Setting, kHidden);
        return;
    }
    changeSceneAlpha(DEF_SCENE_SETTING, dt);
    MultiPlayMenuManager* k = keeper();
    // Rounded, not cut: 30 % stored reads back as 0.29999998 and would show and store 29 %.
    const int v = static_cast<int>(std::lround(fAudioVolume * 100));
    // This changes only the record in memory; saving waits for storeVolume(), so dragging the
    // slider does not save on every frame.
    if (k)
        k->mProgress.data.iVolume = std::min(v, 100);
    int percent = 0;
    if (v <= 0) {
        // Silence is kept as sound off at once, not only once the title screen plays again.
        if (k)
            k->mProgress.data.bEnableSound = false;
        stopSound();
    } else {
        // Has to follow the write to iVolume above, because playSound() takes its level from the
        // record. It also turns the sound back on after silence.
        playSound();
        percent = std::min(v, 100);
    }
    const bool signedIn = k && k->Authenticated();
    if (SignLabel)
        SignLabel->setText(signedIn ? "SIGN OUT" : "SIGN IN");
    if (auto* sprite = GoogleButton ? GoogleButton->getComponent<UISprite>() : nullptr)
        sprite->setSpriteName(signedIn ? "GoogleLogin" : "GoogleLogout");
    if (_SettingVolumePercentFont)
        _SettingVolumePercentFont->setText(percent_str[static_cast<std::size_t>(percent)]);
    if (_SettingGrainPercentFont)
        _SettingGrainPercentFont->setText(percent_str[static_cast<std::size_t>(std::clamp(GrainSetting::current(), 0, 100))]);
    RenderSystem* render = engine().system<RenderSystem>();
    const bool windowed = render && render->windowed();
    // Only a desktop window can change between a window and the full screen.
    if (FullscreenButton && FullscreenButton->activeSelf() != windowed)
        FullscreenButton->setActive(windowed);
    if (FullscreenLabel && windowed)
        FullscreenLabel->setText(render->fullscreen() ? "WINDOW" : "FULL SCREEN");
    // With no full-screen button beside it, this one stands in the middle. Only x is changed, so
    // the authored height is kept.
    if (ControlsButton) {
        Vec3 at = ControlsButton->transform().localPosition();
        at.x = windowed ? kControlsBesideFullscreenX : 0;
        ControlsButton->transform().setLocalPosition(at);
    }
}

void CUI::processControls()
{
    const float dt = engine().time().deltaTime();
    if (iScene == DEF_SCENE_CONTROLS)
        changeSceneAlpha(DEF_SCENE_CONTROLS, dt);
    else if (changeSceneAlpha(DEF_SCENE_CONTROLS, -dt))
        place(_Controls, kHidden);
}

// Fades the stage select out and then asks for the scene, with isStartLoadGame marking that the
// request was made. processStageSelect() lowers the same alphas in the same frame, so this fade
// runs at twice the usual rate, about half a game second.
void CUI::processLoadGame()
{
    if (iScene != DEF_SCENE_LOAD_GAME)
        return;
    if (isStartLoadGame) {
        // Still here a frame after the load was asked for: the scene is missing or broken
        // (the engine has logged why). The stage select comes back rather than a dark screen.
        log::warning("The menu could not open \"" + strLoadGameStageName + "\"; back to the stage select");
        iScene = DEF_SCENE_STAGE_SELECT;
        // Needed because processStageSelect() has parked the screen by now. As ChangeScene() is
        // not used, the row stays at the stage that was chosen.
        place(_StageSelect, {});
        return;
    }
    if (changeSceneAlpha(DEF_SCENE_STAGE_SELECT, -engine().time().deltaTime())) {
        isStartLoadGame = true;
        engine().loadScene(strLoadGameStageName);
    }
}

void CUI::processExit()
{
    const float dt = engine().time().deltaTime();
    if (iScene == DEF_SCENE_EXIT)
        changeSceneAlpha(DEF_SCENE_EXIT, dt);
    else if (changeSceneAlpha(DEF_SCENE_EXIT, -dt))
        place(_Exit, kHidden);
}

// Brings the music into line with the record. The volume decides: 0 switches bEnableSound off and
// mutes, and anything above switches it on again. Without a keeper the volume counts as 100.
void CUI::playSound()
{
    if (!sounder)
        return;
    MultiPlayMenuManager* k = keeper();
    const int volume = k ? k->mProgress.data.iVolume : 100;
    if (volume <= 0) {
        if (k)
            k->mProgress.data.bEnableSound = false;
        stopSound();
        return;
    }
    bool enabled = true;
    if (k)
        k->mProgress.data.bEnableSound = enabled;
    // The music plays at 0.4 of the setting, so 50 % gives a source volume of 0.2.
    sounder->setVolume(static_cast<float>(volume) * 0.01f * 0.4f);
    sounder->setMute(!enabled);
    // The settings call this on every frame, so a clip that is already playing must not be started
    // again.
    if (!sounder->isPlaying())
        sounder->play();
}

void CUI::stopSound()
{
    // Mutes the source without stopping it; playSound() lifts the mute again.
    if (sounder)
        sounder->setMute(true);
}

void CUI::VolumeChange()
{
    // Slider events that arrive while another screen is current must not change the volume.
    if (iScene != DEF_SCENE_SETTING || !_SettingVolumeSlider)
        return;
    // processSetting() turns this value into the stored percentage and the label on its next step.
    fAudioVolume = _SettingVolumeSlider->value();
    if (sounder)
        sounder->setVolume(fAudioVolume);
}

void CUI::GrainChange()
{
    if (iScene != DEF_SCENE_SETTING || !_SettingGrainSlider)
        return;
    // Rounded to whole percent, so a slider at 0.29999998 gives 30 and not 29. storeGrain() writes
    // it to the preferences when the settings are left.
    GrainSetting::set(static_cast<int>(std::lround(_SettingGrainSlider->value() * 100)));
    grainChanged_ = true;
}

void CUI::AssistSlower()
{
    if (iScene == DEF_SCENE_SETTING)
        storeAssist(AssistSpeed::slower(AssistSpeed::current()));
}

void CUI::AssistFaster()
{
    if (iScene == DEF_SCENE_SETTING)
        storeAssist(AssistSpeed::faster(AssistSpeed::current()));
}

void CUI::storeAssist(int percent)
{
    // Unlike volume and grain, this is stored at each press. Without the services there are no
    // preferences to write to, so the speed is only set.
    if (Services* s = engine().system<Services>())
        AssistSpeed::store(s->prefs(), percent);
    else
        AssistSpeed::set(percent);
    showAssist();
}

void CUI::showAssist()
{
    const int percent = AssistSpeed::current();
    if (_SettingAssistVal)
        _SettingAssistVal->setText(percent_str[static_cast<std::size_t>(percent)]);
    // At 80 the note reads "ASSIST SPEED 80%"; at 100 it is switched off.
    if (_StageSelectAssistNote) {
        _StageSelectAssistNote->gameObject().setActive(percent < 100);
        _StageSelectAssistNote->setText("ASSIST SPEED " + percent_str[static_cast<std::size_t>(percent)]);
    }
}

void CUI::storeGrain()
{
    // Leaving the settings without touching the grain slider writes nothing.
    if (!grainChanged_)
        return;
    grainChanged_ = false;
    if (Services* s = engine().system<Services>())
        GrainSetting::store(s->prefs(), GrainSetting::current());
}

void CUI::storeVolume()
{
    MultiPlayMenuManager* k = keeper();
    if (!k)
        return;
    const CSaveGame::SaveData& d = k->mProgress.data;
    // The sound flag is compared too, because silence changes it along with the volume. A slider
    // brought back to its old percentage with the flag unchanged saves nothing.
    if (d.iVolume != volumeAtOpen_ || d.bEnableSound != soundAtOpen_)
        k->SaveProgress();
}

void CUI::Button_Fullscreen()
{
    RenderSystem* render = engine().system<RenderSystem>();
    if (render && render->windowed())
        render->toggleFullscreen();
}

void CUI::Login_Out()
{
    MultiPlayMenuManager* k = keeper();
    if (!k)
        return;
    if (k->Authenticated())
        k->SignOut();
    else
        k->SocialLogin();
}

void CUI::ShowAchievements()
{
    MultiPlayMenuManager* k = keeper();
    if (!k)
        return;
    // When signed out, a press only starts the sign-in; the achievements need another press
    // afterwards.
    if (!k->Authenticated()) {
        k->SocialLogin();
        return;
    }
    // Reported first, so that the screen shows all that the record has earned.
    k->UnlockAchievement();
    if (Services* s = engine().system<Services>())
        s->gameServices().showAchievements();
}

void CUI::ShowMoreApps()
{
    if (MultiPlayMenuManager* k = keeper())
        k->moreApps();
}

// Ends the advertisement step, whether one was shown or not, and starts the fade towards the
// chosen stage. pressStage() calls it directly when there is nothing to wait for.
void CUI::AD_Complate()
{
    if (MultiPlayMenuManager* k = keeper()) {
        k->RewardBasedVideoRewarded = false;
        k->onRewardVideoClosed = false;
    }
    iScene = DEF_SCENE_LOAD_GAME;
    // After a failed load this is still true, and processLoadGame() would then give up before
    // trying the next stage.
    isStartLoadGame = false;
}

void registerCUI(ComponentRegistry& registry)
{
    // The strings are the names under which the operations are registered, so renaming a method
    // must leave its string alone unless the data that uses it changes too. Each of the 24 stages
    // has its own press operation.
    registry.add(Schema<CUI>("CUI")
                     .field("lockedSound", &CUI::lockedSound)
                     .op<&CUI::Button_TabToStart>("Button_TabToStart")
                     .op<&CUI::Button_Setting>("Button_Setting")
                     .op<&CUI::Button_BackButton>("Button_BackButton")
                     .op<&CUI::Button_ExitButton>("Button_ExitButton")
                     .op<&CUI::Button_AppQuit>("Button_AppQuit")
                     .op<&CUI::VolumeChange>("VolumeChange")
                     .op<&CUI::GrainChange>("GrainChange")
                     .op<&CUI::AssistSlower>("AssistSlower")
                     .op<&CUI::AssistFaster>("AssistFaster")
                     .op<&CUI::Button_Fullscreen>("Button_Fullscreen")
                     .op<&CUI::Button_Controls>("Button_Controls")
                     .op<&CUI::Button_ControlsBack>("Button_ControlsBack")
                     .op<&CUI::Login_Out>("Login_Out")
                     .op<&CUI::ShowAchievements>("ShowAchievements")
                     .op<&CUI::ShowMoreApps>("ShowMoreApps")
                     .op<&CUI::Button_PrevStage>("Button_PrevStage")
                     .op<&CUI::Button_NextStage>("Button_NextStage")
                     .op<&CUI::pressStage1_1>("pressStage1_1")
                     .op<&CUI::pressStage1_2>("pressStage1_2")
                     .op<&CUI::pressStage1_3>("pressStage1_3")
                     .op<&CUI::pressStage1_4>("pressStage1_4")
                     .op<&CUI::pressStage1_5>("pressStage1_5")
                     .op<&CUI::pressStage1_6>("pressStage1_6")
                     .op<&CUI::pressStage2_1>("pressStage2_1")
                     .op<&CUI::pressStage2_2>("pressStage2_2")
                     .op<&CUI::pressStage2_3>("pressStage2_3")
                     .op<&CUI::pressStage2_4>("pressStage2_4")
                     .op<&CUI::pressStage2_5>("pressStage2_5")
                     .op<&CUI::pressStage2_6>("pressStage2_6")
                     .op<&CUI::pressStage3_1>("pressStage3_1")
                     .op<&CUI::pressStage3_2>("pressStage3_2")
                     .op<&CUI::pressStage3_3>("pressStage3_3")
                     .op<&CUI::pressStage3_4>("pressStage3_4")
                     .op<&CUI::pressStage3_5>("pressStage3_5")
                     .op<&CUI::pressStage3_6>("pressStage3_6")
                     .op<&CUI::pressStage4_1>("pressStage4_1")
                     .op<&CUI::pressStage4_2>("pressStage4_2")
                     .op<&CUI::pressStage4_3>("pressStage4_3")
                     .op<&CUI::pressStage4_4>("pressStage4_4")
                     .op<&CUI::pressStage4_5>("pressStage4_5")
                     .op<&CUI::pressStage4_6>("pressStage4_6"));
}

} // namespace gloam
