/*
 * A two-position switch: useSwitch looks at isOn and passes to onSwitch or offSwitch, which play
 * their clip and sound and then run their action list, at once or through a delayed routine. Both
 * directions keep that routine in routine_, the one init stops. Both are also registered as
 * operations, so they can be reached without useSwitch.
 */
#include "game/objects/gear_stick.h"

#include "game/objects/trigger_button.h"
#include "platform/anim/animation.h"
#include "platform/audio/audio.h"
#include "platform/core/game_object.h"
#include "platform/core/scene.h"
#include "platform/data/schema.h"

namespace gloam {

void CGearStick::awake()
{
    _animation = gameObject().getComponent<Animation>();
    _sound = gameObject().getComponent<AudioSource>();
    // The stick replaces a CTriggerButton on the same object instead of working beside it.
    if (auto* button = gameObject().getComponent<CTriggerButton>())
        scene().destroyComponent(*button);
    findTargetPosition();
    init();
}

void CGearStick::init()
{
    // A reset runs neither action list: whatever TriggerOn changed stays as it is.
    play("GearStick off");
    isOn = false;
    stopRoutine(routine_);
}

void CGearStick::useSwitch()
{
    if (isOn)
        offSwitch();
    else
        onSwitch();
}

void CGearStick::onSwitch()
{
    ShowConnectionObject();
    play("GearStick on");
    if (_sound && onSoundClip)
        _sound->playOneShot(onSoundClip);
    // isDontUseCamera overrides the delay: with it set, the list runs at once however long
    // fTriggerOnDelay is.
    if (fTriggerOnDelay > kImmediateDelay && !isDontUseCamera)
        keepRoutine(routine_, DelayTrigger(TriggerOn, fTriggerOnDelay));
    else
        TriggerOn.run();
    // Set after TriggerOn has run or been scheduled, so a list that runs at once still finds the
    // old value.
    isOn = true;
}

void CGearStick::offSwitch()
{
    play("GearStick off");
    if (_sound && offSoundClip)
        _sound->playOneShot(offSoundClip);
    if (fTriggerOffDelay > kImmediateDelay && !isDontUseCamera)
        keepRoutine(routine_, DelayTrigger(TriggerOff, fTriggerOffDelay));
    else
        TriggerOff.run();
    isOn = false;
}

void CGearStick::play(const char* clip)
{
    if (_animation)
        _animation->play(clip);
}

void registerCGearStick(ComponentRegistry& registry)
{
    registry.add(Schema<CGearStick>("CGearStick")
                     .inherit<CTriggerObject>()
                     .field("onSoundClip", &CGearStick::onSoundClip)
                     .field("offSoundClip", &CGearStick::offSoundClip)
                     .op<&CGearStick::init>("init")
                     .op<&CGearStick::useSwitch>("useSwitch")
                     .op<&CGearStick::onSwitch>("onSwitch")
                     .op<&CGearStick::offSwitch>("offSwitch"));
}

} // namespace gloam
