/*
 * Loads small JSON scenes and checks how the audio fields of their components come out. Good
 * scenes go through AudioEngine's load helpers, and the values are read back from the built
 * components. Clips are compared by pointer, so the loader and the test have to share
 * AudioLibrary::shared(). Bad scenes go to buildText instead, which returns its errors as a list,
 * and a table of cases fixes how each message starts.
 */
#include "audio_test_engine.h"

#include <gtest/gtest.h>

namespace gloam::test {
namespace {

TEST(AudioFields, ClipNamesResolveToTheLibrarysClips)
{
    AudioEngine e;
    e.load(R"({"objects": [
        {"name": "door", "components": [{"type": "AudioSource", "clip": "door-open", "volume": 0.7, "mute": true,
                                          "loop": true, "playOnAwake": false}]},
        {"name": "Player", "components": [{"type": "SoundProbe", "single": null, "sounds": [
            "footstep-land", "landing-land", "footstep-water", "landing-water", "footstep-metal",
            "landing-metal", "footstep-wood", "landing-wood", "key-pickup"]}]},
        {"name": "Silent", "components": [{"type": "AudioSource", "clip": ""}]}]})");
    AudioLibrary& library = AudioLibrary::shared();

    const AudioSource& door = *e.scene().find("door")->getComponent<AudioSource>();
    EXPECT_EQ(door.clip(), library.get("door-open"));
    EXPECT_FLOAT_EQ(door.volume(), 0.7f);
    EXPECT_TRUE(door.mute());
    EXPECT_TRUE(door.loop());
    EXPECT_FALSE(door.playOnAwake());

    const SoundProbe& player = *e.scene().find("Player")->getComponent<SoundProbe>();
    // Has to stop the test on a mismatch, because the checks below index up to 8. Order counts
    // too: index 5 is the sixth name in the JSON, landing-metal.
    ASSERT_EQ(player.sounds.size(), 9u);
    EXPECT_EQ(player.sounds[0], library.get("footstep-land"));
    EXPECT_EQ(player.sounds[5], library.get("landing-metal"));
    EXPECT_EQ(player.sounds[8], library.get("key-pickup"));
    // A JSON null here and the empty clip name below both give a null pointer, not an unknown-clip
    // error.
    EXPECT_EQ(player.single, nullptr);

    EXPECT_EQ(e.scene().find("Silent")->getComponent<AudioSource>()->clip(), nullptr);
}

TEST(AudioFields, SourceDefaultsAreFullVolumeUnmutedNotLoopingAndPlayOnAwake)
{
    AudioEngine e;
    // The empty string adds no members after the type, so the values below are the component's own
    // defaults.
    const AudioSource& s = e.loadSpeaker("");
    EXPECT_EQ(s.clip(), nullptr);
    EXPECT_FLOAT_EQ(s.volume(), 1.0f);
    EXPECT_FALSE(s.mute());
    EXPECT_FALSE(s.loop());
    EXPECT_TRUE(s.playOnAwake());
}

struct BadFieldCase {
    const char* name;
    /// The components of "/Door".
    const char* components;
    /// The start of the located message.
    const char* error;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// BadFieldCase.
void PrintTo(const BadFieldCase& c, std::ostream* os) { *os << c.name; }

class BadAudioField : public ::testing::TestWithParam<BadFieldCase> { };

TEST_P(BadAudioField, IsALoadErrorNamingTheField)
{
    AudioEngine e;
    // The tail closes the Door object, the objects list and the scene, so a case supplies just the
    // components array.
    const std::string scene = std::string(R"({"objects": [{"name": "Door", "components": )") + GetParam().components + "}]}";
    // The engine's constructor has registered SoundProbe by now, which two of the cases use.
    std::vector<LoadError> errors = e.library().buildText(scene, "stage.json", e.scene());
    ASSERT_EQ(errors.size(), 1u);
    // With a start position of 0, rfind can match only at the front, so this is a starts-with
    // test. Text after the prefix is free, such as the rest of the clip list after "footstep-land,
    // ".
    EXPECT_EQ(errors[0].text().rfind(GetParam().error, 0), 0u) << errors[0].text();
}

INSTANTIATE_TEST_SUITE_P(AudioFields, BadAudioField,
    ::testing::Values(
        BadFieldCase{"UnknownClip", R"([{"type": "AudioSource", "clip": "door-opn"}])",
                     "stage.json: /Door: AudioSource.clip: no sound clip named \"door-opn\" (the clips are footstep-land, "},
        BadFieldCase{"UnknownClipInAList", R"([{"type": "SoundProbe", "sounds": ["footstep-land", "footstep-snow"]}])",
                     "stage.json: /Door: SoundProbe.sounds: no sound clip named \"footstep-snow\""},
        BadFieldCase{"ClipNotAName", R"([{"type": "AudioSource", "clip": 3}])",
                     "stage.json: /Door: AudioSource.clip: expected a sound clip name, got 3"},
        BadFieldCase{"ClipListNotAList", R"([{"type": "SoundProbe", "sounds": "key-pickup"}])",
                     "stage.json: /Door: SoundProbe.sounds: expected a list"},
        BadFieldCase{"VolumeAboveOne", R"([{"type": "AudioSource", "volume": 1.5}])",
                     "stage.json: /Door: AudioSource.volume: a volume goes from 0 to 1, got 1.5"},
        BadFieldCase{"VolumeBelowZero", R"([{"type": "AudioSource", "volume": -0.1}])",
                     "stage.json: /Door: AudioSource.volume: a volume goes from 0 to 1, got -0.1"},
        BadFieldCase{"MuteNotAFlag", R"([{"type": "AudioSource", "mute": "yes"}])",
                     "stage.json: /Door: AudioSource.mute: expected true or false"}));

} // namespace
} // namespace gloam::test
