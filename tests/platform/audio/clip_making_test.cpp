// Clips are made when their sound is first needed: never for music under the silent output,
// once however many threads ask, and ahead of time on the worker while the device is open.
#include "audio_test_engine.h"

#include "platform/audio/recipes.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

namespace gloam::test {
namespace {

std::atomic<int> loopsMade{0};
std::atomic<int> shotsMade{0};

synth::Pcm makeLoop()
{
    ++loopsMade;
    return {2, std::vector<float>(2 * 44100, 0.1f)}; // one second, stereo
}

synth::Pcm makeShot()
{
    ++shotsMade;
    std::this_thread::sleep_for(std::chrono::milliseconds(20)); // long enough for askers to pile up
    return {1, std::vector<float>(4410, 0.2f)}; // a tenth of a second
}

TEST(AudioClipMaking, SilentOutputNeverMakesALoopAndMakesAOneShotWhenItSounds)
{
    AudioClip music("test-music", true, makeLoop);
    AudioClip shot("test-shot", false, makeShot);
    loopsMade = 0;
    shotsMade = 0;
    AudioEngine e;
    AudioSource& s = e.loadSpeaker(R"("loop": true, "playOnAwake": false)");
    s.setClip(&music);
    s.play();
    e.frames(100);
    EXPECT_TRUE(s.isPlaying());
    EXPECT_EQ(loopsMade, 0);
    EXPECT_FALSE(music.made());

    s.playOneShot(&shot);
    e.frames(3);
    EXPECT_EQ(shotsMade, 1) << "the silent clock needs the one-shot's length";
    e.frames(5);
    EXPECT_EQ(e.audio().activeVoices(), 1) << "the one-shot ended on time, the music plays on";
    s.playOneShot(&shot);
    e.frames(8);
    EXPECT_EQ(shotsMade, 1) << "made once for the process";
}

TEST(AudioClipMaking, ManyAskersAtOnceGetOneSynthesis)
{
    AudioClip shot("test-shot", false, makeShot);
    shotsMade = 0;
    std::vector<std::thread> askers;
    std::atomic<std::size_t> frames{0};
    for (int i = 0; i < 4; ++i)
        askers.emplace_back([&] { frames += shot.frames(); });
    for (std::thread& t : askers)
        t.join();
    EXPECT_EQ(shotsMade, 1);
    EXPECT_EQ(frames.load(), 4u * 4410u);
    EXPECT_TRUE(shot.made());
    EXPECT_DOUBLE_EQ(shot.length(), 0.1);
}

TEST(AudioClipMaking, WithTheDeviceOpenNamedClipsAreMadeOnTheWorker)
{
    AudioLibrary& library = AudioLibrary::shared();
    library.setMakeAhead(true);
    AudioClip* theme = library.get("title-theme");
    AudioClip* step = library.get("footstep-wood");
    library.waitForWorker();
    library.setMakeAhead(false);
    ASSERT_TRUE(theme && step);
    EXPECT_TRUE(theme->made());
    EXPECT_TRUE(step->made());
    EXPECT_GT(theme->length(), 1.0);
}

TEST(AudioClipMaking, AScenesEffectsAreMadeAsItLoadsAndItsMusicIsNot)
{
    AudioEngine e;
    e.load(R"({"objects": [{"name": "Probe", "components": [
        {"type": "SoundProbe", "sounds": ["presser", "elevator-door-close", "elevator-motor"], "single": "stage-music-3"}]}]})");
    e.audio().sceneLoaded(e.scene()); // as the engine tells it once a scene has loaded
    const SoundProbe* probe = e.scene().find("Probe")->getComponent<SoundProbe>();
    ASSERT_EQ(probe->sounds.size(), 3u);
    EXPECT_TRUE(probe->sounds[0]->made()) << "made before the first frame";
    EXPECT_TRUE(probe->sounds[1]->made());
    EXPECT_TRUE(probe->sounds[2]->made()) << "a machine's loop played once through needs its length";
    EXPECT_FALSE(probe->single->made()) << "music is never made without sound";
}

} // namespace
} // namespace gloam::test
