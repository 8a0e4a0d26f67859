// The story scenes as shipped: which scene each one leads to, the answers in the save record and
// the ending they choose, the cover's fades, the films' clips by answer and the noise material.
#include "game/frontend/movie.h"
#include "game/helpers.h"
#include "game/stage/stage_fixture.h"
#include "platform/anim/animation.h"
#include "platform/anim/animation_system.h"
#include "platform/audio/audio_source.h"
#include "platform/render/material.h"
#include "platform/render/sprite_renderer.h"
#include "platform/ui/ui_button.h"
#include "platform/ui/ui_system.h"
#include "support/test_engine.h"

#include <gtest/gtest.h>

#include <string>

namespace gloam::test {
namespace {

// Story scenes come from the shipped files; any other scene they load is built empty, so a test
// sees where the story went without playing a stage.
class StorySource : public SceneSource {
public:
    explicit StorySource(SceneLibrary& library) : library_(library) {}
    // rfind with position 0 is a prefix test. "1-1" does not begin with "movie_", so build reports
    // success at once with nothing in the scene; "movie_1-1" does, and goes to the library, whose
    // failure would then be the load's failure.
    bool build(Scene& scene) override { return scene.name().rfind("movie_", 0) != 0 || library_.build(scene); }

private:
    SceneLibrary& library_;
};

// Runs the story scenes on a test engine with a fake keeper holding the save record. A test
// usually fills record(), calls open(), waits for the cover to go, presses an answer and runs
// until another scene is active. The wait matters because an answer pressed while the cover is up
// is ignored.
class Story : public ::testing::Test {
protected:
    Story() : source(t.library())
    {
        // These sizes are static and outlive a fixture, so they are cleared here, at each open()
        // and on the way out; a width from one test would otherwise carry into the next.
        Etc::fScreenWidth = Etc::fScreenHeight = 0;
        Engine& e = t.engine();
        e.addSystem(std::make_unique<AnimationSystem>(e));
        e.addSystem(std::make_unique<UISystem>(e));
        e.setBuildList({"Main", "1-1", "2-1", "3-1", "movie_1-1", "movie_1-1 Choise", "movie_2-1", "movie_2-1 Choise",
                        "movie_3-1 Choise", "movie_3-1", "movie_ending Choise", "movie_ending1", "movie_ending2", "movie_ending3"});
        e.setSceneSource(&source);
    }
    ~Story() override { Etc::fScreenWidth = Etc::fScreenHeight = 0; }

    // A reference into the keeper's own data: what a test writes here before open() is what the
    // scene finds, and what the scene writes can be read back without a save.
    CSaveGame::SaveData& record() { return keeper.mProgress.data; }

    void open(const std::string& name, int width = 1280, int height = 720)
    {
        Etc::fScreenWidth = Etc::fScreenHeight = 0;
        // The size has to be in place before the load, since the widening test reads scales
        // straight after open() without running a frame. The assertions here end only this helper,
        // not the calling test.
        t.engine().screen() = {width, height};
        ASSERT_TRUE(t.engine().loadSceneNow(name)) << name;
        movie = t.engine().findComponent<CMovie>();
        ASSERT_NE(movie, nullptr) << name;
        cover = t.engine().find("SceneChangeBackGround");
        ASSERT_NE(cover, nullptr) << name;
    }
    std::string scene() { return t.engine().activeScene().name(); }
    float coverAlpha() { return cover->getComponent<SpriteRenderer>()->color.a; }
    /// Runs until the opening fade has put the cover away.
    void waitForCoverGone()
    {
        // A frame is 0.016 s of game time, so the opening fade at 0.7 per second takes about 90
        // frames; 200 leaves room and still ends the loop if the cover stays.
        for (int i = 0; i < 200 && cover->activeSelf(); ++i)
            t.frames(1);
        ASSERT_FALSE(cover->activeSelf());
    }
    void press(const char* answer)
    {
        // The search accepts a null root and returns null for it, so a scene without "Answers"
        // fails at the assertion below instead of crashing. The click goes straight to the button,
        // past any pointer handling.
        GameObject* o = Etc::getChildGameObject(t.engine().find("Answers"), answer);
        ASSERT_NE(o, nullptr) << answer;
        o->getComponent<UIButton>()->click();
    }
    /// Frames until another scene is active (at most limit); the seconds of game time it took.
    float runUntilLoad(int limit = 1000)
    {
        // The name is copied because the loop compares it with the active scene after each frame.
        // A reload of the same scene would go unnoticed, and reaching the limit is not a failure
        // here: callers must check scene() or the returned time.
        std::string from = scene();
        float time = 0;
        for (int i = 0; i < limit && scene() == from; ++i) {
            t.frames(1);
            time += t.engine().time().deltaTime();
        }
        return time;
    }

