#pragma once
// A gear stick: a lever the player pulls to switch on and pulls back to switch off, with a
// sound each way. Unlike the button box it switches again when already in that position.
#include "game/objects/trigger_object.h"

namespace gloam {

class Animation;
class AudioClip;
class AudioSource;

class CGearStick : public CTriggerObject {
private:
    Animation* _animation = nullptr;
    /// May be absent: the stick then switches silently.
    AudioSource* _sound = nullptr;

public:
    AudioClip* onSoundClip = nullptr;
    AudioClip* offSoundClip = nullptr;

private:
    RoutineHandle routine_;

public:
    void awake() override;
    void onTriggerEnter2D(Collider2D& other) override { touchPlayer(other, true); }
    void onTriggerExit2D(Collider2D& other) override { touchPlayer(other, false); }

    void useSwitch() override;
    int getTriggerType() const override { return TYPE_LEVER; }
    int getObjectType() const override { return OBJ_GEAR_STICK; }
    /// Off, the delayed run stopped.
    void init();
    void onSwitch();
    void offSwitch();

private:
    void play(const char* clip);
};

void registerCGearStick(ComponentRegistry& registry);

} // namespace gloam
