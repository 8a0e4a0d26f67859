/*
 * Plays clips through AudioSource components in a headless engine and checks what is heard, how
 * loud and for how long. Time passes when a test calls frames(), at 0.02 s a frame, so lengths
 * turn into frame counts without any waiting. isPlaying() gives the source's view, while
 * activeVoices(), voice() and levelsOf() give the sound system's, and many tests compare the two.
 * The last test uses a plain TestEngine to show what a source does with no sound system behind it.
 */
#include "audio_test_engine.h"

#include "platform/core/log.h"

#include <gtest/gtest.h>

#include <cmath>

namespace gloam::test {
namespace {

// The name must be one the library has, since the pointer is dereferenced here.
AudioClip& clip(const char* name) { return *AudioLibrary::shared().get(name); }

/// Frames of 0.02 s that fit in the clip before its end, with a frame to spare.
int framesWithin(const AudioClip& c) { return static_cast<int>(std::floor(c.length() / 0.02)) - 1; }

TEST(AudioSource, AOneShotSoundsForItsClipsLengthThenEnds)
{
    AudioEngine e;
    AudioSource& s = e.loadSpeaker("");
    AudioClip& step = clip("footstep-land");
    s.playOneShot(&step);
    EXPECT_TRUE(s.isPlaying());
    e.frames(framesWithin(step));
    EXPECT_TRUE(s.isPlaying());
    // For a clip of 0.25 s, framesWithin gives 12 - 1 = 11, so the check above falls at 0.22 s and
    // the next one after 14 frames, at 0.28 s.
    e.frames(3);
    EXPECT_FALSE(s.isPlaying());
    EXPECT_EQ(e.audio().activeVoices(), 0);
}

TEST(AudioSource, AClipPlaysOnceUnlessItLoops)
{
    AudioEngine e;
    AudioSource& once = e.loadSpeaker(R"("clip": "key-pickup", "playOnAwake": false)");
    once.play();
    e.frames(framesWithin(clip("key-pickup")));
    EXPECT_TRUE(once.isPlaying());
    e.frames(3);
    EXPECT_FALSE(once.isPlaying());

    AudioEngine e2;
    AudioSource& looping = e2.loadSpeaker(R"("clip": "elevator-motor", "loop": true, "playOnAwake": false)");
    looping.play();
    e2.frames(500); // ten seconds, five passes of the motor
    EXPECT_TRUE(looping.isPlaying());
    looping.stop();
    EXPECT_FALSE(looping.isPlaying());
    EXPECT_EQ(e2.audio().activeVoices(), 0);
}

TEST(AudioSource, PlayOnAwakeStartsTheClipWhenTheSourceComesUp)
{
    AudioEngine e;
    e.load(R"({"objects": [
        {"name": "Music", "components": [{"type": "AudioSource", "clip": "stage-music-1", "loop": true}]},
        {"name": "Held", "components": [{"type": "AudioSource", "clip": "door-open", "playOnAwake": false}]},
        {"name": "Later", "active": false, "components": [{"type": "AudioSource", "clip": "door-close"}]}]})");
    EXPECT_TRUE(e.scene().find("Music")->getComponent<AudioSource>()->isPlaying());
    EXPECT_FALSE(e.scene().find("Held")->getComponent<AudioSource>()->isPlaying());
    // Reached by index, so this depends on Later staying third in the JSON.
    GameObject* later = e.scene().objects()[2].get();
    EXPECT_FALSE(later->getComponent<AudioSource>()->isPlaying());
    // playOnAwake is left out of Later's JSON and defaults to true, so activating the object is
    // enough to start its clip.
    later->setActive(true);
    EXPECT_TRUE(later->getComponent<AudioSource>()->isPlaying());
}

// The game pauses at time scale 0 with its music still going: sounds keep real time.
TEST(AudioSource, SoundsMoveOnByRealTimeWhenTheGameIsFrozen)
{
    AudioEngine e;
    AudioSource& s = e.loadSpeaker(R"("clip": "door-close")");
    e.engine().time().setTimeScale(0);
    // The clip started on load. If its clock used scaled time it would stand still here and the
    // source would still be playing.
    e.frames(framesWithin(clip("door-close")) + 3);
    EXPECT_FALSE(s.isPlaying());
}

