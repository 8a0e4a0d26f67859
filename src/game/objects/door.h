#pragma once
// The exit door: the player arriving with the key opens it and walks in; the door's clip tells
// the player when it is inside, sounds the door, and at its end runs GameClear, where the stage's
// clear is wired.
#include "platform/core/action_list.h"
#include "platform/core/component.h"

#include <vector>

namespace gloam {

class Animation;
class AudioClip;
class AudioSource;
class CPlayer;
class ComponentRegistry;

class CDoor : public Component {
    AudioSource* sounder = nullptr;

public:
    /// [0] opening, [1] closing.
    std::vector<AudioClip*> clips;
    /// Run when the door's clip ends.
    ActionList GameClear;

private:
    Animation* _animation = nullptr;
    CPlayer* p = nullptr;
    /// The player has gone in.
    bool isOn = false;

public:
    void awake() override;
    void onTriggerEnter2D(Collider2D& other) override;

    void onFinishAnimation();
    void onPlayerAnimation();
    void Ani_playOpenSound() { playClip(0); }
    void Ani_playCloseSound() { playClip(1); }
    void playSound() {}
    void init() { isOn = false; }

    bool entered() const { return isOn; }

private:
    void playClip(std::size_t index);
};

void registerCDoor(ComponentRegistry& registry);

} // namespace gloam
