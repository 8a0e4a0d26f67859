#pragma once
// What the AudioSystem asks of an output (detail of the audio module). The base class is the
// silent output: it sounds nothing and lets the system's own clock decide when a voice ends.
#include <memory>
#include <string>

namespace gloam {
class AudioClip;
}

namespace gloam::audio_detail {

class Backend {
public:
    virtual ~Backend() = default;
    virtual bool silent() const { return true; }
    /// Readies the clips synthesised since the last call (at scene load, not in a frame tick).
    virtual void prepare() {}
    /// Starts the clip on the voice's channel, replacing what played there.
    virtual void start(int /*voice*/, const AudioClip& /*clip*/, bool /*loop*/, float /*level*/) {}
    virtual void setLevel(int /*voice*/, float /*level*/) {}
    virtual void stop(int /*voice*/) {}
    /// Ends the voice after `seconds` (looping turned off mid-pass); a negative value cancels it.
    virtual void stopAfter(int /*voice*/, double /*seconds*/) {}
    /// False once the output has finished the voice by itself.
    virtual bool sounding(int /*voice*/) const { return true; }
};

/// Opens the audio device with SDL_mixer; nullptr and `error` when it cannot be opened.
std::unique_ptr<Backend> openMixer(int channels, std::string& error);

} // namespace gloam::audio_detail