TEST(AudioSource, VolumeAndMuteReachEverySoundAlreadyPlaying)
{
    AudioEngine e;
    AudioSource& s = e.loadSpeaker(R"("clip": "boat-engine", "loop": true, "volume": 0.5)");
    s.playOneShot(&clip("presser"), 0.5f);
    // A one-shot's level is the source's volume times its own scale, 0.5 * 0.5 = 0.25. The factors
    // of one half keep float results exact, which is why whole vectors can be compared with ==.
    EXPECT_EQ(e.levelsOf(s), (std::vector<float>{0.5f, 0.25f}));

    s.setVolume(0.8f);
    EXPECT_EQ(e.levelsOf(s), (std::vector<float>{0.8f, 0.4f}));
    s.setMute(true);
    EXPECT_EQ(e.levelsOf(s), (std::vector<float>{0.0f, 0.0f}));
    EXPECT_TRUE(s.isPlaying()) << "a muted source still plays, unheard";
    // Both levels return to their old values, so muting must leave the stored volume and the
    // one-shot's scale alone.
    s.setMute(false);
    EXPECT_EQ(e.levelsOf(s), (std::vector<float>{0.8f, 0.4f}));
    e.audio().setMasterVolume(0.5f);
    // The master volume multiplies on top: 0.8 * 0.5 = 0.4 for the clip and 0.4 * 0.5 = 0.2 for
    // the one-shot.
    EXPECT_EQ(e.levelsOf(s), (std::vector<float>{0.4f, 0.2f}));

    // A one-shot started while muted stays silent until unmuted.
    s.setMute(true);
    s.playOneShot(&clip("gearstick-on"));
    EXPECT_EQ(e.levelsOf(s), (std::vector<float>{0.0f, 0.0f, 0.0f}));
}

TEST(AudioSource, VolumeIsKeptWithinZeroAndOne)
{
    AudioEngine e;
    AudioSource& s = e.loadSpeaker("");
    // The setter clamps, whereas a scene file with a volume out of range is a load error.
    s.setVolume(1.7f);
    EXPECT_FLOAT_EQ(s.volume(), 1.0f);
    s.setVolume(-0.2f);
    EXPECT_FLOAT_EQ(s.volume(), 0.0f);
}

// The action is a plain function pointer, so the lambdas in the table cannot capture and get the
// engine and the speaker as arguments.
struct SilencingCase {
    const char* name;
    void (*silence)(AudioEngine&, GameObject& speaker);
};

void PrintTo(const SilencingCase& c, std::ostream* os) { *os << c.name; }

class Silencing : public ::testing::TestWithParam<SilencingCase> { };

TEST_P(Silencing, StopsTheClipAndItsOneShots)
{
    AudioEngine e;
    // The speaker sits under Cabin so that the InactiveParent case has a parent to switch off.
    e.load(R"({"objects": [{"name": "Cabin", "children": [{"name": "Speaker", "components": [
        {"type": "AudioSource", "clip": "elevator-motor", "loop": true}]}]}]})");
    GameObject& speaker = *e.scene().find("Speaker");
    AudioSource& s = *speaker.getComponent<AudioSource>();
    s.playOneShot(&clip("elevator-door-open"));
    ASSERT_EQ(e.audio().activeVoices(), 2);
    GetParam().silence(e, speaker);
    // Checked before a frame runs, so the silence has to be immediate. In the DestroyedObject case
    // the next frame frees the source, which is why s is not used after it.
    EXPECT_FALSE(s.isPlaying());
    EXPECT_EQ(e.audio().activeVoices(), 0);
    e.frames(1); // a destroyed object is gone after this frame
    EXPECT_EQ(e.audio().activeVoices(), 0);
}

INSTANTIATE_TEST_SUITE_P(AudioSource, Silencing,
    ::testing::Values(
        SilencingCase{"DisabledSource", [](AudioEngine&, GameObject& o) { o.getComponent<AudioSource>()->setEnabled(false); }},
        SilencingCase{"InactiveObject", [](AudioEngine&, GameObject& o) { o.setActive(false); }},
        SilencingCase{"InactiveParent", [](AudioEngine&, GameObject& o) { o.parent()->setActive(false); }},
        SilencingCase{"DestroyedObject", [](AudioEngine& e, GameObject& o) { e.scene().destroy(o); }},
        SilencingCase{"Stop", [](AudioEngine&, GameObject& o) { o.getComponent<AudioSource>()->stop(); }}),
    [](const ::testing::TestParamInfo<SilencingCase>& info) { return std::string(info.param.name); });

TEST(AudioSource, ASceneChangeSilencesTheOldScene)
{
    AudioEngine e;
    e.loadSpeaker(R"("clip": "stage-music-2", "loop": true)");
    ASSERT_EQ(e.audio().activeVoices(), 1);
    e.engine().setBuildList({"Empty"});
    e.engine().setSceneSource(nullptr);
    // No frame follows, so the scene change itself has to release the looping voice.
    ASSERT_TRUE(e.engine().loadSceneNow("Empty"));
    EXPECT_EQ(e.audio().activeVoices(), 0);
}

// The elevator stops its motor by turning looping off: the pass under way is heard to its end.
TEST(AudioSource, TurningLoopOffLetsThePassUnderWayFinish)
{
    AudioEngine e;
    AudioSource& s = e.loadSpeaker(R"("clip": "elevator-motor", "loop": true)"); // two-second loop
    e.frames(150); // three seconds: one second into the second pass
    s.setLoop(false);
    // 195 frames make 3.9 s, just inside the second pass, which ends at 4 s. The ten frames after
    // the check reach 4.1 s.
    e.frames(45);
    EXPECT_TRUE(s.isPlaying());
    e.frames(10);
    EXPECT_FALSE(s.isPlaying());

    // Turned back on before the pass ends, it goes on looping.
    s.play();
    // Looping is still off from above, so play() starts a single pass and this makes it a loop.
    s.setLoop(true);
    e.frames(20);
    s.setLoop(false);
    s.setLoop(true);
    // 220 frames since play() make 4.4 s. Had the earlier setLoop(false) still counted, the sound
    // would have ended at 2 s.
    e.frames(200);
    EXPECT_TRUE(s.isPlaying());
}

