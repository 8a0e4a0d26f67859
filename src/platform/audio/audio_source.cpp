/*
 * Keeps the settings of one emitter and passes each change on to the AudioSystem, which owns the
 * voices and counts them in voices_. The setters store the new value before they call the system,
 * since it reads volume, mute and loop back from the source, and they skip the call while nothing
 * sounds. Without a system, unheard_ stands in for the voice: play() sets it if there is a clip,
 * and stop() or a change of clip clears it.
 */
#include "platform/audio/audio_source.h"

#include "platform/audio/audio_clip.h"
#include "platform/audio/audio_system.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"

#include <algorithm>

namespace gloam {

AudioSystem* AudioSource::audio()
{
    // Looked up again while missing: a source may be played from awake, before its onEnable.
    if (!system_)
        system_ = engine().system<AudioSystem>();
    return system_;
}

void AudioSource::play()
{
    if (!isActiveAndEnabled()) {
        log::warning("AudioSource on \"" + gameObject().path() + "\": play() on a disabled source is ignored");
        return;
    }
    if (AudioSystem* system = audio())
        system->playMain(*this);
    else
        unheard_ = clip_ != nullptr;
}

void AudioSource::playOneShot(AudioClip* clip, float volumeScale)
{
    if (!clip) {
        log::warning("AudioSource on \"" + gameObject().path() + "\": playOneShot() without a clip");
        return;
    }
    if (!isActiveAndEnabled()) {
        log::warning("AudioSource on \"" + gameObject().path() + "\": playOneShot() on a disabled source is ignored");
        return;
    }
    if (AudioSystem* system = audio())
        system->playOneShot(*this, *clip, volumeScale);
}

void AudioSource::stop()
{
    unheard_ = false;
    if (system_)
        system_->stopAll(*this);
}

void AudioSource::setVolume(float volume)
{
    // Clamped before the comparison, so setVolume(1.5f) on a source already at 1 changes nothing.
    volume = std::clamp(volume, 0.0f, 1.0f);
    if (volume == volume_)
        return;
    volume_ = volume;
    if (system_ && voices_ > 0)
        system_->levelsChanged(*this);
}

void AudioSource::setMute(bool mute)
{
    if (mute == mute_)
        return;
    mute_ = mute;
    if (system_ && voices_ > 0)
        system_->levelsChanged(*this);
}

void AudioSource::setLoop(bool loop)
{
    if (loop == loop_)
        return;
    loop_ = loop;
    if (system_ && voices_ > 0)
        system_->loopChanged(*this);
}

void AudioSource::setClip(AudioClip* clip)
{
    if (clip == clip_)
        return;
    // stopMain() finds the voice by source and main flag, so replacing clip_ first does not hide
    // the old sound from it.
    clip_ = clip;
    unheard_ = false;
    if (system_ && voices_ > 0)
        system_->stopMain(*this);
}

void AudioSource::onEnable()
{
    system_ = engine().system<AudioSystem>();
    if (playOnAwake_ && clip_)
        play();
}

void AudioSource::onDisable() { stop(); }

void AudioSource::onDestroy() { stop(); }

} // namespace gloam
