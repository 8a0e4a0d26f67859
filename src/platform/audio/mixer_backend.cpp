// SDL_mixer output: one channel per voice, each clip converted once to the device's format.
#include "platform/audio/audio_backend.h"
#include "platform/audio/audio_clip.h"
#include "platform/core/shared_library.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <unordered_map>
#include <vector>

namespace gloam::audio_detail {
namespace {

// SDL_mixer is loaded when the sound device is opened: linked in, it and the codecs it pulls in
// took a third of a headless stage's start, which never sounds.
struct Mixer {
    // `decltype` takes each signature from the header without using the function, so calls are
    // type-checked yet the program gets no link dependency on the mixer.
    decltype(&::Mix_OpenAudio) OpenAudio = nullptr;
    decltype(&::Mix_QuerySpec) QuerySpec = nullptr;
    decltype(&::Mix_CloseAudio) CloseAudio = nullptr;
    decltype(&::Mix_AllocateChannels) AllocateChannels = nullptr;
    decltype(&::Mix_QuickLoad_RAW) QuickLoad_RAW = nullptr;
    decltype(&::Mix_FreeChunk) FreeChunk = nullptr;
    decltype(&::Mix_PlayChannel) PlayChannel = nullptr;
    decltype(&::Mix_Volume) Volume = nullptr;
    decltype(&::Mix_HaltChannel) HaltChannel = nullptr;
    decltype(&::Mix_ExpireChannel) ExpireChannel = nullptr;
    decltype(&::Mix_Playing) Playing = nullptr;

    bool load(std::string& error)
    {
        // Static, so the library is opened through one object that outlives every backend, and the
        // pointers found in it stay usable. The chain below stops at the first failure, whose
        // reason is left in `error`.
        static SharedLibrary library{"libSDL2_mixer-2.0.so.0", "libSDL2_mixer.so"};
        return library.open(error) && library.find("Mix_OpenAudio", OpenAudio, error) &&
               library.find("Mix_QuerySpec", QuerySpec, error) && library.find("Mix_CloseAudio", CloseAudio, error) &&
               library.find("Mix_AllocateChannels", AllocateChannels, error) &&
               library.find("Mix_QuickLoad_RAW", QuickLoad_RAW, error) && library.find("Mix_FreeChunk", FreeChunk, error) &&
               library.find("Mix_PlayChannel", PlayChannel, error) && library.find("Mix_Volume", Volume, error) &&
               library.find("Mix_HaltChannel", HaltChannel, error) && library.find("Mix_ExpireChannel", ExpireChannel, error) &&
               library.find("Mix_Playing", Playing, error);
    }
};

// The pointers are null until `load` succeeds, so a backend may be built only after that;
// `openMixer` keeps this order.
Mixer mix;

class MixerBackend : public Backend {
public:
    MixerBackend(int channels, int frequency, Uint16 format, int deviceChannels)
        : frequency_(frequency), format_(format), deviceChannels_(deviceChannels)
    {
        mix.AllocateChannels(channels);
        // No level from 0 up rounds to -1, so the first level given to each voice always reaches
        // the mixer.
        volumes_.assign(static_cast<std::size_t>(channels), -1);
        AudioLibrary::shared().setMakeAhead(true);
        prepare();
    }

    ~MixerBackend() override
    {
        AudioLibrary::shared().setMakeAhead(false);
        // Channels are halted before their chunks are freed, since the mixer reads the chunk data
        // while it plays. The device and the audio subsystem opened by `openMixer` are closed
        // last, in reverse order.
        mix.HaltChannel(-1);
        for (auto& [clip, chunk] : chunks_)
            mix.FreeChunk(chunk.chunk);
        mix.CloseAudio();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }

    bool silent() const override { return false; }

    void prepare() override
    {
        // Clips the worker has finished are converted now; the others when they first sound.
        const AudioLibrary& library = AudioLibrary::shared();
        // Clips converted earlier are found in the map, so calling this repeatedly costs little
        // more than the walk.
        for (std::size_t i = 0; i < library.count(); ++i)
            if (library.clip(i).made())
                chunkFor(library.clip(i));
    }

    void start(int voice, const AudioClip& clip, bool loop, float level) override
    {
        Mix_Chunk* chunk = chunkFor(clip);
        // A clip that could not be converted makes no sound, and the channel is left as it was.
        if (!chunk)
            return;
        // The level goes first, so the opening samples are not heard at the volume of the
        // channel's previous sound. In the play call, -1 repeats without end and 0 plays once.
        setLevel(voice, level);
        mix.PlayChannel(voice, chunk, loop ? -1 : 0);
    }