    // The engine comes before the source because the source is constructed from t.library(), and
    // members are initialised in the order they are declared.
    TestEngine t;
    StorySource source;
    FakeKeeper keeper;
    KeeperGuard guard{&keeper};
    CMovie* movie = nullptr;
    GameObject* cover = nullptr;
};

TEST_F(Story, EachSceneLeadsOnToTheNextAndRecordsItsAnswer)
{
    struct Row {
        const char* scene;
        const char* press; // nullptr: the film plays to its end
        const char* next;
        // A pointer to member lets each row name the record field its answer belongs to. It is
        // null just where press is null, and is dereferenced only for rows with a press.
        std::int32_t CSaveGame::SaveData::*answer;
        std::int32_t value;
    };
    const Row rows[] = {
        {"movie_1-1", nullptr, "movie_1-1 Choise", nullptr, 0},
        {"movie_1-1 Choise", "Purple", "1-1", &CSaveGame::SaveData::iStoryChapter1Number, 0},
        {"movie_1-1 Choise", "Gray", "1-1", &CSaveGame::SaveData::iStoryChapter1Number, 1},
        {"movie_1-1 Choise", "Blue", "1-1", &CSaveGame::SaveData::iStoryChapter1Number, 2},
        {"movie_2-1", nullptr, "movie_2-1 Choise", nullptr, 0},
        {"movie_2-1 Choise", "Piano", "2-1", &CSaveGame::SaveData::iStoryChapter2Number, 0},
        {"movie_2-1 Choise", "Mute", "2-1", &CSaveGame::SaveData::iStoryChapter2Number, 1},
        {"movie_2-1 Choise", "Dog", "2-1", &CSaveGame::SaveData::iStoryChapter2Number, 2},
        {"movie_3-1 Choise", "Rope", "movie_3-1", &CSaveGame::SaveData::iStoryChapter3Number, 0},
        {"movie_3-1 Choise", "Flower", "movie_3-1", &CSaveGame::SaveData::iStoryChapter3Number, 1},
        {"movie_3-1 Choise", "Mirror", "movie_3-1", &CSaveGame::SaveData::iStoryChapter3Number, 2},
        {"movie_3-1", nullptr, "3-1", nullptr, 0},
        {"movie_ending Choise", "Pill", "movie_ending2", &CSaveGame::SaveData::iStoryChapter4Number, 0},
        {"movie_ending Choise", "Candy", "movie_ending2", &CSaveGame::SaveData::iStoryChapter4Number, 1},
        {"movie_ending Choise", "Bottle", "movie_ending2", &CSaveGame::SaveData::iStoryChapter4Number, 2},
        {"movie_ending1", nullptr, "Main", nullptr, 0},
        {"movie_ending2", nullptr, "Main", nullptr, 0},
        {"movie_ending3", nullptr, "Main", nullptr, 0},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(std::string(r.scene) + " " + (r.press ? r.press : "film"));
        // A fresh record keeps an answer from the row before from passing for this one. It also
        // leaves the first three answers unset, which is why all three presses in "movie_ending
        // Choise" lead to movie_ending2 here.
        record() = {};
        keeper.saves = 0;
        open(r.scene);
        if (r.press) {
            waitForCoverGone();
            press(r.press);
            // Checked before another frame runs: the press itself must record the answer and save
            // it, not the scene change after the closing fade.
            EXPECT_EQ(record().*r.answer, r.value);
            EXPECT_EQ(keeper.saves, 1);
        }
        // The films are some 15 s long; the closing fade 1.4 s more.
        runUntilLoad(1200);
        EXPECT_EQ(scene(), r.next);
    }
}

TEST_F(Story, AnEndingFilmRecordsItsEndingAndSavesWhenItFinishes)
{
    const struct {
        const char* scene;
        bool CSaveGame::SaveData::*flag;
    } rows[] = {{"movie_ending1", &CSaveGame::SaveData::bEnding1},
                {"movie_ending2", &CSaveGame::SaveData::bEnding2},
                {"movie_ending3", &CSaveGame::SaveData::bEnding3}};
    for (const auto& r : rows) {
        SCOPED_TRACE(r.scene);
        record() = {};
        keeper.saves = keeper.achievementChecks = 0;
        open(r.scene);
        // The ending's achievement is asked for as the film starts.
        EXPECT_EQ(keeper.achievementChecks, 1);
        EXPECT_EQ(keeper.saves, 0);
        // 1200 frames are 19.2 s of game time. The default 1000 would be 16 s, less than a film of
        // some 15 s and its 1.4 s fade together.
        runUntilLoad(1200);
        EXPECT_TRUE(record().*r.flag);
        EXPECT_EQ(keeper.saves, 1);
        EXPECT_EQ(keeper.achievementChecks, 2);
    }
}

// Every combination of the four answers, through the last question screen.
TEST_F(Story, AllEightyOneAnswerCombinationsReachTheirEnding)
{
    // The order matters: the index d is also the number expected in iStoryChapter4Number. The
    // other three answers are written straight into the record, and only this one is pressed.
    const char* chapter4[] = {"Pill", "Candy", "Bottle"};
    int seen[4] = {};
    for (int a = 0; a < 3; ++a)
        for (int b = 0; b < 3; ++b)
            for (int c = 0; c < 3; ++c)
                for (int d = 0; d < 3; ++d) {
                    SCOPED_TRACE(testing::Message() << a << b << c << d);
                    record() = {};
                    record().iStoryChapter1Number = a;
                    record().iStoryChapter2Number = b;
                    record().iStoryChapter3Number = c;
                    open("movie_ending Choise");
                    waitForCoverGone();
                    press(chapter4[d]);
                    runUntilLoad();
                    // dog with flower, whatever else; gray, mute, mirror and pill; anything else.
                    int ending = (b == 2 && c == 1) ? 3 : (a == 1 && b == 1 && c == 2 && d == 0) ? 1 : 2;
                    ASSERT_EQ(scene(), "movie_ending" + std::to_string(ending));
                    ++seen[ending];
                    // Set in memory only: the film saves it when it has been watched.
                    EXPECT_EQ(record().bEnding1, ending == 1);
                    EXPECT_EQ(record().bEnding2, ending == 2);
                    EXPECT_EQ(record().bEnding3, ending == 3);
                    EXPECT_EQ(record().iStoryChapter4Number, d);
                }
    // Ending 1 needs all four answers fixed, so one combination. Ending 3 fixes two and leaves two
    // free, 3 * 3 = 9. The rest is 81 - 1 - 9 = 71. The two special cases ask for different second
    // answers, so they cannot overlap.
    EXPECT_EQ(seen[1], 1);
    EXPECT_EQ(seen[3], 9);
    EXPECT_EQ(seen[2], 71);
}

TEST_F(Story, TheSoundAnswerSetsTheClosingFadesSpeed)
{
    const struct {
        const char* press;
        float seconds; // 1 / speed
    } rows[] = {{"Piano", 1 / 0.3f}, {"Mute", 1 / 0.7f}, {"Dog", 1 / 0.5f}};
    for (const auto& r : rows) {
        SCOPED_TRACE(r.press);
        open("movie_2-1 Choise");
        waitForCoverGone();
        press(r.press);
        // The cover goes from clear to opaque at the answer's speed: 3.33 s for Piano, 1.43 s for
        // Mute, 2 s for Dog. The tolerance is just under three frames of 0.016 s, far less than
        // the gaps between them.
        EXPECT_NEAR(runUntilLoad(), r.seconds, 0.045f);
    }
    // Every other scene closes at 0.7 whatever the sound answer.
    record().iStoryChapter2Number = 0;
    // The stored 0 is Piano, the slowest fade, so if it had any effect in this scene the time
    // would be 3.33 s instead of 1.43 s.
    open("movie_1-1 Choise");
    waitForCoverGone();
    press("Blue");
    EXPECT_NEAR(runUntilLoad(), 1 / 0.7f, 0.045f);
}

TEST_F(Story, TheOpeningFadeTakesAwayTheCoverAt07PerSecond)
{
    open("movie_1-1 Choise");
    t.frames(1); // the start
    float before = coverAlpha();
    t.frames(25); // 0.5 s at the game's time scale of 0.8: 0.4 s of game time
    // Comparing two readings leaves out whatever the first frame already took away: 0.7 * 0.4 is a
    // drop of 0.28.
    EXPECT_NEAR(before - coverAlpha(), 0.7f * 0.4f, 0.001f);
    waitForCoverGone();
    // Exactly 0, so the last step of the fade must not leave the alpha below zero.
    EXPECT_EQ(coverAlpha(), 0);
}

TEST_F(Story, APressWhileTheCoverIsUpIsIgnored)
{
    open("movie_1-1 Choise");
    t.frames(5);
    press("Gray");
    // -1 is the value of an unanswered question; 0 would already mean Purple.
    EXPECT_EQ(record().iStoryChapter1Number, -1);
    EXPECT_EQ(keeper.saves, 0);
    waitForCoverGone();
    press("Purple");
    // The closing fade has begun: the first answer stands.
    t.frames(3);
    press("Gray");
    EXPECT_EQ(record().iStoryChapter1Number, 0);
    EXPECT_EQ(keeper.saves, 1);
    EXPECT_EQ(keeper.achievementChecks, 1);
}

TEST_F(Story, TheThirdFilmsEndActsDuringTheOpeningFade)
{
    open("movie_3-1");
    // Eleven frames take roughly 0.12 off the cover, so it stands near 0.88, well inside the
    // bounds asserted next. The handler is then called directly instead of waiting for the film to
    // end.
    t.frames(11);
    float fading = coverAlpha();
    ASSERT_LT(fading, 1);
    ASSERT_GT(fading, 0.5f);
    movie->onStartLoad3_1();
    t.frames(1);
    // A rising alpha shows that the fade has turned round. From about 0.88 the way to opaque takes
    // some 0.17 s; starting from transparent it would take 1.43 s, which the check below would
    // catch.
    EXPECT_GT(coverAlpha(), fading);
    // From where the fade stood, not from transparent.
    EXPECT_NEAR(runUntilLoad(), (1 - fading) / 0.7f, 0.045f);
    EXPECT_EQ(scene(), "3-1");
}

TEST_F(Story, WideScreensWidenTheQuestionGroundAndTheFirstFilmsPictures)
{
    const struct {
        int width, height;
        float widen;
    } rows[] = {{1280, 720, 1}, {960, 720, 1}, {1600, 720, 1.25f}, {2400, 1080, 1600.0f / 1280}};
    // The factor is the width at a height of 720 divided by 1280, and not less than 1. So 2400 x
    // 1080 counts as 1600 x 720 and gives 1.25, while 960 x 720 is narrower than 16:9 and keeps 1.
    for (const auto& r : rows) {
        SCOPED_TRACE(r.width);
        open("movie_1-1 Choise", r.width, r.height);
        EXPECT_FLOAT_EQ(t.engine().find("choiseBg")->transform().localScale().x, r.widen);
        open("movie_1-1", r.width, r.height);
        EXPECT_FLOAT_EQ(t.engine().find("story1-1-1")->transform().localScale().x, r.widen);
        EXPECT_FLOAT_EQ(t.engine().find("story1-4-1")->transform().localScale().x, r.widen);
        open("movie_2-1", r.width, r.height);
        EXPECT_FLOAT_EQ(t.engine().find("story1-4-1")->transform().localScale().x, r.widen);
    }
    // A window made wider while the question waits or a film plays.
    const struct {
        const char* scene;
        const char* picture;
    } resized[] = {{"movie_1-1 Choise", "choiseBg"}, {"movie_1-1", "story1-1-1"}, {"movie_1-1", "story1-4-1"},
                   {"movie_2-1", "story1-4-1"}};
    for (const auto& r : resized) {
        SCOPED_TRACE(std::string(r.scene) + " " + r.picture);
        open(r.scene, 1280, 720);
        // Here the size changes after the load, so the picture must go from 1 to 1.25 within the
        // one frame that follows.
        t.engine().screen() = {1600, 720};
        Etc::ScreenResized();
        t.frames(1);
        EXPECT_FLOAT_EQ(t.engine().find(r.picture)->transform().localScale().x, 1.25f);
    }
}

TEST_F(Story, LaterFilmsShowTheAnswerGiven)
{
    const struct {
        const char* scene;
        const char* holder;
        std::int32_t CSaveGame::SaveData::*answer;
        int value;
        const char* clip;
    } rows[] = {
        {"movie_2-1", "story2", &CSaveGame::SaveData::iStoryChapter1Number, 0, "story2purple"},
        {"movie_2-1", "story2", &CSaveGame::SaveData::iStoryChapter1Number, 1, "story2gray"},
        {"movie_2-1", "story2", &CSaveGame::SaveData::iStoryChapter1Number, 2, "story2blue"},
        {"movie_2-1", "story2", &CSaveGame::SaveData::iStoryChapter1Number, -1, "story2blue"},
        {"movie_3-1", "story3", &CSaveGame::SaveData::iStoryChapter3Number, 0, "story3rope"},
        {"movie_3-1", "story3", &CSaveGame::SaveData::iStoryChapter3Number, 1, "story3flower"},
        {"movie_3-1", "story3", &CSaveGame::SaveData::iStoryChapter3Number, 2, "story3mirror"},
        {"movie_3-1", "story3", &CSaveGame::SaveData::iStoryChapter3Number, -1, "story3mirror"},
    };
    // Besides the three answers, -1 is tried for a question left unanswered: it shows the same
    // clip as answer 2.
    for (const auto& r : rows) {
        SCOPED_TRACE(testing::Message() << r.scene << " " << r.value);
        record() = {};
        record().*r.answer = r.value;
        open(r.scene);
        t.frames(2);
        EXPECT_TRUE(t.engine().find(r.holder)->getComponent<Animation>()->isPlaying(r.clip));
    }
    // The chosen colour reaches the balloon, and through it the television's noise.
    record().iStoryChapter1Number = 0;
    open("movie_2-1");
    t.frames(2);
    Color balloon = t.engine().find("story1-4-2")->getComponent<SpriteRenderer>()->color;
    EXPECT_FLOAT_EQ(balloon.r, 0.62f);
    EXPECT_FLOAT_EQ(balloon.b, 0.78f);
    // One more frame is allowed for the colour to pass from the balloon to the noise material.
    t.frames(1);
    Color noise = MaterialLibrary::global().get("tv-noise").getColor("_Color");
    EXPECT_FLOAT_EQ(noise.r, 0.62f);
    EXPECT_FLOAT_EQ(noise.b, 0.78f);
}

TEST_F(Story, WithoutAKeeperTheFilmsTakeTheirFirstClip)
{
    // Having no keeper is not the same as having no answer: the films then take clip 0, whereas a
    // record with -1 gives the last one.
    MultiPlayMenuManager::Instance = nullptr;
    open("movie_2-1");
    t.frames(2);
    EXPECT_TRUE(t.engine().find("story2")->getComponent<Animation>()->isPlaying("story2purple"));
    open("movie_3-1");
    t.frames(2);
    EXPECT_TRUE(t.engine().find("story3")->getComponent<Animation>()->isPlaying("story3rope"));
    // An answer still leads on, unrecorded.
    open("movie_1-1 Choise");
    waitForCoverGone();
    press("Gray");
    runUntilLoad();
    EXPECT_EQ(scene(), "1-1");
    // Instance was changed directly, not through the guard, so the test puts it back itself.
    MultiPlayMenuManager::Instance = &keeper;
}

TEST_F(Story, TheNoiseFollowsTheScreensGlowAndMovesEveryFrame)
{
    open("movie_1-1");
    Material& tv = MaterialLibrary::global().get("tv-noise");
    SpriteRenderer* glow = t.engine().find("story1-4-1")->getComponent<SpriteRenderer>();
    // Starting outside the range 0 to 1 makes the first frame count as a move.
    float lastX = -1;
    int moved = 0;
    for (int i = 0; i < 300; ++i) {
        // The tick reads what the last animation pass left.
        float alpha = glow->color.a;
        t.frames(1);
        EXPECT_FLOAT_EQ(tv.getFloat("_Alpha"), alpha);
        float x = tv.getFloat("_DirX");
        ASSERT_GE(x, 0);
        ASSERT_LE(x, 1);
        moved += x != lastX;
        lastX = x;
    }
    // At least 291 of the 300 frames must bring a new value, which leaves room for nine that
    // repeat the one before.
    EXPECT_GT(moved, 290);
    EXPECT_GT(glow->color.a, 0.2f); // the glow did come up in the first six seconds
    // The material library is global, so a tint such as the one movie_2-1 puts on the noise must
    // not show in this film.
    Color white = tv.getColor("_Color");
    EXPECT_EQ(white.r, 1);
    EXPECT_EQ(white.a, 1);
}

TEST_F(Story, TheVolumeSettingScalesTheScenesSounds)
{
    const struct {
        bool keeper;
        std::int32_t volume;
        float music; // the scene's music is authored at 0.45
    } rows[] = {{true, 100, 0.45f}, {true, 50, 0.225f}, {true, 0, 0}, {false, 50, 0.45f}};
    for (const auto& r : rows) {
        SCOPED_TRACE(testing::Message() << r.keeper << " " << r.volume);
        record().iVolume = r.volume;
        // Both the record and the keeper are set before open(), because the volume is read right
        // after the load with no frame between. At 50 the music is 0.45 * 50 / 100 = 0.225;
        // without a keeper the record's 50 has no effect.
        MultiPlayMenuManager::Instance = r.keeper ? &keeper : nullptr;
        open("movie_1-1");
        EXPECT_FLOAT_EQ(t.engine().find("Music")->getComponent<AudioSource>()->volume(), r.music);
    }
    // The last row left no keeper, and the sound switch set next is in the keeper's record.
    MultiPlayMenuManager::Instance = &keeper;
    // Music off: the film is silent, the answers' sounder is not.
    record().bEnableSound = false;
    open("movie_2-1 Choise");
    EXPECT_TRUE(t.engine().find("Music")->getComponent<AudioSource>()->mute());
    EXPECT_FALSE(t.engine().find("Story")->getComponent<AudioSource>()->mute());
}

TEST_F(Story, TheBackKeyAfterAnAnswerLeavesTheStoryGoingOn)
{
    // Back during the fade after an answer once went to the title: the last question's ending
    // was lost, and the title then started the finished story over.
    const struct {
        const char* scene;
        const char* press;
        const char* next;
    } rows[] = {
        {"movie_1-1 Choise", "Gray", "1-1"},
        {"movie_2-1 Choise", "Piano", "2-1"},
        {"movie_3-1 Choise", "Flower", "movie_3-1"},
        {"movie_ending Choise", "Pill", "movie_ending2"},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.scene);
        record() = {};
        open(r.scene);
        waitForCoverGone();
        press(r.press);
        // Fifteen frames are 0.24 s of game time, so the key arrives in the middle of even the
        // shortest closing fade, 1.43 s.
        t.frames(15);
        t.engine().input().keyEvent(Key::Escape, true);
        t.frames(1);
        t.engine().input().keyEvent(Key::Escape, false);
        runUntilLoad();
        EXPECT_EQ(scene(), r.next);
    }
    // The record is cleared at the start of each row, so this reads the last one: Pill with the
    // other answers unset gives ending 2.
    EXPECT_TRUE(record().bEnding2);

