/*
 * Runs a ride in stages that hand over through flags shared with the CMoveObject on the same
 * object. useSwitch starts the switch list and picks a clip by the mover's direction,
 * Finish_ElevatorUpDownMotion sets the mover going, and update watches for arrival while shaping
 * the motor sound. PrepareMove then lowers bMove and isArrival, which the next departure clip
 * needs. isEnable drops on use and comes back through enableSwitch or init.
 */
#include "game/objects/elevator.h"

#include "game/objects/move_object.h"
#include "game/objects/trigger_button.h"
#include "game/progress/progress_keeper.h"
#include "platform/anim/animation.h"
#include "platform/audio/audio.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/scene.h"
#include "platform/data/schema.h"

namespace gloam {

void CElevator::awake()
{
    obj = gameObject().getComponent<CMoveObject>();
    if (!obj)
        log::warning("CElevator on " + gameObject().path() + " needs a CMoveObject on the same object; it cannot ride");
    _animation = gameObject().getComponent<Animation>();
    _sounder = gameObject().getComponent<AudioSource>();
    // A floor button on the same object would answer whatever enters the trigger with its own
    // lists, besides the player's pull.
    if (auto* button = gameObject().getComponent<CTriggerButton>())
        scene().destroyComponent(*button);
    findTargetPosition();
    gameObject().setTag("ELEVATOR");
    init();
}

void CElevator::init()
{
    useSound = false;
    isOn = false;
    if (obj)
        obj->bMove = false;
    isArrival = false;
    isEnable = true;
    play("elevator down end");
    // A list still waiting out its delay would otherwise run after the reset and re-aim the mover.
    stopRoutine(routine_);
}

void CElevator::useSwitch()
{
    useSound = true;
    isEnable = false;
    // The lists re-aim the mover; run at once, they decide the direction tested below.
    if (isOn) {
        isOn = false;
        keepRoutine(routine_, runWithDelay(TriggerOff, fTriggerOffDelay));
    } else {
        isOn = true;
        keepRoutine(routine_, runWithDelay(TriggerOn, fTriggerOnDelay));
    }
    // Target minus position: from height 2 to height 5 gives 3, so up. A difference of 0 counts as
    // down.
    if (obj && obj->getDir().y > 0)
        Ani_PlayElevatorUp();
    else
        Ani_PlayElevatorDown();
}

void CElevator::Ani_PlayElevatorUp()
{
    // While the mover runs, neither the clip nor isPlayUp may change, because update picks the
    // arrival clip by isPlayUp.
    if (!obj || obj->bMove)
        return;
    if (!isArrival)
        play("elevator up");
    isPlayUp = true;
}

void CElevator::Ani_PlayElevatorDown()
{
    if (!obj || obj->bMove)
        return;
    if (!isArrival)
        play("elevator down");
    isPlayUp = false;
}

void CElevator::Finish_ElevatorUpDownMotion()
{
    if (!obj)
        return;
    obj->bMove = true;
    // With repeating left on, the mover would turn around at the target instead of staying there.
    obj->isRepeatMoving = false;
    isArrival = false;
    // Must be taken before the mover steps, since update divides the remaining height by it.
    distance = obj->getDir().y;
    // The size test covers index 2, the motor loop. It starts at volume 0 and update raises it as
    // the ride proceeds.
    if (useSound && _sounder && audios.size() > 2) {
        _sounder->setVolume(0);
        _sounder->setLoop(true);
        _sounder->setClip(audios[2]);
        _sounder->play();
    }
}

void CElevator::update()
{
    if (!obj || !obj->bMove || isArrival)
        return;
    // isArrival makes this branch run once per ride, as the early return above then skips later
    // frames.
    if (obj->isArrivalDes()) {
        if (_sounder) {
            _sounder->setLoop(false);
            _sounder->stop();
        }
        play(isPlayUp ? "elevator up end" : "elevator down end");
        isArrival = true;
    }
    if (!_sounder)
        return;
    // The share of the ride still to go: 1 at the start, 0 at the end. A ride with no height
    // to cover (already at its target) makes no motor sound.
    float a = distance != 0 ? obj->getDir().y / distance : 0;
    // Rises to one half at mid-ride and falls again: of a height of 4, 3 to go gives 0.25, 2 gives
    // 0.5 and 1 gives 0.25. Going down, both heights are negative and the signs cancel.
    _sounder->setVolume((a > 0.5f ? 1 - a : a) * masterVolume());
}

void CElevator::PrepareMove()
{
    if (obj)
        obj->bMove = false;
    isArrival = false;
}

void CElevator::doorSound(std::size_t index)
{
    if (audios.empty() || !useSound || !_sounder || index >= audios.size() || !audios[index])
        return;
    // The ride leaves the shared source at whatever volume update set last, near 0 on arrival,
    // which would swallow the door sound.
    _sounder->setVolume(1);
    _sounder->playOneShot(audios[index]);
}

void CElevator::play(const char* clip)
{
    if (_animation && _animation->clip(clip))
        _animation->play(clip);
}

float CElevator::masterVolume()
{
    // A stored volume of 80 gives 0.8; without a keeper the motor plays at full scale.
    MultiPlayMenuManager* keeper = MultiPlayMenuManager::Instance;
    return keeper ? static_cast<float>(keeper->mProgress.data.iVolume) * 0.01f : 1.0f;
}

void registerCElevator(ComponentRegistry& registry)
{
    registry.add(Schema<CElevator>("CElevator")
                     .inherit<CTriggerObject>()
                     .field("audios", &CElevator::audios)
                     .field("isEnable", &CElevator::isEnable)
                     .op<&CElevator::useSwitch>("useSwitch")
                     .op<&CElevator::Ani_PlayElevatorUp>("Ani_PlayElevatorUp")
                     .op<&CElevator::Ani_PlayElevatorDown>("Ani_PlayElevatorDown")
                     .op<&CElevator::Finish_ElevatorUpDownMotion>("Finish_ElevatorUpDownMotion")
                     .op<&CElevator::Ani_DoorOpenSound>("Ani_DoorOpenSound")
                     .op<&CElevator::Ani_DoorCloseSound>("Ani_DoorCloseSound")
                     .op<&CElevator::PrepareMove>("PrepareMove")
                     .op<&CElevator::enableSwitch>("enableSwitch")
                     .op<&CElevator::init>("init"));
}

} // namespace gloam
