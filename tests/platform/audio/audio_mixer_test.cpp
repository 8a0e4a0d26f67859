#include "audio_test_engine.h"

#include "platform/core/log.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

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
    std::unique_ptr<AudioSystem> made = AudioSystem::createMixer(e.engine(), error);
    AudioSystem& audio = *made;
    e.engine().addSystem(std::move(made));
    ASSERT_FALSE(audio.silent()) << error;
    EXPECT_TRUE(error.empty());

    e.load(R"({"objects": [
        {"name": "Elevator", "components": [{"type": "AudioSource", "clip": "elevator-motor", "loop": true}]},
        {"name": "Player", "components": [{"type": "AudioSource"}]}]})");
    AudioSource& motor = *e.scene().find("Elevator")->getComponent<AudioSource>();
    AudioSource& player = *e.scene().find("Player")->getComponent<AudioSource>();
    player.playOneShot(AudioLibrary::shared().get("footstep-wood"), 0.5f);
    EXPECT_EQ(audio.activeVoices(), 2);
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

} // namespace
} // namespace gloam::test
