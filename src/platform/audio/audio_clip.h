#pragma once
// Sound clips. None ship as files: the AudioLibrary synthesises each by name, once per process,
// when its sound is first needed. Naming a clip (a scene field, AudioLibrary::get) costs nothing;
// with the sound device open, the clips a scene names are made on a worker thread while the game
// goes on, and a tune or loop that starts before its clip is ready sounds once the worker has made
// it (a one-shot is made on the spot). Without sound only a one-shot's length is ever needed, so
// music is never made at all.
//
// Names: footstep-land, landing-land, footstep-water, landing-water, footstep-metal,
// landing-metal, footstep-wood, landing-wood, key-pickup, door-open, door-close,
// elevator-door-open, elevator-door-close, elevator-motor (loop), gearstick-on, gearstick-off,
// presser, boat-engine (loop), answer-dog, answer-piano, title-theme (loop), stage-music-1 to
// stage-music-4 (loops).
//
// In a scene file a clip is its name ("clip": "door-open"; null or "" for none) and a list of
// clips is a list of names; an unknown name is a load error.
#include "platform/data/field_traits.h"

#include <atomic>
#include <cstddef>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace gloam {

namespace synth {
struct Pcm;
}

class AudioClip {
public:
    static constexpr int kSampleRate = 44100;
    using Maker = synth::Pcm (*)();

    /// A clip whose samples are given.
    AudioClip(std::string name, int channels, bool loopable, std::vector<float> samples);
    /// A clip that `make` synthesises the first time its sound is needed (on any thread).
    AudioClip(std::string name, bool loopable, Maker make);
    AudioClip(const AudioClip&) = delete;
    AudioClip& operator=(const AudioClip&) = delete;

    const std::string& name() const { return name_; }
    int sampleRate() const { return kSampleRate; }
    /// Made to repeat: its last sample runs on into its first.
    bool loopable() const { return loopable_; }
    /// Synthesised already: reading it will not wait.
    bool made() const { return made_.load(std::memory_order_acquire); }

    // Each of these synthesises the clip first if it is not made yet (or waits for the worker).
    /// 1 (mono) or 2 (stereo, interleaved left, right).
    int channels() const { return ready().channels_; }
    std::size_t frames() const { return ready().frames_; }
    /// Seconds.
    double length() const { return static_cast<double>(frames()) / kSampleRate; }
    /// Interleaved samples, each within [-1, 1].
    const std::vector<float>& samples() const { return ready().samples_; }
    /// Lets the samples go once a sound device keeps its own copy of them (the browser's audio
    /// buffers): the clip keeps its channels and length, and samples() is empty from then on.
    void releaseSamples() const;

private:
    const AudioClip& ready() const
    {
        if (!made())
            make();
        return *this;
    }
    void make() const;

    std::string name_;
    bool loopable_;
    Maker maker_ = nullptr;
    mutable std::once_flag once_;
    mutable std::atomic<bool> made_{false};
    mutable int channels_ = 1;
    mutable std::vector<float> samples_;
    /// Samples a channel, kept when the samples are let go.
    mutable std::size_t frames_ = 0;
};

class AudioLibrary {
public:
    /// The one library of the process; clips are the same for every engine.
    static AudioLibrary& shared();

    /// Every clip name the library can make.
    static std::vector<std::string_view> names();
    static bool knows(std::string_view name);

    /// The clip of that name (made when its sound is first needed); nullptr for an unknown name.
    AudioClip* get(std::string_view name);
    /// Synthesises every clip not made yet, here and now.
    void synthesizeAll();
    /// While on (the sound device is open), every clip named from now on, and those named
    /// before and not made yet, is synthesised on the worker thread.
    void setMakeAhead(bool on);
    /// Has the worker synthesise the clip (any clip, named here or not) if it is not made yet.
    void makeSoon(const AudioClip& clip);
    /// Waits until the worker has made everything asked of it.
    void waitForWorker();
    /// Synthesises, here and now, every effect named so far that is not made yet (one-shots and
    /// the machines' loops; music is left to the worker, or unmade without sound): a scene's
    /// sounds are ready before its first frame, so no frame stops to make one when it plays.
    void makeEffects();

    /// Clips made so far, in the order they were made.
    std::size_t count() const { return clips_.size(); }
    const AudioClip& clip(std::size_t index) const { return *clips_[index]; }

    ~AudioLibrary();

private:
    struct Worker;
    AudioLibrary();
    void makeAhead(const AudioClip& clip);

    std::vector<std::unique_ptr<AudioClip>> clips_;
    bool makeAhead_ = false;
    std::unique_ptr<Worker> worker_;
};

/// A clip by name, resolved while the scene loads.
template <>
struct FieldTraits<AudioClip*> {
    static bool read(const nlohmann::ordered_json& j, AudioClip*& out, LoadContext& ctx);
};

} // namespace gloam
