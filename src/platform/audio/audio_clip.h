#pragma once
// Sound clips. None ship as files: the AudioLibrary synthesises each by name, once, the first
// time it is asked for. Scene fields ask while the scene loads; code that asks for a clip no
// scene has named pays for its synthesis there and then, so ask at creation, not in a tick.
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

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace gloam {

class AudioClip {
public:
    static constexpr int kSampleRate = 44100;

    AudioClip(std::string name, int channels, bool loopable, std::vector<float> samples);

    const std::string& name() const { return name_; }
    int sampleRate() const { return kSampleRate; }
    /// 1 (mono) or 2 (stereo, interleaved left, right).
    int channels() const { return channels_; }
    /// Made to repeat: its last sample runs on into its first.
    bool loopable() const { return loopable_; }
    std::size_t frames() const { return samples_.size() / static_cast<std::size_t>(channels_); }
    /// Seconds.
    double length() const { return static_cast<double>(frames()) / kSampleRate; }
    /// Interleaved samples, each within [-1, 1].
    const std::vector<float>& samples() const { return samples_; }

private:
    std::string name_;
    int channels_;
    bool loopable_;
    std::vector<float> samples_;
};

class AudioLibrary {
public:
    /// The one library of the process; clips are the same for every engine.
    static AudioLibrary& shared();

    /// Every clip name the library can make.
    static std::vector<std::string_view> names();
    static bool knows(std::string_view name);

    /// The clip of that name, synthesised on the first request; nullptr for an unknown name.
    AudioClip* get(std::string_view name);
    /// Synthesises every clip not made yet (start-up, when everything should be ready at once).
    void synthesizeAll();

    /// Clips made so far, in the order they were made.
    std::size_t count() const { return clips_.size(); }
    const AudioClip& clip(std::size_t index) const { return *clips_[index]; }

private:
    AudioLibrary() = default;
    std::vector<std::unique_ptr<AudioClip>> clips_;
};

/// A clip by name, resolved (and synthesised) while the scene loads.
template <>
struct FieldTraits<AudioClip*> {
    static bool read(const nlohmann::ordered_json& j, AudioClip*& out, LoadContext& ctx);
};

} // namespace gloam
