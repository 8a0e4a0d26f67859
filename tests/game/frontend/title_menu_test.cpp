// The title menu on the shipped scene "Main", with the real progress keeper on local services.
#include "game/frontend/controls_screen.h"
#include "game/frontend/stage_button.h"
#include "game/frontend/stage_map.h"
#include "game/frontend/title_menu.h"
#include "game/helpers.h"
#include "game/progress/assist_speed.h"
#include "game/progress/key_bindings.h"
#include "game/progress/keeper_fixture.h"
#include "platform/audio/audio_source.h"
#include "platform/core/transform.h"
#include "platform/services/local_game_services.h"
#include "platform/ui/ui.h"

#include <cmath>

namespace gloam::test {
namespace {

/// Nobody signs in (a sign-in would take the cloud's empty record) and no advert is ever ready,
/// so a press goes straight on.
ServicesConfig quietServices()
{
    ServicesConfig config;
    // With no user the local services have nobody to sign in, unlike signedInServices(), which
    // leaves this field at its default.
    config.userId.reset();
    config.adverts.enabled = false;
    return config;
}

// Opens the scene "Main" over a record the test chooses. openMenu() stores the record, makes the
// keeper and loads the scene, in that order, and has to come before record(), keeper or cui are
// used, since both pointers are null until then. Tests then call the menu's methods directly or
// send input through key() and tap(). A frame is 0.016 s of game time here, so 60 of them make
// 0.96 s.
class MenuTest : public KeeperTest {
protected:
    explicit MenuTest(ServicesConfig config = quietServices()) : KeeperTest(std::move(config)) {}

    /// The menu with a record; the build list holds the title and the first two stages only.
    CUI& openMenu(const CSaveGame::SaveData& data = {})
    {
        // Stored before the keeper is made, so that the keeper starts from this record and not
        // from an older one.
        storeRecord(data);
        keeper = &makeKeeper();
        Engine& e = t.engine();
        // The short list matters to the tests: a stage outside it can be chosen, but its scene
        // cannot be loaded.
        e.setBuildList({"Main", "1-1", "1-2"});
        EXPECT_TRUE(e.loadSceneNow("Main"));
        t.frames(1);
        GameObject* menu = e.find("Menu");
        cui = menu ? menu->getComponent<CUI>() : nullptr;
        EXPECT_NE(cui, nullptr);
        return *cui;
    }
    // The keeper's live record, not a copy: what a test writes here the menu sees at its next
    // read. storedRecord() is the saved one, and the two can differ until something saves.
    CSaveGame::SaveData& record() { return keeper->mProgress.data; }
    // Holds the key for one frame and leaves it up for another, so a second call with the same key
    // counts as a new press.
    void key(Key k)
    {
        t.engine().input().keyEvent(k, true);
        t.frames(1);
        t.engine().input().keyEvent(k, false);
        t.frames(1);
    }

    /// A tap at a point of the view, in its units (0..1 from the bottom left).
    void tap(Vec2 at)
    {
        const Screen& screen = t.engine().screen();
        // At 1280x720 the point {0.45, 0.708} becomes pixel {576, 509.76}.
        const Vec2 pixel{at.x * static_cast<float>(screen.width), at.y * static_cast<float>(screen.height)};
        // Began and Ended fall in different frames and on the same pixel, so the finger is seen
        // down and then lifted without a drag.
        t.engine().input().touchEvent(0, TouchPhase::Began, pixel);
        t.frames(1);
        t.engine().input().touchEvent(0, TouchPhase::Ended, pixel);
        t.frames(1);
    }