    // Before an answer the back key still leaves for the title.
    open("movie_ending Choise");
    waitForCoverGone();
    t.engine().input().keyEvent(Key::Escape, true);
    // Five frames are 0.08 s, too short for a closing fade at 0.7 per second, so the back key has
    // to leave without one.
    runUntilLoad(5);
    EXPECT_EQ(scene(), "Main");
}

TEST_F(Story, TheKeyboardChoosesAndPressesAnAnswer)
{
    open("movie_2-1 Choise");
    waitForCoverGone();
    Input& in = t.engine().input();
    in.keyEvent(Key::Right, true);
    t.frames(1);
    // The release and the second press both come before the next frame; without the release the
    // key would simply still be held. The choice counts from 0, so two presses end on 1, which is
    // Mute.
    in.keyEvent(Key::Right, false);
    in.keyEvent(Key::Right, true);
    t.frames(1);
    in.keyEvent(Key::Right, false);
    EXPECT_EQ(movie->keyboardChoice(), 1);
    in.keyEvent(Key::Return, true);
    t.frames(1);
    in.keyEvent(Key::Return, false);
    EXPECT_EQ(record().iStoryChapter2Number, 1);
    runUntilLoad();
    EXPECT_EQ(scene(), "2-1");
}

} // namespace
} // namespace gloam::test