    void setLevel(int voice, float level) override
    {
        // Levels are compared after rounding to the mixer's whole steps, 128 for full volume, so a
        // change too small to alter the step makes no call. A level of 0.5 gives 64.
        const int volume = static_cast<int>(std::lround(level * MIX_MAX_VOLUME));
        int& applied = volumes_[static_cast<std::size_t>(voice)];
        if (volume == applied)
            return;
        applied = volume;
        mix.Volume(voice, volume);
    }

    void stop(int voice) override { mix.HaltChannel(voice); }

    void stopAfter(int voice, double seconds) override
    {
        // SDL_mixer reads 0 as "no limit": a pass about to end still gets its millisecond.
        mix.ExpireChannel(voice, seconds < 0 ? -1 : std::max(1, static_cast<int>(std::lround(seconds * 1000))));
    }

    bool sounding(int voice) const override { return mix.Playing(voice) != 0; }

private:
    // The mixer chunk only points into `data`, so the bytes must stay in place while the chunk
    // lives. Map entries do not move when the map grows.
    struct Chunk {
        std::vector<Uint8> data;
        Mix_Chunk* chunk = nullptr;
    };

    Mix_Chunk* chunkFor(const AudioClip& clip)
    {
        auto found = chunks_.find(&clip);
        if (found != chunks_.end())
            return found->second.chunk;
        // The entry is made before the conversion is tried, so a failure is remembered as a null
        // chunk and is not tried again.
        Chunk& c = chunks_[&clip];
        const std::size_t bytes = clip.samples().size() * sizeof(float);
        SDL_AudioCVT cvt;
        const int needed = SDL_BuildAudioCVT(&cvt, AUDIO_F32SYS, static_cast<Uint8>(clip.channels()), clip.sampleRate(),
                                             format_, static_cast<Uint8>(deviceChannels_), frequency_);
        if (needed < 0)
            return nullptr;
        cvt.len = static_cast<int>(bytes);
        // SDL converts in place and may need more room on the way than the input takes, hence the
        // multiplier. When no conversion is needed (0), the clip's bytes are used as they are.
        c.data.resize(bytes * static_cast<std::size_t>(needed > 0 ? cvt.len_mult : 1));
        std::memcpy(c.data.data(), clip.samples().data(), bytes);
        if (needed > 0) {
            cvt.buf = c.data.data();
            if (SDL_ConvertAudio(&cvt) != 0)
                return nullptr;
            // Shrinking to the converted size leaves the data where it is and keeps leftover
            // scratch bytes from being played.
            c.data.resize(static_cast<std::size_t>(cvt.len_cvt));
        }
        c.chunk = mix.QuickLoad_RAW(c.data.data(), static_cast<Uint32>(c.data.size()));
        // The chunk holds the sound from now on, in the device's own format; the clip's floats
        // would be a second copy of every sound (a tune's are megabytes).
        if (c.chunk)
            clip.releaseSamples();
        return c.chunk;
    }

    int frequency_;
    Uint16 format_;
    int deviceChannels_;
    std::unordered_map<const AudioClip*, Chunk> chunks_;
    std::vector<int> volumes_;
};

} // namespace

// Each failing step undoes the ones before it, so a null result leaves no device or subsystem
// open, and `error` says which step failed.
std::unique_ptr<Backend> openMixer(int channels, std::string& error)
{
    std::string missing;
    if (!mix.load(missing)) {
        error = "the sound mixer could not be loaded: " + missing;
        return nullptr;
    }
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        error = std::string("the audio system could not start: ") + SDL_GetError();
        return nullptr;
    }
    if (mix.OpenAudio(AudioClip::kSampleRate, AUDIO_S16SYS, 2, 1024) != 0) {
        error = std::string("the audio device could not be opened: ") + SDL_GetError();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    int frequency = 0;
    Uint16 format = 0;
    int deviceChannels = 0;
    // The device may settle on another format than the one asked for, so clips are converted to
    // what it reports here. A result of 0 means that no device is open.
    if (mix.QuerySpec(&frequency, &format, &deviceChannels) == 0) {
        error = std::string("the audio device gave no format: ") + SDL_GetError();
        mix.CloseAudio();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    return std::make_unique<MixerBackend>(channels, frequency, format, deviceChannels);
}

} // namespace gloam::audio_detail
