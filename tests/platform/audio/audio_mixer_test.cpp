#include "audio_test_engine.h"

#include "platform/audio/recipes.h"
#include "platform/core/log.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <optional>
#include <string>
#include <thread>

namespace gloam::test {
namespace {

/// Picks SDL's audio driver for one test and puts the old choice back.
class AudioDriver {
public:
    explicit AudioDriver(const char* name)
    {
        if (const char* old = std::getenv("SDL_AUDIODRIVER"))
            previous_ = old;
        setenv("SDL_AUDIODRIVER", name, 1);
    }
    ~AudioDriver()
    {
        if (previous_)
            setenv("SDL_AUDIODRIVER", previous_->c_str(), 1);
        else
            unsetenv("SDL_AUDIODRIVER");
    }

private:
    std::optional<std::string> previous_;
};

/// The mixer's sound system made and added to the engine; error says why it is silent if it is.
AudioSystem& addMixer(TestEngine& e, std::string& error)
{
    std::unique_ptr<AudioSystem> made = AudioSystem::createMixer(e.engine(), error);
    AudioSystem& audio = *made;
    e.engine().addSystem(std::move(made));
    return audio;
}

TEST(AudioMixer, WithoutADeviceTheGameGoesOnSilently)
{
    AudioDriver driver("no-such-driver");
    TestEngine e;
    log::Capture capture;
    std::string error;
    std::unique_ptr<AudioSystem> audio = AudioSystem::createMixer(e.engine(), error);
    ASSERT_NE(audio, nullptr);
    EXPECT_TRUE(audio->silent());
    EXPECT_FALSE(error.empty());
    EXPECT_TRUE(capture.contains("no sound: " + error)) << capture.joined();

    e.engine().addSystem(std::move(audio));
    e.load(R"({"objects": [{"name": "Music", "components": [{"type": "AudioSource", "clip": "title-theme", "loop": true}]}]})");
    EXPECT_TRUE(e.scene().find("Music")->getComponent<AudioSource>()->isPlaying());
}

// SDL's dummy device mixes into nothing, which is enough to drive the real mixer channels.
TEST(AudioMixer, PlaysStopsAndSetsLevelsOnTheMixerChannels)
{
    AudioDriver driver("dummy");
    TestEngine e;
    std::string error;
    AudioSystem& audio = addMixer(e, error);
    ASSERT_FALSE(audio.silent()) << error;
    EXPECT_TRUE(error.empty());

    e.load(R"({"objects": [
        {"name": "Elevator", "components": [{"type": "AudioSource", "clip": "elevator-motor", "loop": true}]},
        {"name": "Player", "components": [{"type": "AudioSource"}]}]})");
    AudioSource& motor = *e.scene().find("Elevator")->getComponent<AudioSource>();
    AudioSource& player = *e.scene().find("Player")->getComponent<AudioSource>();
    AudioClip* step = AudioLibrary::shared().get("footstep-wood");
    const std::size_t stepFrames = step->frames();
    player.playOneShot(step, 0.5f);
    EXPECT_EQ(audio.activeVoices(), 2);
    EXPECT_TRUE(step->samples().empty()) << "the mixer's chunk is the one copy of a sound it plays";
    EXPECT_EQ(step->frames(), stepFrames) << "and the clip keeps its length for the frame clock";
    motor.setVolume(0.25f);
    e.frames(5);
    EXPECT_TRUE(motor.isPlaying());
    motor.setLoop(false);
    motor.stop();
    EXPECT_FALSE(motor.isPlaying());
    e.frames(30); // past the footstep's end on the frame clock
    EXPECT_FALSE(player.isPlaying());
    EXPECT_EQ(audio.activeVoices(), 0);
}

std::atomic<bool> tuneMayFinish{false};

// A tune whose synthesis lasts until the test lets it finish (or five seconds, so that a frame
// that waited for it cannot hang the suite).
synth::Pcm makeHeldTune()
{
    for (int i = 0; i < 500 && !tuneMayFinish; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    return {2, std::vector<float>(2 * 44100, 0.1f)};
}

// A tune still being synthesised must not hold the frames (the title's would hold its first
// frame a tenth of a second): the voice plays on the game's side at once and sounds from the
// frame after the worker has made it, its clock standing until then.
TEST(AudioMixer, AVoiceWhoseClipIsStillBeingMadeStartsWhenTheWorkerHasMadeIt)
{
    AudioDriver driver("dummy");
    AudioClip tune("test-held-tune", true, makeHeldTune);
    tuneMayFinish = false;
    TestEngine e;
    std::string error;
    AudioSystem& audio = addMixer(e, error);
    ASSERT_FALSE(audio.silent()) << error;
    e.load(R"({"objects": [{"name": "Radio", "components": [{"type": "AudioSource", "loop": true, "playOnAwake": false}]}]})");
    AudioSource& radio = *e.scene().find("Radio")->getComponent<AudioSource>();
    radio.setClip(&tune);

    auto started = std::chrono::steady_clock::now();
    radio.play();
    radio.setVolume(0.5f);
    radio.setLoop(false);
    radio.setLoop(true);
    e.frames(5);
    double spent = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    EXPECT_LT(spent, 2.0) << "the frames waited for the synthesis";
    EXPECT_FALSE(tune.made());
    EXPECT_TRUE(radio.isPlaying());
    EXPECT_EQ(audio.voice(0).elapsed, 0.0) << "its clock stands while it waits";

    tuneMayFinish = true;
    AudioLibrary::shared().waitForWorker();
    ASSERT_TRUE(tune.made());
    e.frames(1); // starts it
    e.frames(10);
    EXPECT_NEAR(audio.voice(0).elapsed, 0.2, 1e-6);
    EXPECT_FLOAT_EQ(audio.voice(0).level, 0.5f);
    EXPECT_TRUE(audio.voice(0).loop);
    radio.stop();
    EXPECT_EQ(audio.activeVoices(), 0);
}

} // namespace
} // namespace gloam::test
