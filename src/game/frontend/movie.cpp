/*
 * Runs the story films and their questions, from the opening fade to the loading of the next
 * scene. awake() finds the scene's objects by name and turns the scene's own name into iSceneIdx.
 * update() first fades the cover out, while SceneStart is set. A handler then calls beginChange(),
 * which raises one load flag and brings the cover back, and once the cover is opaque
 * loadWhenCovered() chooses the next scene from iSceneIdx and that flag. Answers are written to
 * the save data held by the keeper, where the later films and the choice of ending read them.
 */
#include "game/frontend/movie.h"

#include "game/helpers.h"
#include "game/progress/progress_keeper.h"
#include "platform/anim/animation.h"
#include "platform/audio/audio_clip.h"
#include "platform/audio/audio_source.h"
#include "platform/core/engine.h"
#include "platform/data/schema.h"
#include "platform/render/sprite_renderer.h"
#include "platform/ui/ui_button.h"

#include <algorithm>
#include <array>

namespace gloam {

namespace {

// May be null, so each use tests it before touching the save data.
MultiPlayMenuManager* keeper() { return MultiPlayMenuManager::Instance; }

struct StoryScene {
    std::string_view name;
    std::int32_t index;
};

// The index selects the case in loadWhenCovered(). The three endings share 7 because they all lead
// back to "Main". A name that is not listed gets 0 from sceneIndexOf(), the same as the first
// question.
constexpr std::array<StoryScene, 10> kStoryScenes{{
    {"movie_1-1 Choise", 0},
    {"movie_1-1", 1},
    {"movie_2-1", 2},
    {"movie_2-1 Choise", 3},
    {"movie_3-1 Choise", 4},
    {"movie_3-1", 5},
    {"movie_ending Choise", 6},
    {"movie_ending1", 7},
    {"movie_ending2", 7},
    {"movie_ending3", 7},
}};

// Opacity gained or lost per second of deltaTime(); at 0.7 a full fade takes about 1.43 of those
// seconds.
constexpr float kFadeSpeed = 0.7f;

// Which clip of a film shows an answer: the clip of 0, of 1, and of anything else.
void playAnswerClip(GameObject* film, int answer, const char* clip0, const char* clip1, const char* other)
{
    Animation* animation = film ? film->getComponent<Animation>() : nullptr;
    if (!animation)
        return;
    animation->play(answer == 0 ? clip0 : answer == 1 ? clip1 : other);
}

// A parent comes before its children and siblings keep their order. keyboard() steps through the
// answers in this same order, so rearranging the objects rearranges the key steps.
void collectButtons(GameObject& object, std::vector<UIButton*>& out)
{
    if (UIButton* b = object.getComponent<UIButton>())
        out.push_back(b);
    for (GameObject* child : object.children())
        collectButtons(*child, out);
}

} // namespace

std::int32_t CMovie::sceneIndexOf(std::string_view sceneName)
{
    for (const StoryScene& s : kStoryScenes)
        if (s.name == sceneName)
            return s.index;
    return 0;
}

// The dog is 2 and the flower 1, and with both the other two answers do not matter. Gray, mute,
// mirror and pill (1, 1, 2, 0) give "movie_ending1"; change only the last to candy (1) and the
// result is "movie_ending2", which takes every remaining combination.
std::string_view CMovie::endingFor(int chapter1, int chapter2, int chapter3, int chapter4)
{
    // The dog and the flower win over everything; the quiet road needs all four answers.
    if (chapter2 == 2 && chapter3 == 1)
        return "movie_ending3";
    if (chapter1 == 1 && chapter2 == 1 && chapter3 == 2 && chapter4 == 0)
        return "movie_ending1";
    return "movie_ending2";
}

void CMovie::awake()
{
    Engine& e = engine();
    e.time().setTargetFrameRate(50);
    // The game runs at 0.8 however a film is reached: opened directly it kept the 1.0 of start-up
    // and played a quarter faster than after the title or a stage.
    e.time().setTimeScale(0.8f);
    SceneChangeBackGround = e.find("SceneChangeBackGround");
    coverSprite_ = SceneChangeBackGround ? SceneChangeBackGround->getComponent<SpriteRenderer>() : nullptr;
    e.activeScene().findComponents(audios_);
    // Called before widen(), which reads the screen width and the size version from Etc.
    Etc::CalculateSize();
    choiseBG = e.find("choiseBg");
    // The scale as authored is kept as the base, so that repeated calls of widen() do not multiply
    // on top of each other.
    if (choiseBG)
        choiseScaleX_ = choiseBG->transform().localScale().x;
    widen();
    // iVolume is a percentage. Multiplying keeps the balance between the sources: at 50, a source
    // set to 0.8 ends at 0.4. Without a keeper the volumes stay as they are.
    float volume = keeper() ? static_cast<float>(keeper()->mProgress.data.iVolume) * 0.01f : 1.0f;
    for (AudioSource* source : audios_)
        source->setVolume(source->volume() * volume);
    // Must be set before the muting loop below, which spares this one source.
    sounder = gameObject().getComponent<AudioSource>();
    // Music off in the settings silences the films' music as it does a stage's; the answers
    // still sound.
    if (keeper() && !keeper()->mProgress.data.bEnableSound)
        for (AudioSource* source : audios_)
            if (source != sounder)
                source->setMute(true);

    const std::string& name = e.activeScene().name();
    iSceneIdx = sceneIndexOf(name);
    // Without a keeper the two films below show their clip for answer 0.
    const CSaveGame::SaveData* data = keeper() ? &keeper()->mProgress.data : nullptr;
    if (name == "movie_2-1") {
        Choise_2_1 = e.find("story2");
        playAnswerClip(Choise_2_1, data ? data->iStoryChapter1Number : 0, "story2purple", "story2gray", "story2blue");
    } else if (name == "movie_3-1") {
        Choise_3_1 = e.find("story3");
        playAnswerClip(Choise_3_1, data ? data->iStoryChapter3Number : 0, "story3rope", "story3flower", "story3mirror");
    } else if (iSceneIdx == 7 && keeper()) {
        keeper()->UnlockAchievement();
    }
    // Scenes without an "Answers" object leave answers_ empty, and update() then skips keyboard()
    // altogether, its back key included.
    if (GameObject* answers = e.find("Answers"))
        collectButtons(*answers, answers_);
}

// The ground is only ever stretched, never shrunk below its authored width: a width of 1600 gives
// a factor of 1.25, and 1280 or less gives 1. The version is noted even when there is no ground,
// so that update() does not call this again every frame.
void CMovie::widen()
{
    screenSizeVersion_ = Etc::iScreenSizeVersion;
    if (!choiseBG)
        return;
    Vec3 s = choiseBG->transform().localScale();
    choiseBG->transform().setLocalScale({choiseScaleX_ * std::max(Etc::fScreenWidth / 1280.0f, 1.0f), s.y, s.z});
}

void CMovie::start()
{
    // Makes processSceneChange() fade the cover out; with SceneStart false it would close the
    // cover and look for a scene to load.
    SceneStart = true;
    bLoad_1_1Choise = bLoad_2_1Movie = bLoad_3_1Movie = bLoad_EndingMovie = false;
    bLoad_Main = bLoad_1_1 = bLoad_2_1 = bLoad_3_1 = false;
}

void CMovie::update()
{
    // A window made wider keeps the question's ground across the screen.
    if (screenSizeVersion_ != Etc::iScreenSizeVersion)
        widen();
    processSceneChange();
    if (!answers_.empty())
        keyboard();
}

// Index 3 is the question whose answers are piano, mute and dog. The handler stores the answer in
// the same call that starts the fade, so the new value is already read here. A full close takes
// about 3.3 seconds at 0.3 and 2 seconds at 0.5.
float CMovie::closingSpeed() const
{
    if (iSceneIdx == 3 && keeper()) {
        switch (keeper()->mProgress.data.iStoryChapter2Number) {
        case 0: return 0.3f; // the piano's phrase is let ring
        case 2: return 0.5f;
        default: return kFadeSpeed;
        }
    }
    return kFadeSpeed;
}

void CMovie::processSceneChange()
{
    // An inactive cover means that no fade is under way.
    if (!SceneChangeBackGround || !coverSprite_ || !SceneChangeBackGround->activeSelf())
        return;
    float dt = engine().time().deltaTime();
    Color color = coverSprite_->color;
    if (SceneStart) {
        color.a -= kFadeSpeed * dt;
        if (color.a < 0) {
            color.a = 0;
            // Switching the cover off is what lets beginChange() accept an answer; until then the
            // handlers are refused, unless they ask to be let through.
            SceneChangeBackGround->setActive(false);
        }
        coverSprite_->color = color;
        return;
    }
    color.a += closingSpeed() * dt;
    coverSprite_->color = color;
    if (color.a > 1) {
        // Held at 1, the colour passes 1 again on the next frame, so loadWhenCovered() can run
        // more than once before the scene goes.
        coverSprite_->color.a = 1;
        loadWhenCovered();
    }
}

void CMovie::loadWhenCovered()
{
    Engine& e = engine();
    // Lowers the flag before loading, so that further frames under the opaque cover do not ask for
    // the scene again.
    auto act = [&e](bool& flag, std::string_view scene) {
        if (!flag)
            return;
        flag = false;
        e.loadScene(scene);
    };
    // The index and the flag must agree: a flag that the current scene's case does not test loads
    // nothing.
    switch (iSceneIdx) {
    case 0: act(bLoad_1_1, "1-1"); break;
    case 1: act(bLoad_1_1Choise, "movie_1-1 Choise"); break;
    case 2: act(bLoad_2_1Movie, "movie_2-1 Choise"); break;
    case 3: act(bLoad_2_1, "2-1"); break;
    case 4: act(bLoad_3_1Movie, "movie_3-1"); break;
    case 5: act(bLoad_3_1, "3-1"); break;
    case 6:
        if (bLoad_EndingMovie) {
            bLoad_EndingMovie = false;
            // Stays the choice when there is no keeper, and so no answers to judge by.
            std::string_view ending = "movie_ending2";
            if (MultiPlayMenuManager* k = keeper()) {
                CSaveGame::SaveData& d = k->mProgress.data;
                ending = endingFor(d.iStoryChapter1Number, d.iStoryChapter2Number, d.iStoryChapter3Number, d.iStoryChapter4Number);
                // Saved by the ending film when it has been watched to its end.
                (ending == "movie_ending1" ? d.bEnding1 : ending == "movie_ending3" ? d.bEnding3 : d.bEnding2) = true;
            }
            e.loadScene(ending);
        }
        break;
    case 7: act(bLoad_Main, "Main"); break;
    default: break;
    }
}

// Returns false while the cover is active, and the answer handlers then record nothing. That
// refuses clicks during the opening fade and also a second click after the first, which has
// already brought the cover back. With evenWhileCovered the opening fade may be cut short: the
// cover closes again from whatever opacity it had reached.
bool CMovie::beginChange(bool& loadFlag, bool evenWhileCovered)
{
    if (!evenWhileCovered && SceneChangeBackGround && SceneChangeBackGround->activeSelf())
        return false;
    SceneStart = false;
    loadFlag = true;
    if (SceneChangeBackGround)
        SceneChangeBackGround->setActive(true);
    return true;
}

// The member pointers name the save fields to write, and a null one is passed over. A negative
// sound plays nothing, as does an index past the end of sounds or an empty entry. The fields are
// written before the keeper's calls, so that both work on the new answer.
void CMovie::answer(std::int32_t CSaveGame::SaveData::*storyField, std::int32_t value, bool CSaveGame::SaveData::*endingFlag, int sound)
{
    MultiPlayMenuManager* k = keeper();
    // Without a keeper (a story scene opened on its own) the story goes on unrecorded.
    if (k && storyField)
        k->mProgress.data.*storyField = value;
    if (k && endingFlag)
        k->mProgress.data.*endingFlag = true;
    if (sound >= 0 && sounder && static_cast<std::size_t>(sound) < sounds.size() && sounds[static_cast<std::size_t>(sound)])
        sounder->playOneShot(sounds[static_cast<std::size_t>(sound)]);
    if (k) {
        k->UnlockAchievement();
        k->SaveProgress();
    }
}

void CMovie::keyboard()
{
    Input& in = engine().input();
    int n = static_cast<int>(answers_.size());
    int step = in.menuStepDown();
    // SceneStart stays true until beginChange() clears it, so here it tells whether an answer has
    // been given.
    if (in.backKeyDown()) {
        // Once an answer is given the story goes on: leaving now would lose the ending, and the
        // title would then start a finished story over.
        if (SceneStart)
            engine().loadScene("Main");
        return;
    }
    if (step != 0) {
        // A negative keyChoice_ means that nothing is marked yet: the first step forward marks the
        // first answer, a step back the last. After that the ends do not wrap; with three answers,
        // a step forward from 2 stays at 2.
        keyChoice_ = keyChoice_ < 0 ? (step > 0 ? 0 : n - 1) : std::clamp(keyChoice_ + step, 0, n - 1);
        for (int i = 0; i < n; ++i) {
            Transform& t = answers_[static_cast<std::size_t>(i)]->gameObject().transform();
            // Each answer's scale is set again, so the one marked before returns to its normal
            // size.
            float s = i == keyChoice_ ? 1.12f : 1.0f;
            t.setLocalScale({s, s, 1});
        }
    }
    if (keyChoice_ >= 0 && (in.menuConfirmDown() || in.keyDown(Key::Space)))
        answers_[static_cast<std::size_t>(keyChoice_)]->click();
}

using Data = CSaveGame::SaveData;

void CMovie::startColorChoiseScene() { beginChange(bLoad_1_1Choise); }
void CMovie::startSoundChoiseScene() { beginChange(bLoad_2_1Movie); }
// Passes true so that the change is accepted even if the opening fade is not over.
void CMovie::onStartLoad3_1() { beginChange(bLoad_3_1, true); }

// The answer is recorded only if beginChange() accepted the click, so the first answer stands. The
// numbers 0, 1 and 2 for purple, gray and blue are the ones that awake() matches to a clip and
// endingFor() tests.
void CMovie::onClickPurpleButton()
{
    if (beginChange(bLoad_1_1))
        answer(&Data::iStoryChapter1Number, 0);
}
void CMovie::onClickGrayButton()
{
    if (beginChange(bLoad_1_1))
        answer(&Data::iStoryChapter1Number, 1);
}
void CMovie::onClickBlueButton()
{
    if (beginChange(bLoad_1_1))
        answer(&Data::iStoryChapter1Number, 2);
}
void CMovie::onClickPianoButton()
{
    // Plays sounds[1] while the cover closes at the slowest of the speeds in closingSpeed().
    if (beginChange(bLoad_2_1))
        answer(&Data::iStoryChapter2Number, 0, nullptr, 1);
}
void CMovie::onClickMuteButton()
{
    if (beginChange(bLoad_2_1))
        answer(&Data::iStoryChapter2Number, 1);
}
void CMovie::onDogButton()
{
    if (beginChange(bLoad_2_1))
        answer(&Data::iStoryChapter2Number, 2, nullptr, 0);
}
void CMovie::onClickRopeButton()
{
    if (beginChange(bLoad_3_1Movie))
        answer(&Data::iStoryChapter3Number, 0);
}
void CMovie::onClickFlowerButton()
{
    if (beginChange(bLoad_3_1Movie))
        answer(&Data::iStoryChapter3Number, 1);
}
void CMovie::onClickMirrorButton()
{
    if (beginChange(bLoad_3_1Movie))
        answer(&Data::iStoryChapter3Number, 2);
}
void CMovie::onClickPillButton()
{
    // The fourth answer must be stored before the cover is opaque, because loadWhenCovered() reads
    // all four to choose the ending.
    if (beginChange(bLoad_EndingMovie))
        answer(&Data::iStoryChapter4Number, 0);
}
void CMovie::onClickCandyButton()
{
    if (beginChange(bLoad_EndingMovie))
        answer(&Data::iStoryChapter4Number, 1);
}
void CMovie::onClickbottleButton()
{
    if (beginChange(bLoad_EndingMovie))
        answer(&Data::iStoryChapter4Number, 2);
}
void CMovie::onFinishEnding1()
{
    // With no story field, only the ending's flag is set, and answer() then saves it along with
    // the rest of the progress.
    if (beginChange(bLoad_Main))
        answer(nullptr, 0, &Data::bEnding1);
}
void CMovie::onFinishEnding2()
{
    if (beginChange(bLoad_Main))
        answer(nullptr, 0, &Data::bEnding2);
}
void CMovie::onFinishEnding3()
{
    if (beginChange(bLoad_Main))
        answer(nullptr, 0, &Data::bEnding3);
}

void registerCMovie(ComponentRegistry& registry)
{
    // Only sounds is registered as a field; the scene's objects are looked up by name in awake(),
    // so renaming them in a scene breaks that link.
    registry.add(Schema<CMovie>("CMovie")
                     .field("sounds", &CMovie::sounds)
                     .op<&CMovie::startColorChoiseScene>("startColorChoiseScene")
                     .op<&CMovie::onClickPurpleButton>("onClickPurpleButton")
                     .op<&CMovie::onClickGrayButton>("onClickGrayButton")
                     .op<&CMovie::onClickBlueButton>("onClickBlueButton")
                     .op<&CMovie::startSoundChoiseScene>("startSoundChoiseScene")
                     .op<&CMovie::onClickPianoButton>("onClickPianoButton")
                     .op<&CMovie::onClickMuteButton>("onClickMuteButton")
                     .op<&CMovie::onDogButton>("onDogButton")
                     .op<&CMovie::onClickRopeButton>("onClickRopeButton")
                     .op<&CMovie::onClickFlowerButton>("onClickFlowerButton")
                     .op<&CMovie::onClickMirrorButton>("onClickMirrorButton")
                     .op<&CMovie::onStartLoad3_1>("onStartLoad3_1")
                     .op<&CMovie::onClickPillButton>("onClickPillButton")
                     .op<&CMovie::onClickCandyButton>("onClickCandyButton")
                     .op<&CMovie::onClickbottleButton>("onClickbottleButton")
                     .op<&CMovie::onFinishEnding1>("onFinishEnding1")
                     .op<&CMovie::onFinishEnding2>("onFinishEnding2")
                     .op<&CMovie::onFinishEnding3>("onFinishEnding3"));
}

} // namespace gloam