TEST(AudioSource, PlayRestartsAndANewClipStopsTheOldOneButNotTheOneShots)
{
    AudioEngine e;
    AudioSource& s = e.loadSpeaker(R"("clip": "title-theme", "loop": true)");
    s.playOneShot(&clip("answer-piano"));
    e.frames(10);
    s.play();
    // A value no voice's clock has, so the check fails if the loop finds no main voice.
    double mainElapsed = -1;
    for (int i = 0; i < AudioSystem::kVoices; ++i)
        if (e.audio().voice(i).source == &s && !e.audio().voice(i).oneShot)
            mainElapsed = e.audio().voice(i).elapsed;
    EXPECT_EQ(mainElapsed, 0.0);
    // The restart replaced the main voice and did not add one: the theme and the one-shot make
    // two.
    EXPECT_EQ(e.audio().activeVoices(), 2);

    s.setClip(&clip("stage-music-3"));
    // The new clip is not started by setClip(), so the one voice left is the one-shot.
    EXPECT_EQ(e.audio().activeVoices(), 1);
    EXPECT_TRUE(s.isPlaying()) << "the one-shot goes on";
    s.setClip(nullptr);
    s.play();
    EXPECT_EQ(e.audio().activeVoices(), 1) << "play() without a clip starts nothing";
}

TEST(AudioSource, WhenEveryChannelIsBusyTheOldestOneShotGivesWay)
{
    AudioEngine e;
    e.load(R"({"objects": [
        {"name": "Music", "components": [{"type": "AudioSource", "clip": "stage-music-4", "loop": true}]},
        {"name": "Steps", "components": [{"type": "AudioSource"}]}]})");
    AudioSource& music = *e.scene().find("Music")->getComponent<AudioSource>();
    AudioSource& steps = *e.scene().find("Steps")->getComponent<AudioSource>();
    log::Capture capture;
    // The music holds one channel, so the first kVoices - 1 one-shots fit and the last six each
    // need an older one to give way.
    for (int i = 0; i < AudioSystem::kVoices + 5; ++i)
        steps.playOneShot(&clip("landing-metal"));
    EXPECT_EQ(e.audio().activeVoices(), AudioSystem::kVoices);
    EXPECT_TRUE(music.isPlaying()) << "the music is not cut for a footstep";
    // Six sounds were displaced but one line is logged, so a burst of steps does not flood the
    // log.
    EXPECT_EQ(capture.lines().size(), 1u) << capture.joined();
    e.frames(framesWithin(clip("landing-metal")) + 3);
    EXPECT_FALSE(steps.isPlaying());
    EXPECT_EQ(e.audio().activeVoices(), 1);
}

TEST(AudioSource, PlayingADisabledSourceOrNoClipIsRefusedWithAWarning)
{
    AudioEngine e;
    AudioSource& s = e.loadSpeaker(R"("clip": "door-open", "playOnAwake": false)");
    log::Capture capture;
    s.playOneShot(nullptr);
    EXPECT_TRUE(capture.contains("AudioSource on \"/Speaker\": playOneShot() without a clip")) << capture.joined();
    s.setEnabled(false);
    s.play();
    // No message is checked for this call; its refusal shows in the voice count staying at zero.
    s.playOneShot(&clip("door-close"));
    EXPECT_FALSE(s.isPlaying());
    EXPECT_TRUE(capture.contains("AudioSource on \"/Speaker\": play() on a disabled source is ignored")) << capture.joined();
    EXPECT_EQ(e.audio().activeVoices(), 0);
}

TEST(AudioSource, WithoutAnAudioSystemASourceKeepsItsState)
{
    // TestEngine, unlike AudioEngine, adds no AudioSystem, so isPlaying() below has to come from
    // the source's own state.
    TestEngine e;
    e.load(R"({"objects": [{"name": "Boat", "components": [
        {"type": "AudioSource", "clip": "boat-engine", "loop": true, "playOnAwake": false, "volume": 0.3}]}]})");
    AudioSource& s = *e.scene().find("Boat")->getComponent<AudioSource>();
    s.play();
    s.setMute(true);
    s.playOneShot(&clip("key-pickup"));
    e.frames(100);
    EXPECT_TRUE(s.isPlaying());
    EXPECT_TRUE(s.mute());
    EXPECT_FLOAT_EQ(s.volume(), 0.3f);
    s.stop();
    EXPECT_FALSE(s.isPlaying());
}

} // namespace
} // namespace gloam::test
