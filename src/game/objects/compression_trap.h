#pragma once
// The presser: its clip drops the child "Head" (tag "PRESSER"), which crushes what stands on the
// ground beneath it (the crushing itself is the player's contact with the tag), and calls
// playSound as it slams down. Before each drop the head shows its beat: the child "Head/Telltale"
// brightens and the child "Shadow" darkens on the ground beneath it over fWarnTime seconds, stay
// at full while the head is down and fade as it lifts. The drops are read from the clip's own
// curve of the head's height, so a stage that gives a presser its own rhythm keeps the telltale.
// The same clip must not have more than eight drops.
#include "platform/core/component.h"

#include <array>

namespace gloam {

class Animation;
class AnimationClip;
struct AnimationCurve;
class AudioSource;
class ComponentRegistry;
class SpriteRenderer;
class Transform;

class CCompressionTrap : public Component {
public:
    /// Seconds of warning before the head starts to fall.
    float fWarnTime = 0.8f;

    void awake() override;
    /// After the animation pass, so the head's height and the clip's time are this frame's.
    void lateUpdate() override;
    void playSound();

    /// 0 while the head rests at its top with no drop due within fWarnTime, 1 from the moment it
    /// starts to fall until it lifts again.
    float warning() const { return warning_; }
    /// The head rests at the bottom of its drop.
    bool isDown() const { return down_; }

private:
    /// The drops of a clip: where the head's curve leaves its top going down.
    struct Beat {
        const AnimationClip* clip = nullptr;
        const AnimationCurve* head = nullptr;
        std::array<float, 8> drops{};
        int count = 0;
        float top = 0;
        float bottom = 0;
    };
    void readBeat(const AnimationClip& clip);
    float secondsToNextDrop(float t) const;
    /// The head's curve climbs at clip time t.
    bool rising(float t) const;

    AudioSource* sounder = nullptr;
    Animation* _animation = nullptr;
    Transform* head_ = nullptr;
    SpriteRenderer* telltale_ = nullptr;
    SpriteRenderer* shadow_ = nullptr;
    /// The alphas the scene gave them: what full warning shows.
    float telltaleAlpha_ = 1;
    float shadowAlpha_ = 1;
    Beat beat_;
    float warning_ = 0;
    bool down_ = false;
};

void registerCCompressionTrap(ComponentRegistry& registry);

} // namespace gloam
