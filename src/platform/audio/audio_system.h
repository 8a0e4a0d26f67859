#pragma once
// The sound output: every playing sound is a voice on one of 32 mixer channels. Two backends
// behind the same state machine: SDL_mixer for the windowed game, and a silent one for headless
// runs and tests, which keeps time exactly as the mixer would sound. Voices move on by real time
// (a game paused at time scale 0 still plays its music), checked before the frame ticks.
//
// Add the system to the engine before scenes load; sources find it when they are enabled.
#include "platform/core/engine_system.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>

namespace gloam {

class AudioClip;
class AudioSource;
class Engine;

namespace audio_detail {
class Backend;
}

class AudioSystem : public EngineSystem {
public:
    static constexpr int kVoices = 32;

    /// No sound; sources keep their state and their clips end on time.
    static std::unique_ptr<AudioSystem> createSilent(Engine& engine);
    /// SDL_mixer output. When the device cannot be opened, `error` says why, a warning is logged
    /// and the system returned is the silent one.
    static std::unique_ptr<AudioSystem> createMixer(Engine& engine, std::string& error);
    ~AudioSystem() override;

    bool silent() const;
    /// Scales every voice (1 unless the app says otherwise).
    float masterVolume() const { return master_; }
    void setMasterVolume(float volume);
    /// Sounds playing now.
    int activeVoices() const;

    /// What one channel plays (tests, debugging).
    struct VoiceView {
        const AudioSource* source = nullptr; // nullptr: the channel is free
        const AudioClip* clip = nullptr;
        /// The level the output was given: 0 while muted, else master x volume x one-shot scale.
        float level = 0;
        bool loop = false;
        bool oneShot = false;
        /// Seconds since the sound started.
        double elapsed = 0;
    };
    VoiceView voice(int index) const;

    void sceneLoaded(Scene& scene) override;
    void preUpdate() override;

private:
    friend class AudioSource;

    struct Voice {
        AudioSource* source = nullptr; // nullptr: free
        const AudioClip* clip = nullptr;
        float scale = 1;
        bool main = false;
        bool loop = false;
        double elapsed = 0;
        float level = -1; // last level given to the backend
        std::uint64_t order = 0;
        /// Its tune is still being synthesised: the output starts it once the clip is made, and
        /// its clock stands until then.
        bool waiting = false;
    };

    AudioSystem(Engine& engine, std::unique_ptr<audio_detail::Backend> backend);

    // Called by AudioSource.
    void playMain(AudioSource& source);
    void playOneShot(AudioSource& source, const AudioClip& clip, float scale);
    void stopAll(AudioSource& source);
    void stopMain(AudioSource& source);
    void levelsChanged(AudioSource& source);
    void loopChanged(AudioSource& source);

    int allocate();
    void start(int index, AudioSource& source, const AudioClip& clip, float scale, bool main, bool loop);
    void release(int index);
    float levelOf(const Voice& voice) const;
    void applyLevel(int index);

    Engine* engine_;
    std::unique_ptr<audio_detail::Backend> backend_;
    std::array<Voice, kVoices> voices_{};
    float master_ = 1;
    std::uint64_t started_ = 0;
    bool warnedFull_ = false;
};

} // namespace gloam
