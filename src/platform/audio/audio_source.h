#pragma once
// A sound emitter on a scene object: one clip played with play() (looping or not), any number of
// one-shots on top, one volume and one mute flag for all of them. Volume and mute changes reach
// the sounds already playing, one-shots included. Disabling the source or deactivating its object
// stops everything it plays.
//
// Scene fields: clip (a clip name), volume (0..1, default 1), mute, loop, playOnAwake (default
// true: the clip starts whenever the source becomes enabled). Operations: play, stop.
//
// Without an AudioSystem in the engine (tests without sound) the source still keeps its state,
// but no time passes for it: after play() it reports playing until stop(); one-shots leave no trace.
#include "platform/core/component.h"

namespace gloam {

class AudioClip;
class AudioSystem;

class AudioSource : public Component {
public:
    /// Starts the clip from its beginning (restarting it if it plays); nothing without a clip.
    void play();
    /// Plays a clip once over whatever else sounds, at volume() x volumeScale.
    void playOneShot(AudioClip* clip, float volumeScale = 1);
    /// Stops the clip and every one-shot.
    void stop();
    /// The clip or a one-shot is still sounding; a looping clip sounds until stopped.
    bool isPlaying() const { return voices_ > 0 || unheard_; }

    float volume() const { return volume_; }
    /// Clamped to 0..1.
    void setVolume(float volume);
    bool mute() const { return mute_; }
    void setMute(bool mute);
    bool loop() const { return loop_; }
    /// Turning looping off lets the clip finish its current pass.
    void setLoop(bool loop);
    AudioClip* clip() const { return clip_; }
    /// A different clip stops the one playing (one-shots go on).
    void setClip(AudioClip* clip);
    bool playOnAwake() const { return playOnAwake_; }
    void setPlayOnAwake(bool play) { playOnAwake_ = play; }

    void onEnable() override;
    void onDisable() override;
    void onDestroy() override;

private:
    friend class AudioSystem;
    AudioSystem* audio();

    AudioClip* clip_ = nullptr;
    float volume_ = 1;
    bool mute_ = false;
    bool loop_ = false;
    bool playOnAwake_ = true;
    AudioSystem* system_ = nullptr;
    /// Sounds of this source that the system is playing (kept by the system).
    int voices_ = 0;
    /// Played while no system was there to sound it.
    bool unheard_ = false;
};

} // namespace gloam
