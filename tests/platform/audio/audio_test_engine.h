#pragma once
// Audio test helpers: a component that holds clips the way the player and the doors do, and a
// headless engine with the silent sound output.
#include "platform/audio/audio.h"
#include "platform/core/engine.h"
#include "platform/data/schema.h"
#include "support/test_engine.h"

#include <string>
#include <vector>

namespace gloam::test {

class SoundProbe : public Component {
public:
    std::vector<AudioClip*> sounds;
    AudioClip* single = nullptr;

    static void registerOnce()
    {
        if (ComponentRegistry::global().find("SoundProbe"))
            return;
        ComponentRegistry::global().add(
            Schema<SoundProbe>("SoundProbe").field("sounds", &SoundProbe::sounds).field("single", &SoundProbe::single));
    }
};

class AudioEngine : public TestEngine {
public:
    AudioEngine()
    {
        SoundProbe::registerOnce();
        engine().addSystem(AudioSystem::createSilent(engine()));
    }
    AudioSystem& audio() { return *engine().system<AudioSystem>(); }
    /// One object "/Speaker" with an AudioSource whose fields are the JSON members given.
    AudioSource& loadSpeaker(const std::string& fields)
    {
        load(R"({"objects": [{"name": "Speaker", "components": [{"type": "AudioSource")" +
             (fields.empty() ? "" : ", " + fields) + "}]}]}");
        return *scene().find("Speaker")->getComponent<AudioSource>();
    }
    /// The levels the output holds for the source's sounds, main clip first.
    std::vector<float> levelsOf(const AudioSource& source)
    {
        std::vector<float> main, shots;
        for (int i = 0; i < AudioSystem::kVoices; ++i) {
            AudioSystem::VoiceView v = audio().voice(i);
            if (v.source == &source)
                (v.oneShot ? shots : main).push_back(v.level);
        }
        main.insert(main.end(), shots.begin(), shots.end());
        return main;
    }
};

} // namespace gloam::test
