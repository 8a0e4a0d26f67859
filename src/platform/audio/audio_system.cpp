#include "platform/audio/audio_system.h"

#include "platform/audio/audio_backend.h"
#include "platform/audio/audio_clip.h"
#include "platform/audio/audio_source.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"

#include <algorithm>
#include <cmath>

namespace gloam {

AudioSystem::AudioSystem(Engine& engine, std::unique_ptr<audio_detail::Backend> backend)
    : engine_(&engine), backend_(std::move(backend))
{
    backend_->prepare();
}

AudioSystem::~AudioSystem()
{
    // Sources outlive the system only in odd set-ups; leave them consistent.
    for (Voice& v : voices_)
        if (v.source) {
            v.source->voices_ = 0;
            v.source->system_ = nullptr;
        }
}

std::unique_ptr<AudioSystem> AudioSystem::createSilent(Engine& engine)
{
    return std::unique_ptr<AudioSystem>(new AudioSystem(engine, std::make_unique<audio_detail::Backend>()));
}

std::unique_ptr<AudioSystem> AudioSystem::createMixer(Engine& engine, std::string& error)
{
    std::unique_ptr<audio_detail::Backend> mixer = audio_detail::openMixer(kVoices, error);
    if (!mixer) {
        log::warning("no sound: " + error);
        return createSilent(engine);
    }
    error.clear();
    return std::unique_ptr<AudioSystem>(new AudioSystem(engine, std::move(mixer)));
}

bool AudioSystem::silent() const { return backend_->silent(); }

void AudioSystem::setMasterVolume(float volume)
{
    master_ = std::clamp(volume, 0.0f, 1.0f);
    for (int i = 0; i < kVoices; ++i)
        if (voices_[static_cast<std::size_t>(i)].source)
            applyLevel(i);
}

int AudioSystem::activeVoices() const
{
    return static_cast<int>(std::count_if(voices_.begin(), voices_.end(), [](const Voice& v) { return v.source; }));
}

AudioSystem::VoiceView AudioSystem::voice(int index) const
{
    const Voice& v = voices_.at(static_cast<std::size_t>(index));
    if (!v.source)
        return {};
    return {v.source, v.clip, v.level, v.loop, !v.main, v.elapsed};
}

void AudioSystem::sceneLoaded(Scene&)
{
    // The scene's clips were named as it loaded.
    AudioLibrary::shared().makeEffects();
    backend_->prepare();
}

void AudioSystem::preUpdate()
{
    const double dt = engine_->time().unscaledDeltaTime();
    for (int i = 0; i < kVoices; ++i) {
        Voice& v = voices_[static_cast<std::size_t>(i)];
        if (!v.source)
            continue;
        if (v.waiting) {
            // The frame goes on while the worker synthesises; the sound starts once it is there.
            if (!v.clip->made())
                continue;
            v.waiting = false;
            backend_->start(i, *v.clip, v.loop, v.level);
            continue;
        }
        v.elapsed += dt;
        const bool timeUp = !v.loop && v.elapsed >= v.clip->length();
        if (timeUp) {
            backend_->stop(i);
            release(i);
        } else if (!backend_->sounding(i)) {
            // The device ran ahead of the frame clock, or looping was turned on mid-pass.
            if (v.loop) {
                v.elapsed = 0;
                backend_->start(i, *v.clip, true, v.level);
            } else {
                release(i);
            }
        }
    }
}

float AudioSystem::levelOf(const Voice& voice) const
{
    const AudioSource& s = *voice.source;
    return s.mute_ ? 0.0f : std::clamp(master_ * s.volume_ * voice.scale, 0.0f, 1.0f);
}

void AudioSystem::applyLevel(int index)
{
    Voice& v = voices_[static_cast<std::size_t>(index)];
    const float level = levelOf(v);
    if (level == v.level)
        return;
    v.level = level;
    backend_->setLevel(index, level);
}

int AudioSystem::allocate()
{
    int oldest = -1;
    int oldestShot = -1;
    for (int i = 0; i < kVoices; ++i) {
        const Voice& v = voices_[static_cast<std::size_t>(i)];
        if (!v.source)
            return i;
        if (oldest < 0 || v.order < voices_[static_cast<std::size_t>(oldest)].order)
            oldest = i;
        if (!v.main && (oldestShot < 0 || v.order < voices_[static_cast<std::size_t>(oldestShot)].order))
            oldestShot = i;
    }
    // Every channel busy: the oldest one-shot gives way, else the oldest sound of all.
    if (!warnedFull_) {
        warnedFull_ = true;
        log::warning("all " + std::to_string(kVoices) + " sound channels are busy; the oldest sound is cut short");
    }
    const int victim = oldestShot >= 0 ? oldestShot : oldest;
    backend_->stop(victim);
    release(victim);
    return victim;
}

void AudioSystem::start(int index, AudioSource& source, const AudioClip& clip, float scale, bool main, bool loop)
{
    Voice& v = voices_[static_cast<std::size_t>(index)];
    v = Voice{&source, &clip, scale, main, loop, 0.0, -1.0f, ++started_};
    v.level = levelOf(v);
    ++source.voices_;
    // A tune or a loop not made yet would hold the frame for its synthesis (a tenth of a second
    // for a tune); its voice waits for the worker instead. A one-shot is short to make and must
    // sound now, not after the tunes queued before it, so it is made here if need be.
    if (!backend_->silent() && !clip.made() && clip.loopable()) {
        AudioLibrary::shared().makeSoon(clip);
        // Made at once where there is no worker.
        if (!clip.made()) {
            v.waiting = true;
            return;
        }
    }
    backend_->start(index, clip, loop, v.level);
}

void AudioSystem::release(int index)
{
    Voice& v = voices_[static_cast<std::size_t>(index)];
    if (v.source)
        --v.source->voices_;
    v = Voice{};
}

void AudioSystem::playMain(AudioSource& source)
{
    stopMain(source);
    if (source.clip_)
        start(allocate(), source, *source.clip_, 1.0f, true, source.loop_);
}

void AudioSystem::playOneShot(AudioSource& source, const AudioClip& clip, float scale)
{
    start(allocate(), source, clip, std::max(0.0f, scale), false, false);
}

void AudioSystem::stopAll(AudioSource& source)
{
    for (int i = 0; i < kVoices; ++i)
        if (voices_[static_cast<std::size_t>(i)].source == &source) {
            backend_->stop(i);
            release(i);
        }
}

void AudioSystem::stopMain(AudioSource& source)
{
    for (int i = 0; i < kVoices; ++i) {
        const Voice& v = voices_[static_cast<std::size_t>(i)];
        if (v.source == &source && v.main) {
            backend_->stop(i);
            release(i);
        }
    }
}

void AudioSystem::levelsChanged(AudioSource& source)
{
    for (int i = 0; i < kVoices; ++i)
        if (voices_[static_cast<std::size_t>(i)].source == &source)
            applyLevel(i);
}

void AudioSystem::loopChanged(AudioSource& source)
{
    for (int i = 0; i < kVoices; ++i) {
        Voice& v = voices_[static_cast<std::size_t>(i)];
        if (v.source != &source || !v.main || v.loop == source.loop_)
            continue;
        v.loop = source.loop_;
        if (v.waiting)
            continue; // it starts with the flag as it is then
        if (v.loop) {
            backend_->stopAfter(i, -1);
        } else {
            // Finish the pass under way: the clock restarts at its position within the clip.
            const double length = v.clip->length();
            v.elapsed = length > 0 ? std::fmod(v.elapsed, length) : 0;
            backend_->stopAfter(i, length - v.elapsed);
        }
    }
}

} // namespace gloam