    MultiPlayMenuManager* keeper = nullptr;
    CUI* cui = nullptr;
};

/// The player of this device signs in without being asked, and no advert is ever ready.
ServicesConfig signedInServices()
{
    // userId keeps its default, which is enough for the sign-in that the achievements test
    // asserts.
    ServicesConfig config;
    config.adverts.enabled = false;
    return config;
}

class SignedInMenuTest : public MenuTest {
protected:
    SignedInMenuTest() : MenuTest(signedInServices()) {}
};

TEST(MenuRules, UnlockRule)
{
    struct Row {
        // stage is an index from 0, six to a chapter, so 1-1 is 0, 2-1 is 6 and 4-6 is 23. A stage
        // is open when its index is not above the number cleared: with 6 cleared, 6 is open and 7
        // is not.
        int stage, cleared;
        bool unlocked;
    } rows[] = {{0, 0, true}, {1, 0, false}, {1, 1, true}, {6, 6, true}, {7, 6, false}, {12, 11, false}, {23, 23, true}, {23, 30, true}};
    for (const Row& r : rows)
        EXPECT_EQ(CUI::isUnlocked(r.stage, r.cleared), r.unlocked) << r.stage << " with " << r.cleared;
}

TEST_F(MenuTest, EveryStagePressLoadsItsScene)
{
    using Press = void (CUI::*)();
    // a1 to a3 are the answers of the first three chapters, with -1 for none yet. They decide
    // between a film and the stage at a chapter's opening: 1-1 shows its film while a1 is -1; 2-1
    // shows one when a1 is answered and a2 is not; 3-1 needs a1 and a2 answered and a3 still open.
    // An unanswered earlier chapter, as in -1, 0, -1, goes straight to 3-1.
    struct Row {
        Press press;
        int a1, a2, a3;
        const char* scene;
    } rows[] = {
        {&CUI::pressStage1_1, -1, -1, -1, "movie_1-1"}, {&CUI::pressStage1_1, 0, -1, -1, "1-1"},
        {&CUI::pressStage1_2, -1, -1, -1, "1-2"}, {&CUI::pressStage1_3, -1, -1, -1, "1-3"},
        {&CUI::pressStage1_4, -1, -1, -1, "1-4"}, {&CUI::pressStage1_5, -1, -1, -1, "1-5"},
        {&CUI::pressStage1_6, -1, -1, -1, "1-6"},
        {&CUI::pressStage2_1, 1, -1, -1, "movie_2-1"}, {&CUI::pressStage2_1, -1, -1, -1, "2-1"},
        {&CUI::pressStage2_1, 1, 2, -1, "2-1"},
        {&CUI::pressStage2_2, -1, -1, -1, "2-2"}, {&CUI::pressStage2_3, -1, -1, -1, "2-3"},
        {&CUI::pressStage2_4, -1, -1, -1, "2-4"}, {&CUI::pressStage2_5, -1, -1, -1, "2-5"},
        {&CUI::pressStage2_6, -1, -1, -1, "2-6"},
        {&CUI::pressStage3_1, 0, 0, -1, "movie_3-1 Choise"}, {&CUI::pressStage3_1, -1, 0, -1, "3-1"},
        {&CUI::pressStage3_1, 0, -1, -1, "3-1"}, {&CUI::pressStage3_1, 0, 0, 1, "3-1"},
        {&CUI::pressStage3_2, -1, -1, -1, "3-2"}, {&CUI::pressStage3_3, -1, -1, -1, "3-3"},
        {&CUI::pressStage3_4, -1, -1, -1, "3-4"}, {&CUI::pressStage3_5, -1, -1, -1, "3-5"},
        {&CUI::pressStage3_6, -1, -1, -1, "3-6"},
        {&CUI::pressStage4_1, -1, -1, -1, "4-1"}, {&CUI::pressStage4_2, -1, -1, -1, "4-2"},
        {&CUI::pressStage4_3, -1, -1, -1, "4-3"}, {&CUI::pressStage4_4, -1, -1, -1, "4-4"},
        {&CUI::pressStage4_5, -1, -1, -1, "4-5"}, {&CUI::pressStage4_6, 0, 0, 0, "4-6"},
    };
    CSaveGame::SaveData all;
    // 23 opens index 23, the last stage, so no press in the table is refused as locked.
    all.iClearStageCount = 23;
    CUI& menu = openMenu(all);
    // No frame runs inside the loop, so a choice is recorded without its scene being loaded and
    // one menu serves the whole table.
    for (const Row& r : rows) {
        record().iStoryChapter1Number = r.a1;
        record().iStoryChapter2Number = r.a2;
        record().iStoryChapter3Number = r.a3;
        keeper->isFirstAD_Request = true; // answered at once, without an advert
        // The accepted press of the row before left the menu in its loading state, so it is put
        // back to the stage select by hand.
        menu.iScene = CUI::DEF_SCENE_STAGE_SELECT;
        // Ten seconds before time 0 is well past the three seconds in which a second press is
        // ignored.
        menu.fLastStageButtonClickTime = -10;
        // Cleared so that a press that does nothing cannot pass on the name left by the row
        // before.
        menu.strLoadGameStageName.clear();
        (menu.*r.press)();
        EXPECT_EQ(menu.strLoadGameStageName, r.scene);
        EXPECT_EQ(menu.iScene, CUI::DEF_SCENE_LOAD_GAME) << r.scene;
    }
}

TEST_F(MenuTest, LockedStagesAndPressesOutsideTheScreenDoNothing)
{
    CSaveGame::SaveData six;
    six.iClearStageCount = 6;
    CUI& menu = openMenu(six);
    menu.ChangeScene(CUI::DEF_SCENE_STAGE_SELECT);
    t.frames(60);
    menu.pressStage2_2(); // index 7 > 6
    EXPECT_EQ(menu.iScene, CUI::DEF_SCENE_STAGE_SELECT);
    EXPECT_TRUE(menu.strLoadGameStageName.empty());
    // Six cleared stages open index 6, which is 2-1; index 7 is the first with a lock.
    EXPECT_TRUE(menu.StageLocks[7]->gameObject().activeSelf());
    EXPECT_FALSE(menu.StageLocks[6]->gameObject().activeSelf());
    menu.ChangeScene(CUI::DEF_SCENE_SETTING);
    // 1-1 is open whatever the record says, so what refuses this press is the screen and not a
    // lock.
    menu.pressStage1_1();
    EXPECT_EQ(menu.iScene, CUI::DEF_SCENE_SETTING);
    EXPECT_TRUE(menu.strLoadGameStageName.empty());
}

TEST_F(MenuTest, ALockedStageAnswersAPressWithAShakeAndItsLockLit)
{
    CSaveGame::SaveData one;
    // One cleared stage opens 1-1 and 1-2 and leaves 1-3, index 2, locked, which gives the test an
    // open card beside a locked one.
    one.iClearStageCount = 1;
    one.iStoryChapter1Number = 0;
    CUI& menu = openMenu(one);
    menu.ChangeScene(CUI::DEF_SCENE_STAGE_SELECT);
    t.frames(70); // faded in
    ASSERT_NE(menu.lockedSound, nullptr) << "the scene names the latch's sound";
    auto* locked = menu.Stages[2]->gameObject().getComponent<CStageButton>();
    auto* open = menu.Stages[1]->gameObject().getComponent<CStageButton>();
    UISprite* lock = menu.StageLocks[2];
    ASSERT_TRUE(lock->gameObject().activeSelf());
    ASSERT_EQ(lock->alpha(), 1);

    menu.pressStage1_3(); // index 2 > 1
    // Three frames are 0.048 s, early in the 0.6 s that the answer lasts.
    t.frames(3);
    EXPECT_NE(locked->transform().localEulerAngles().z, 0) << "the card shakes";
    // Less blue makes the tint warmer. The colour must change without touching the alpha, which
    // belongs to the screen's fade.
    EXPECT_LT(lock->color().b, 0.8f) << "the lock lights warm";
    EXPECT_GT(lock->transform().localScale().x, 1.05f);
    EXPECT_EQ(lock->alpha(), 1) << "the fade keeps its alpha";
    EXPECT_EQ(open->transform().localEulerAngles().z, 0);
    EXPECT_TRUE(menu.strLoadGameStageName.empty());

    t.frames(60); // past the answer's 0.6 s of game time
    // 60 frames are 0.96 s; the angle must be back at exactly 0 by then, so that no tilt is left
    // on the card.
    EXPECT_EQ(locked->transform().localEulerAngles().z, 0);
    EXPECT_EQ(lock->color().r, 1);
    EXPECT_EQ(lock->color().b, 1);
    EXPECT_FLOAT_EQ(lock->transform().localScale().x, 1);

    // A refused press starts no guard time: an open stage is taken at once after it.
    menu.pressStage1_3();
    menu.pressStage1_2();
    EXPECT_EQ(menu.strLoadGameStageName, "1-2");
    EXPECT_EQ(open->transform().localEulerAngles().z, 0);
}

TEST_F(MenuTest, TheSettingsSlidersFadeWithTheirScreen)
{
    CUI& menu = openMenu();
    // This label belongs to the same screen, so its alpha is the measure for the sliders during
    // the fade.
    UILabel* name = Etc::getChildGameObject(menu._Setting, "VolumeName")->getComponent<UILabel>();
    // With an empty list the loops below would pass without checking a slider.
    ASSERT_FALSE(menu._SettingUISliders.empty());
    for (UISlider* slider : menu._SettingUISliders)
        EXPECT_EQ(slider->alpha(), 0) << "hidden with the screen";
    menu.ChangeScene(CUI::DEF_SCENE_SETTING);
    // 20 frames are 0.32 s, so the comparison is made on the way in; the 60 after it take the fade
    // to its end.
    t.frames(20);
    for (UISlider* slider : menu._SettingUISliders)
        EXPECT_FLOAT_EQ(slider->alpha(), name->alpha());
    t.frames(60);
    EXPECT_FLOAT_EQ(menu._SettingVolumeSlider->alpha(), 1);
    key(Key::Escape);
    // key() has run two frames already, so the look comes 12 frames, 0.192 s, after the press,
    // while the fade out is under way.
    t.frames(10);
    EXPECT_GT(name->alpha(), 0);
    EXPECT_LT(name->alpha(), 1);
    for (UISlider* slider : menu._SettingUISliders)
        EXPECT_FLOAT_EQ(slider->alpha(), name->alpha()) << "out with the screen, not over the title";
}

TEST_F(MenuTest, TheStartPromptPulsesInSightAndComesInWithTheTitle)
{
    CUI& menu = openMenu();
    t.frames(80);
    // Both start at the opposite end of the range, so the samples alone decide where they finish.
    float least = 1, most = 0;
    for (int i = 0; i < 150; ++i) { // 2.4 s of game time, more than one pulse
        t.frames(1);
        least = std::min(least, menu._MainTabToStart->alpha());
        most = std::max(most, menu._MainTabToStart->alpha());
    }
    // The pulse runs between 0.35 and 1. The tolerance is there because frames sample it in steps
    // and may miss the turning points.
    EXPECT_NEAR(least, 0.35f, 0.02f);
    EXPECT_NEAR(most, 1, 0.02f);
    menu.ChangeScene(CUI::DEF_SCENE_SETTING);
    t.frames(80);
    menu.ChangeScene(CUI::DEF_SCENE_MAIN);
    // One frame after the return the prompt has to be near 0, wherever its pulse stood; even at
    // the pulse's lowest, 0.35, it would show over the settings.
    t.frames(1);
    EXPECT_LT(menu._MainTabToStart->alpha(), 0.05f) << "not over the settings as they fade out";
}

TEST_F(MenuTest, PressesWithinThreeSecondsOfAnAcceptedOneAreIgnored)
{
    CSaveGame::SaveData two;
    // Two cleared stages open 1-3 (index 2), so the refusal further down comes from the guard time
    // and not from a lock.
    two.iClearStageCount = 2;
    two.iStoryChapter1Number = 0;
    CUI& menu = openMenu(two);
    menu.ChangeScene(CUI::DEF_SCENE_STAGE_SELECT);
    menu.pressStage1_2();
    EXPECT_EQ(menu.strLoadGameStageName, "1-2");
    const float accepted = menu.fLastStageButtonClickTime;
    menu.iScene = CUI::DEF_SCENE_STAGE_SELECT; // as if the advert never reported its end
    t.frames(125); // 2 s of game time at 0.8
    menu.pressStage1_3();
    EXPECT_EQ(menu.strLoadGameStageName, "1-2");
    // An ignored press must not restart the guard. If it did, the press 94 frames later would come
    // just 1.504 s after it and be refused too.
    EXPECT_EQ(menu.fLastStageButtonClickTime, accepted);
    // 125 and 94 frames make 219 x 0.016 = 3.504 s.
    t.frames(94); // 3.5 s after the accepted one
    menu.pressStage1_3();
    EXPECT_EQ(menu.strLoadGameStageName, "1-3");
}

TEST_F(MenuTest, BackKeyInEveryState)
{
    // state is where the back key is pressed and after is where it must lead. From the exit
    // question it goes back to the title, so a second press withdraws the question instead of
    // quitting.
    struct Row {
        int state, after;
    } rows[] = {{CUI::DEF_SCENE_MAIN, CUI::DEF_SCENE_EXIT}, {CUI::DEF_SCENE_STAGE_SELECT, CUI::DEF_SCENE_MAIN},
                {CUI::DEF_SCENE_SETTING, CUI::DEF_SCENE_MAIN}, {CUI::DEF_SCENE_EXIT, CUI::DEF_SCENE_MAIN}};
    CUI& menu = openMenu();
    for (const Row& r : rows) {
        menu.ChangeScene(r.state);
        key(Key::Escape);
        EXPECT_EQ(menu.iScene, r.after) << "from " << r.state;
    }
    // While the chosen scene loads, the back key is ignored.
    menu.iScene = CUI::DEF_SCENE_LOAD_GAME;
    menu.strLoadGameStageName = "1-2";
    // Set by hand to stand for a load under way; the scene must still be "Main" after the frame in
    // which the key goes down.
    menu.isStartLoadGame = true;
    t.engine().input().keyEvent(Key::Escape, true);
    t.frames(1);
    EXPECT_EQ(t.engine().activeScene().name(), "Main");
}

TEST_F(MenuTest, VolumeSliderSetsLabelRecordAndMusic)
{
    // stored is the slider's value in percent and music is 0.4 times the value, so 0.5 gives 50
    // and 0.2. At 0 the source is muted and its volume is left unchecked, which -1 marks.
    struct Row {
        float value;
        const char* label;
        int stored;
        bool sound;
        float music;
    } rows[] = {{0, "0%", 0, false, -1}, {0.5f, "50%", 50, true, 0.2f}, {1, "100%", 100, true, 0.4f}};
    CUI& menu = openMenu();
    menu.ChangeScene(CUI::DEF_SCENE_SETTING);
    for (const Row& r : rows) {
        menu._SettingVolumeSlider->setValue(r.value);
        t.frames(1);
        EXPECT_EQ(menu._SettingVolumePercentFont->text(), r.label);
        EXPECT_EQ(record().iVolume, r.stored);
        EXPECT_EQ(record().bEnableSound, r.sound);
        EXPECT_EQ(menu.sounder->mute(), !r.sound);
        if (r.music >= 0) {
            EXPECT_FLOAT_EQ(menu.sounder->volume(), r.music);
        }
    }
}

TEST_F(MenuTest, SettingsOpenWithTheSlidersAtTheStoredValues)
{
    CSaveGame::SaveData quiet;
    quiet.iVolume = 30;
    CUI& menu = openMenu(quiet);
    menu.ChangeScene(CUI::DEF_SCENE_SETTING);
    t.frames(1);
    EXPECT_NEAR(menu._SettingVolumeSlider->value(), 0.3f, 1e-4f);
    EXPECT_EQ(menu._SettingVolumePercentFont->text(), "30%");
    // Moving the slider to its stored place must not write a changed volume back to the record.
    EXPECT_EQ(record().iVolume, 30);
}

TEST_F(MenuTest, FinishedProgressStartsOverAndIsStored)
{
    // a4 is the last chapter's answer. The record starts over when 24 stages are cleared and that
    // answer is given; 24 with -1 and 23 with an answer are both kept.
    struct Row {
        int cleared, a4;
        bool reset;
    } rows[] = {{24, 2, true}, {24, -1, false}, {23, 2, false}};
    for (const Row& r : rows) {
        CSaveGame::SaveData done;
        done.iClearStageCount = r.cleared;
        done.iStoryChapter1Number = 0;
        done.iStoryChapter2Number = 1;
        done.iStoryChapter3Number = 2;
        done.iStoryChapter4Number = r.a4;
        done.bEnding2 = true;
        done.iDeathCount = 7;
        // Drops the keeper of the row before, so that the one openMenu() makes for this row does
        // not meet it.
        MultiPlayMenuManager::Instance = nullptr;
        openMenu(done);
        const CSaveGame::SaveData& d = record();
        EXPECT_EQ(d.iClearStageCount, r.reset ? 0 : r.cleared);
        EXPECT_EQ(d.iStoryChapter1Number, r.reset ? -1 : 0);
        EXPECT_EQ(d.iStoryChapter4Number, r.reset ? -1 : r.a4);
        EXPECT_EQ(d.bEnding2, !r.reset);
        // The deaths are kept through a fresh start, while the answers and the ending flag go.
        EXPECT_EQ(d.iDeathCount, 7);
        if (r.reset) {
            // The fresh start is saved and not just held in memory, or the next launch would load
            // the finished record again.
            EXPECT_EQ(storedRecord().data.iClearStageCount, 0);
            EXPECT_EQ(storedRecord().data.iStoryChapter3Number, -1);
        }
    }
}

TEST_F(MenuTest, PressedStageLoadsAfterTheFadeAndAMissingSceneLeavesTheMenuUsable)
{
    CUI& menu = openMenu();
    menu.ChangeScene(CUI::DEF_SCENE_STAGE_SELECT);
    t.frames(70);
    menu.pressStage1_1(); // unanswered: the chapter's film first, which this build list lacks
    EXPECT_EQ(menu.strLoadGameStageName, "movie_1-1");
    // These 0.96 s cover the fade and the failed load, after which the menu has to be back in the
    // stage select.
    t.frames(60);
    EXPECT_EQ(t.engine().activeScene().name(), "Main");
    EXPECT_EQ(menu.iScene, CUI::DEF_SCENE_STAGE_SELECT);
    t.frames(60);
    EXPECT_GT(menu.Stages[0]->alpha(), 0.9f);

    record().iStoryChapter1Number = 1;
    // The 120 frames since the first press and these 150 make 4.32 s, more than the three of the
    // guard.
    t.frames(150); // past the guard
    menu.pressStage1_1();
    t.frames(60);
    EXPECT_EQ(t.engine().activeScene().name(), "1-1");
}

TEST_F(MenuTest, CentredStageLightsItsPageAndChapter)
{
    CUI& menu = openMenu();
    menu.ChangeScene(CUI::DEF_SCENE_STAGE_SELECT);
    t.frames(2);
    EXPECT_EQ(menu._StagePageMark[0]->spriteName(), "PageOn");
    EXPECT_EQ(menu.chapterTitle->spriteName(), "chapter01");
    // Index 16 is 2 x 6 + 4, so it belongs to the third chapter; its page mark is number 4,
    // counted from 0.
    menu.uiCenterOnChild->centerOn(&menu.Stages[16]->transform()); // "Stage_3-5"
    t.frames(2);
    EXPECT_EQ(menu.iStagePage, 4);
    EXPECT_EQ(menu._StagePageMark[4]->spriteName(), "PageOn");
    EXPECT_EQ(menu._StagePageMark[0]->spriteName(), "PageOff");
    EXPECT_EQ(menu.chapterTitle->spriteName(), "chapter03");
    // Entering again starts at "1-1".
    menu.ChangeScene(CUI::DEF_SCENE_MAIN);
    // The entry itself has to move the row back, since nothing here centres 1-1.
    menu.ChangeScene(CUI::DEF_SCENE_STAGE_SELECT);
    t.frames(2);
    EXPECT_EQ(menu.iStagePage, 0);
    EXPECT_EQ(menu.chapterTitle->spriteName(), "chapter01");
}

TEST_F(MenuTest, StageButtonsShrinkWithDistanceFromTheMiddle)
{
    // offset is the distance from the panel's middle. The scale drops by 0.05 over 480 units to
    // either side and stops at 0.9, so 2000 gives the same as 960.
    struct Row {
        float offset, scale;
    } rows[] = {{0, 1}, {480, 0.95f}, {-480, 0.95f}, {960, 0.9f}, {2000, 0.9f}};
    CUI& menu = openMenu();
    auto* panel = menu.StageMenu->getComponent<UIPanel>();
    CStageButton* button = menu.Stages[5]->gameObject().getComponent<CStageButton>();
    const float x = menu.Stages[5]->transform().localPosition().x;
    for (const Row& r : rows) {
        // The middle is put at x - offset, which leaves the button exactly offset away from it.
        panel->setClipOffset({x - r.offset, 0});
        // Called directly, so no frame runs in which the panel could move first.
        button->update();
        EXPECT_NEAR(button->transform().localScale().x, r.scale, 1e-5f) << r.offset;
    }
}

TEST_F(MenuTest, StagePicturesComeFromTheStageFiles)
{
    CUI& menu = openMenu();
    auto* shown = Etc::getChildGameObject(&menu.Stages[0]->gameObject(), "Map")->getComponent<CStageMap>();
    // Index 23 is 4-6, which openMenu() leaves out of the build list.
    auto* missing = Etc::getChildGameObject(&menu.Stages[23]->gameObject(), "Map")->getComponent<CStageMap>();
    EXPECT_TRUE(shown->found());
    EXPECT_FALSE(missing->found());

    std::vector<CStageMap::Shape> shapes;
    std::string error;
    // The four objects give three shapes: the door at the place its override names, the floor as
    // ground with its collider's size, and the key. The trigger zone gives none.
    ASSERT_TRUE(CStageMap::readStage(R"({"objects": [
        {"template": "stage-1", "overrides": {"door": {"position": [4, 0, 0]}}},
        {"name": "Floor", "position": [1, -1, 0], "components": [{"type": "BoxCollider2D", "size": [6, 2]}]},
        {"name": "Zone", "components": [{"type": "BoxCollider2D", "isTrigger": true}]},
        {"template": "key", "position": [2, 1, 0]}]})", "1-1.json", shapes, error)) << error;
    ASSERT_EQ(shapes.size(), 3u);
    EXPECT_EQ(shapes[0].kind, CStageMap::Shape::Door);
    EXPECT_FLOAT_EQ(shapes[0].centre.x, 4);
    EXPECT_EQ(shapes[1].kind, CStageMap::Shape::Ground);
    EXPECT_FLOAT_EQ(shapes[1].size.x, 6);
    EXPECT_EQ(shapes[2].kind, CStageMap::Shape::Key);
}

TEST_F(MenuTest, CornersAndRowFollowTheViewSizeAndItsSafeArea)
{
    // A phone with a notch: its bands in pixels (left, top, right, bottom) become UI units
    // (720 / 1080 of them at 2400x1080, rounded up), and the corner buttons stand inside them.
    struct Row {
        // The view is 720 units high, so 2400x1080 is 2400 x 720 / 1080 = 1600 wide and 800 to a
        // side. The buttons sit 40 in from the edge, at 760, and a band of 100 pixels, 66.67 units
        // rounded up to 67, moves them to 693. The top band of 30 pixels is 20 units and lowers
        // the back button from 310 to 290. The clip keeps the full 1600 whatever the bands.
        int width, height, left, top, right, bottom;
        float settingX, backX, stageBackY, clip;
    } rows[] = {{1280, 720, 0, 0, 0, 0, 600, -600, 310, 1280},
                {2400, 1080, 0, 0, 0, 0, 760, -760, 310, 1600},
                {2400, 1080, 100, 30, 100, 45, 693, -693, 290, 1600},
                {2400, 1080, 0, 0, 132, 0, 672, -760, 310, 1600}};
    CUI& menu = openMenu();
    for (const Row& r : rows) {
        t.engine().screen() = {r.width, r.height, r.left, r.top, r.right, r.bottom};
        // Has to follow the change of the screen, since the bands and sizes are worked out from
        // it.
        Etc::ScreenResized();
        t.frames(1);
        EXPECT_FLOAT_EQ(Etc::getChildGameObject(menu._Main, "SettingButton")->transform().localPosition().x, r.settingX);
        EXPECT_FLOAT_EQ(Etc::getChildGameObject(menu._Main, "Main_backbutton")->transform().localPosition().x, r.backX);
        EXPECT_FLOAT_EQ(Etc::getChildGameObject(menu._StageSelect, "Stage_backbutton")->transform().localPosition().y, r.stageBackY);
        EXPECT_FLOAT_EQ(menu.StageMenu->getComponent<UIPanel>()->clipSize().x, r.clip);
        // The gear is whole inside the view and its safe area, as the exit opposite is.
        auto* gear = Etc::getChildGameObject(menu._Main, "SettingButton")->getComponent<UISprite>();
        // The position is the gear's middle, so half its width is added to reach its right edge.
        EXPECT_LE(gear->transform().position().x + gear->width() / 2, r.clip / 2 - Etc::fSafeRight);
        // With the row on 1-1, neither arrow lies on a card.
        menu.ChangeScene(CUI::DEF_SCENE_STAGE_SELECT);
        t.frames(30);
        for (const char* arrow : {"PrevButton", "NextButton"}) {
            auto* a = Etc::getChildGameObject(menu._StageSelect, arrow)->getComponent<UISprite>();
            const Vec3 at = a->transform().position();
            for (int k = 0; k < 3; ++k) {
                UISprite* card = menu.Stages[static_cast<std::size_t>(k)];
                const Vec3 c = card->transform().position();
                // Cards away from the middle are drawn smaller, so their scaled size is what
                // counts here.
                const float scale = card->transform().localScale().x;
                // Two boxes are apart when their middles are further from each other than half the
                // sum of their sizes on one axis; on the other they may then overlap.
                const bool apart = std::fabs(at.x - c.x) > (a->width() + card->width() * scale) / 2
                    || std::fabs(at.y - c.y) > (a->height() + card->height() * scale) / 2;
                EXPECT_TRUE(apart) << arrow << " on the card of stage " << k << " at " << r.width << "x" << r.height;
            }
        }
        // Back on the title, so that the next row enters the stage select anew and finds it at
        // 1-1.
        menu.ChangeScene(CUI::DEF_SCENE_MAIN);
    }
    // Etc keeps its measures in static members such as fSafeRight, which outlive the test, so the
    // plain view without bands is put back.
    t.engine().screen() = {1280, 720};
    Etc::ScreenResized();
}

TEST_F(MenuTest, AVolumeSetOnTheTitleIsStoredWhenTheSettingsClose)
{
    // Quitting from the title never reaches a save of the keeper's: the settings' close saves.
    CUI& menu = openMenu();
    // The starting value differs from 30, so finding 30 later proves that a save took place.
    ASSERT_EQ(storedRecord().data.iVolume, 100);
    menu.ChangeScene(CUI::DEF_SCENE_SETTING);
    menu._SettingVolumeSlider->setValue(0.3f);
    menu.VolumeChange();
    t.frames(1);
    EXPECT_EQ(storedRecord().data.iVolume, 100) << "stored when the settings close, not at every move";
    key(Key::Escape);
    EXPECT_EQ(menu.iScene, CUI::DEF_SCENE_MAIN);
    menu.Button_ExitButton();
    menu.Button_AppQuit();
    EXPECT_EQ(storedRecord().data.iVolume, 30);
    EXPECT_TRUE(storedRecord().data.bEnableSound);
}

TEST_F(MenuTest, TheAssistArrowsStepTheSpeedAndStoreIt)
{
    CUI& menu = openMenu();
    menu.ChangeScene(CUI::DEF_SCENE_SETTING);
    t.frames(1);
    EXPECT_EQ(menu._SettingAssistVal->text(), "100%");
    menu.AssistFaster(); // already the fastest
    EXPECT_EQ(AssistSpeed::current(), 100);
    // Steps of 10 down to 60, where a further press changes nothing; hence 60 twice.
    const int steps[] = {90, 80, 70, 60, 60};
    for (int want : steps) {
        menu.AssistSlower();
        EXPECT_EQ(AssistSpeed::current(), want);
        EXPECT_EQ(menu._SettingAssistVal->text(), std::to_string(want) + "%");
        // The preference follows at each step, as plain digits without the percent sign.
        EXPECT_EQ(services->prefs().get("assistSpeed"), std::to_string(want));
    }
    menu.AssistFaster();
    EXPECT_EQ(AssistSpeed::current(), 70);
    // The speed is static and not part of the menu, so it is put back for the tests that follow.
    AssistSpeed::set(100);
}

TEST_F(MenuTest, TheStageSelectMarksHintsTakenAndASlowerAssistSpeed)
{
    CSaveGame::SaveData hinted;
    hinted.iClearStageCount = 3;
    // Two hints on index 1, which is 1-2; the loop below wants that stage's mark shown and the
    // others hidden.
    hinted.iHintCount[1] = 2;
    CUI& menu = openMenu(hinted);
    menu.ChangeScene(CUI::DEF_SCENE_STAGE_SELECT);
    t.frames(5);
    for (int i = 0; i < CUI::STAGE_COUNT; ++i)
        EXPECT_EQ(menu.StageHintMarks[static_cast<std::size_t>(i)]->gameObject().activeSelf(), i == 1) << i;
    EXPECT_FALSE(menu._StageSelectAssistNote->gameObject().activeSelf()) << "at full speed, no note";

    AssistSpeed::set(70);
    // The note is checked after a new entry, because ChangeScene() brings it up to date; no frame
    // is needed for it.
    menu.ChangeScene(CUI::DEF_SCENE_MAIN);
    menu.ChangeScene(CUI::DEF_SCENE_STAGE_SELECT);
    EXPECT_TRUE(menu._StageSelectAssistNote->gameObject().activeSelf());
    EXPECT_EQ(menu._StageSelectAssistNote->text(), "ASSIST SPEED 70%");
    AssistSpeed::set(100);
}

TEST_F(MenuTest, TheControlsScreenTakesTheNewKeyAndRefusesOneTaken)
{
    CUI& menu = openMenu();
    menu.ChangeScene(CUI::DEF_SCENE_SETTING);
    menu.Button_Controls();
    t.frames(1);
    ASSERT_EQ(menu.iScene, CUI::DEF_SCENE_CONTROLS);
    auto slot = [&](const char* name) {
        // A slot's name holds the action, then Key for the keyboard or Button for the pad, then
        // its place from 0.
        return Etc::getChildGameObject(menu._Controls, name)->getComponent<CControlSlot>();
    };
    auto shown = [&](const char* name) { return slot(name)->label()->text(); };
    EXPECT_EQ(shown("Jump_Key0"), "SPACE");
    EXPECT_EQ(shown("Act_Button0"), "X BUTTON");
    EXPECT_EQ(shown("Pause_Key1"), "-");
    CControlsScreen& screen = *menu.controlsScreen;

    // Clicked through its button, which tests the wiring too; the slots after it are pressed
    // directly.
    slot("Jump_Key0")->gameObject().getComponent<UIButton>()->click();
    EXPECT_TRUE(screen.listening());
    EXPECT_EQ(screen.message(), "PRESS A KEY FOR JUMP (ESCAPE KEEPS IT, BACKSPACE EMPTIES IT)");
    key(Key::PadY); // a keyboard slot waits for a key
    EXPECT_TRUE(screen.listening());
    key(Key::J);
    EXPECT_FALSE(screen.listening());
    EXPECT_EQ(shown("Jump_Key0"), "J");
    // The binding is addressed by the action, a flag that is false for the keyboard, and the
    // slot's place.
    EXPECT_EQ(KeyBindings::current().at({Action::Jump, false, 0}), Key::J);
    KeyBindings stored;
    std::string error;
    // The saved text is parsed back and compared, so the check does not depend on its format.
    ASSERT_TRUE(KeyBindings::parse(services->prefs().get("controls"), stored, error)) << error;
    EXPECT_EQ(stored, KeyBindings::current());

    slot("Act_Key0")->press();
    key(Key::J);
    EXPECT_EQ(screen.message(), "J IS TAKEN BY JUMP");
    EXPECT_TRUE(screen.listening()) << "it listens on for another";
    key(Key::F11);
    EXPECT_EQ(screen.message(), "F11 IS KEPT BY THE GAME");
    // Escape has two uses here: while a slot listens it ends that and keeps the old key, and
    // otherwise it leaves the screen, as at the end of the test.
    key(Key::Escape);
    EXPECT_FALSE(screen.listening());
    EXPECT_EQ(menu.iScene, CUI::DEF_SCENE_CONTROLS) << "Escape stopped the listening only";
    EXPECT_EQ(shown("Act_Key0"), "E");

    slot("Pause_Button0")->press();
    key(Key::PadY);
    EXPECT_EQ(shown("Pause_Button0"), "Y BUTTON");
    // Pause_Key1 is empty, so emptying this one would leave Pause without a keyboard key, and that
    // is refused. Jump_Key1 may be emptied because Jump_Key0 still holds J.
    slot("Pause_Key0")->press();
    key(Key::Backspace);
    EXPECT_EQ(screen.message(), "PAUSE NEEDS A KEY");
    slot("Jump_Key1")->press();
    key(Key::Backspace);
    EXPECT_EQ(shown("Jump_Key1"), "-");

    screen.resetDefaults();
    EXPECT_EQ(KeyBindings::current(), KeyBindings::defaults());
    EXPECT_EQ(shown("Jump_Key0"), "SPACE");
    key(Key::Escape);
    EXPECT_EQ(menu.iScene, CUI::DEF_SCENE_SETTING);
}

TEST_F(MenuTest, ExitConfirmationQuits)
{
    CUI& menu = openMenu();
    menu.Button_ExitButton();
    EXPECT_EQ(menu.iScene, CUI::DEF_SCENE_EXIT);
    // The quit is a request that the engine records, so the test goes on and can look at it.
    menu.Button_AppQuit();
    EXPECT_TRUE(t.engine().quitRequested());
}

} // namespace
} // namespace gloam::test

