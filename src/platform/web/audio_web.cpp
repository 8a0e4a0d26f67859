// Browser output through Web Audio: each clip becomes an AudioBuffer once, each voice a buffer
// source through its own gain. Browsers keep the audio context suspended until the player first
// touches the page; the page resumes it then, and until then voices simply do not advance.
#include "platform/audio/audio_backend.h"
#include "platform/audio/audio_clip.h"

#include <emscripten.h>

#include <unordered_map>

namespace gloam::audio_detail {
namespace {

// clang-format off
EM_JS(int, webAudioOpen, (int voices, int sampleRate), {
    var AC = window.AudioContext || window.webkitAudioContext;
    if (!AC)
        return 0;
    var ctx;
    try {
        ctx = new AC({sampleRate: sampleRate});
    } catch (e) {
        // The constructor can throw when it does not accept the requested rate. The context then
        // runs at its default rate, and Web Audio resamples the buffers, which carry their own
        // rate.
        ctx = new AC();
    }
    var a = {ctx: ctx, buffers: [], voices: []};
    for (var i = 0; i < voices; ++i)
        a.voices.push({source: null, gain: null, playing: false});
    Module.gloamAudio = a;
    if (Module.onAudioContext)
        Module.onAudioContext(ctx);
    return 1;
});

// Splits interleaved samples into one array per channel and returns the buffer's index, which
// webAudioStart takes. The shift by 2 turns a byte address into an index of 4-byte floats. Six
// samples in two channels make 3 frames, and channel 1 reads offsets 1, 3 and 5 from the base.
EM_JS(int, webAudioBuffer, (const float* samples, int count, int channels, int sampleRate), {
    var a = Module.gloamAudio;
    var frames = Math.max(1, Math.floor(count / channels));
    var buffer = a.ctx.createBuffer(channels, frames, sampleRate);
    var base = samples >> 2;
    for (var c = 0; c < channels; ++c) {
        var data = buffer.getChannelData(c);
        for (var i = 0, k = base + c; i < frames; ++i, k += channels)
            data[i] = HEAPF32[k];
    }
    a.buffers.push(buffer);
    return a.buffers.length - 1;
});

EM_JS(void, webAudioStop, (int voice), {
    var v = Module.gloamAudio.voices[voice];
    if (v.source) {
        // The handler goes first, so a source stopped by hand does not report its end later.
        // stop() can throw depending on the source's state, and the voice must be cleared all the
        // same.
        v.source.onended = null;
        try { v.source.stop(); } catch (e) {}
        v.source.disconnect();
        v.gain.disconnect();
    }
    v.source = null;
    v.gain = null;
    v.playing = false;
});

EM_JS(void, webAudioStart, (int voice, int buffer, int loop, float level), {
    var a = Module.gloamAudio;
    var v = a.voices[voice];
    if (v.source) {
        // A buffer source can be started only once, so a reused voice drops its old nodes and gets
        // new ones.
        v.source.onended = null;
        try { v.source.stop(); } catch (e) {}
        v.source.disconnect();
        v.gain.disconnect();
    }
    var source = a.ctx.createBufferSource();
    source.buffer = a.buffers[buffer];
    source.loop = !!loop;
    var gain = a.ctx.createGain();
    gain.gain.value = level;
    source.connect(gain);
    gain.connect(a.ctx.destination);
    source.onended = function() {
        // Only the voice's current source may mark it as finished; an end reported by an earlier
        // one must not silence its successor.
        if (v.source === source)
            v.playing = false;
    };
    v.source = source;
    v.gain = gain;
    v.playing = true;
    a.started = (a.started || 0) + 1;
    source.start();
});

EM_JS(void, webAudioLevel, (int voice, float level), {
    var v = Module.gloamAudio.voices[voice];
    if (v.gain)
        v.gain.gain.value = level;
});

// Does nothing on a voice without a source. A negative time puts the stop 1e7 seconds ahead, about
// 115 days, which in practice means it plays on.
EM_JS(void, webAudioStopAfter, (int voice, double seconds), {
    var a = Module.gloamAudio;
    var v = a.voices[voice];
    if (!v.source)
        return;
    // The last stop() called is the one that counts, so a far one cancels an earlier one.
    v.source.stop(a.ctx.currentTime + (seconds < 0 ? 1e7 : seconds));
});

EM_JS(int, webAudioPlaying, (int voice), {
    return Module.gloamAudio.voices[voice].playing ? 1 : 0;
});
// clang-format on

class WebAudioBackend : public Backend {
public:
    WebAudioBackend() { prepare(); }
    ~WebAudioBackend() override = default;

    bool silent() const override { return false; }

    // prepared_ remembers how far the library has been uploaded, so a repeated call handles only
    // the clips added since.
    void prepare() override
    {
        const AudioLibrary& library = AudioLibrary::shared();
        for (; prepared_ < library.count(); ++prepared_)
            bufferFor(library.clip(prepared_));
    }

    void start(int voice, const AudioClip& clip, bool loop, float level) override
    {
        webAudioStart(voice, bufferFor(clip), loop ? 1 : 0, level);
    }

    void setLevel(int voice, float level) override { webAudioLevel(voice, level); }
    void stop(int voice) override { webAudioStop(voice); }
    void stopAfter(int voice, double seconds) override { webAudioStopAfter(voice, seconds); }
    bool sounding(int voice) const override { return webAudioPlaying(voice) != 0; }

private:
    // Uploads a clip on its first use and afterwards returns the same index. The cache is keyed by
    // the clip's address, so a clip has to stay where it is while the backend lives. The lookup
    // must come before any access to the samples, because they are released after the first
    // upload.
    int bufferFor(const AudioClip& clip)
    {
        auto found = buffers_.find(&clip);
        if (found != buffers_.end())
            return found->second;
        const int id = webAudioBuffer(clip.samples().data(), static_cast<int>(clip.samples().size()), clip.channels(),
                                      clip.sampleRate());
        buffers_.emplace(&clip, id);
        // The audio buffer holds the sound from now on; a tune's samples are megabytes of the
        // page's memory.
        clip.releaseSamples();
        return id;
    }

    std::unordered_map<const AudioClip*, int> buffers_;
    std::size_t prepared_ = 0;
};

} // namespace

std::unique_ptr<Backend> openMixer(int channels, std::string& error)
{
    // This has to come before the backend is made: its constructor already uploads clips into the
    // state that webAudioOpen creates.
    if (!webAudioOpen(channels, AudioClip::kSampleRate)) {
        error = "this browser has no Web Audio";
        return nullptr;
    }
    return std::make_unique<WebAudioBackend>();
}

} // namespace gloam::audio_detail
