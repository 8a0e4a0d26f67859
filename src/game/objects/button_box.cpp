/*
 * Switches between on and off, each change playing its clip and running its list either at once or
 * through a delayed routine. useSwitch picks the direction from isOn; onSwitch and offSwitch can
 * also be called directly and do nothing when the box is already in that state. Unlike the
 * battery, it starts the lists itself and does not wait for clip events.
 */
#include "game/objects/button_box.h"

#include "game/objects/trigger_button.h"
#include "platform/anim/animation.h"
#include "platform/core/game_object.h"
#include "platform/core/scene.h"
#include "platform/data/schema.h"

namespace gloam {

void CButtonBox::awake()
{
    _animation = gameObject().getComponent<Animation>();
    if (auto* button = gameObject().getComponent<CTriggerButton>())
        scene().destroyComponent(*button);
    findTargetPosition();
    init();
}

// Returns to off without running TriggerOff; awake calls it last, as the clip needs _animation.
void CButtonBox::init()
{
    play("ButtonBoxOff");
    isOn = false;
    stopRoutine(routine_);
}

void CButtonBox::useSwitch()
{
    if (isOn)
        offSwitch();
    else
        onSwitch();
}

void CButtonBox::onSwitch()
{
    if (isOn)
        return;
    ShowConnectionObject();
    play("ButtonBoxOn");
    // With looks switched off nothing shows what the delay waits for, so the list runs at once.
    if (fTriggerOnDelay > kImmediateDelay && !isDontUseCamera)
        keepRoutine(routine_, DelayTrigger(TriggerOn, fTriggerOnDelay));
    else
        TriggerOn.run();
    // Set after the list, so actions that run at once still find isOn false.
    isOn = true;
}

void CButtonBox::offSwitch()
{
    if (!isOn)
        return;
    play("ButtonBoxOff");
    // The same two conditions as for switching on, but with no look first.
    if (fTriggerOffDelay > kImmediateDelay && !isDontUseCamera)
        keepRoutine(routine_, DelayTrigger(TriggerOff, fTriggerOffDelay));
    else
        TriggerOff.run();
    isOn = false;
}

void CButtonBox::play(const char* clip)
{
    if (_animation)
        _animation->play(clip);
}

void registerCButtonBox(ComponentRegistry& registry)
{
    registry.add(Schema<CButtonBox>("CButtonBox")
                     .inherit<CTriggerObject>()
                     .field("use_ON_ShowConnection", &CButtonBox::use_ON_ShowConnection)
                     .field("use_OFF_ShowConnection", &CButtonBox::use_OFF_ShowConnection)
                     .op<&CButtonBox::init>("init")
                     .op<&CButtonBox::useSwitch>("useSwitch")
                     .op<&CButtonBox::onSwitch>("onSwitch")
                     .op<&CButtonBox::offSwitch>("offSwitch"));
}

} // namespace gloam