namespace gloam::test {
namespace {

TEST_F(SignedInMenuTest, TheAchievementsScreenListsAllWithWhatTheRecordEarned)
{
    // earned holds indices in rising order, as the loop below collects them. Clearing 6, 12, 18
    // and 24 stages lights 0 to 3 in turn, and 1, 10, 50 and 100 deaths light 19 to 22; an answer
    // of -1 lights nothing. So 12 cleared and 10 deaths give 0, 1, 19 and 20, and the answers 1
    // and 2 add 5 and 9.
    struct Row {
        const char* what;
        int cleared, deaths, a1, a2, a3, a4;
        bool ending1, ending2, ending3;
        std::vector<std::size_t> earned;
    } rows[] = {
        {"a new game", 0, 0, -1, -1, -1, -1, false, false, false, {}},
        {"chapter 1 and one death", 6, 1, -1, -1, -1, -1, false, false, false, {0, 19}},
        {"two chapters, gray and dog", 12, 10, 1, 2, -1, -1, false, false, false, {0, 1, 5, 9, 19, 20}},
        {"the whole story", 24, 50, 1, 1, 2, 0, true, false, false, {0, 1, 2, 3, 5, 8, 12, 13, 17, 19, 20, 21}},
        {"the other endings", 18, 100, 0, 0, 0, 2, false, true, true, {0, 1, 2, 4, 7, 10, 15, 16, 18, 19, 20, 21, 22}},
    };
    CUI& menu = openMenu();
    // Gives the sign-in time to end; the assertion stops the test if it has not.
    t.frames(2);
    ASSERT_TRUE(keeper->Authenticated());
    auto& account = static_cast<LocalGameServices&>(services->gameServices());
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        // Each row on an account that has earned nothing yet.
        std::filesystem::remove(account.accountFolder() / "achievements.json");
        // What is earned is kept in the file and in the keeper's memory, and both are emptied, or
        // a row would show what an earlier one earned. Removing a file that does not exist is no
        // error.
        keeper->mUnlockedAchievements.fill(false);
        CSaveGame::SaveData& d = record();
        d.iClearStageCount = r.cleared;
        d.iDeathCount = r.deaths;
        d.iStoryChapter1Number = r.a1;
        d.iStoryChapter2Number = r.a2;
        d.iStoryChapter3Number = r.a3;
        d.iStoryChapter4Number = r.a4;
        d.bEnding1 = r.ending1;
        d.bEnding2 = r.ending2;
        d.bEnding3 = r.ending3;
        menu.ChangeScene(CUI::DEF_SCENE_SETTING);
        menu.ShowAchievements();
        t.frames(1);
        ServiceCard* card = ServiceCard::top();
        ASSERT_NE(card, nullptr);
        EXPECT_EQ(card->spec().name, "AchievementsCard");
        const std::vector<CardRow>& shown = card->spec().rows;
        ASSERT_EQ(shown.size(), 23u);
        std::vector<std::size_t> lit;
        for (std::size_t i = 0; i < shown.size(); ++i) {
            EXPECT_EQ(shown[i].title, "Name " + std::to_string(i));
            EXPECT_EQ(shown[i].detail, "How " + std::to_string(i));
            if (shown[i].lit)
                lit.push_back(i);
        }
        EXPECT_EQ(lit, r.earned);
        EXPECT_EQ(card->body(), std::to_string(r.earned.size()) + " of 23 earned. Tap anywhere to close.");
        // Closed and given a frame, so that top() in the next row finds that row's card.
        card->close();
        t.frames(1);
    }
}

TEST_F(SignedInMenuTest, TheAchievementsScreenClosesOnATapOrTheBackKeyAndKeepsThemFromTheMenu)
{
    CUI& menu = openMenu();
    t.frames(2);
    menu.ChangeScene(CUI::DEF_SCENE_SETTING);
    t.frames(60);
    // The tap below falls where the volume slider lies under the card; if it got through, the
    // value would differ from this one.
    const float volume = menu._SettingVolumeSlider->value();
    for (const char* how : {"tap", "back"}) {
        SCOPED_TRACE(how);
        menu.ShowAchievements();
        menu.ShowAchievements(); // a second press shows no second screen
        t.frames(1);
        ASSERT_NE(ServiceCard::top(), nullptr);
        if (std::string(how) == "tap")
            tap({0.45f, 0.708f}); // where the volume slider lies below the screen
        else
            key(Key::Escape);
        // One tap or key is enough although ShowAchievements() was called twice, which shows that
        // no second card lay underneath.
        EXPECT_EQ(ServiceCard::top(), nullptr);
        // Had the back key reached the menu as well, it would have gone from the settings to the
        // title.
        EXPECT_EQ(menu.iScene, CUI::DEF_SCENE_SETTING);
        EXPECT_EQ(menu._SettingVolumeSlider->value(), volume);
    }
}

} // namespace
} // namespace gloam::test
