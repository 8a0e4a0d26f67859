#pragma once
// The elevator: a lever-type switch on the same object as a CMoveObject. The player's pull runs
// its lists (which re-aim the mover) and plays the door clip; the clip's end starts the ride,
// which accelerates and brakes, with a motor sound that swells to mid-ride and fades on arrival.
#include "game/objects/trigger_object.h"

#include <vector>

namespace gloam {

class Animation;
class AudioClip;
class AudioSource;
class CMoveObject;

class CElevator : public CTriggerObject {
    CMoveObject* obj = nullptr;
    Animation* _animation = nullptr;
    AudioSource* _sounder = nullptr;
    RoutineHandle routine_;
    /// The current ride has arrived.
    bool isArrival = false;
    /// The current ride goes up.
    bool isPlayUp = false;

public:
    /// [0] door opening, [1] door closing, [2] motor loop.
    std::vector<AudioClip*> audios;

private:
    /// Signed vertical distance of the current ride at its start.
    float distance = 0;
    /// Set by the first use after creation or a reset.
    bool useSound = false;

public:
    /// The player may use the elevator now.
    bool isEnable = true;

    void awake() override;
    void update() override;
    void onTriggerEnter2D(Collider2D& other) override { touchPlayer(other, true); }
    void onTriggerExit2D(Collider2D& other) override { touchPlayer(other, false); }

    void useSwitch() override;
    int getTriggerType() const override { return TYPE_LEVER; }
    int getObjectType() const override { return OBJ_ELEVATOR; }
    bool isSwitchEnabled() const override { return isEnable; }

    void Ani_PlayElevatorUp();
    void Ani_PlayElevatorDown();
    void Finish_ElevatorUpDownMotion();
    void Ani_DoorOpenSound() { doorSound(0); }
    void Ani_DoorCloseSound() { doorSound(1); }
    void PrepareMove();
    void enableSwitch() { isEnable = true; }
    void init();

    bool arrived() const { return isArrival; }
    bool goingUp() const { return isPlayUp; }

private:
    void doorSound(std::size_t index);
    void play(const char* clip);
    static float masterVolume();
};

void registerCElevator(ComponentRegistry& registry);

} // namespace gloam
