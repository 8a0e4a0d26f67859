/*
 * Keeps a powered flag and starts a clip when it changes; the trigger lists run later, when the
 * clip's events call onBatteryPower or offBatteryPower. useSwitch toggles the flag, PowerOn and
 * PowerOff set it one way, and update clears it in water. Both delayed runs are kept in routine_,
 * which init stops.
 */
#include "game/objects/battery.h"

#include "game/objects/trigger_button.h"
#include "platform/anim/animation.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/scene.h"
#include "platform/data/schema.h"
#include "platform/physics/box_collider2d.h"
#include "platform/physics/physics_world.h"

namespace gloam {

void CBattery::awake()
{
    _animation = gameObject().getComponent<Animation>();
    box = gameObject().getComponent<BoxCollider2D>();
    // A floor button's own reactions would fight the battery's.
    if (auto* button = gameObject().getComponent<CTriggerButton>())
        scene().destroyComponent(*button);
    findTargetPosition();
    physics_ = engine().system<PhysicsWorld>();
    // Last, because init plays a clip and so needs _animation already looked up.
    init();
}

// Restores the powered state without calling TriggerOn itself: the idle clip is played instead of
// the switching one, and a delayed run still waiting is dropped.
void CBattery::init()
{
    isOn = true;
    stopRoutine(routine_);
    onBatteryIdle();
}

void CBattery::update()
{
    if (!isOn || !box || !physics_)
        return;
    Vec3 centre = box->bounds().center;
    // The collider's own size, unrotated: water is a level box, and so is the test.
    if (physics_->overlapBox({centre.x, centre.y}, box->size(), 0, LayerMask(kWaterLayerMask))) {
        // The list runs when the clip's event calls offBatteryPower.
        play("battery off");
        // Clearing the flag ends the polling, so the clip starts once instead of again on each
        // tick under water. A battery switched on while still submerged goes off at the next
        // update.
        isOn = false;
    }
}

// Flips the flag at once, not at the clip's end, so a second use during the clip reverses it.
void CBattery::useSwitch()
{
    if (isOn) {
        play("battery off");
        isOn = false;
    } else {
        play("battery on");
        isOn = true;
    }
}

void CBattery::PowerOn()
{
    if (isOn)
        return;
    play("battery on");
    isOn = true;
}

void CBattery::PowerOff()
{
    if (!isOn)
        return;
    play("battery off");
    isOn = false;
}

void CBattery::onBatteryPower()
{
    // Unlike the button box, the battery keeps its delay even with its looks switched off.
    if (!(fTriggerOnDelay > kImmediateDelay)) {
        // A delay of kImmediateDelay or less runs the list here, without the look even when
        // use_ON_ShowConnection is set.
        TriggerOn.run();
        return;
    }
    if (use_ON_ShowConnection)
        ShowConnectionObject();
    keepRoutine(routine_, DelayTrigger(TriggerOn, fTriggerOnDelay));
}

// Mirrors onBatteryPower. Neither tests isOn, so the list runs whatever the flag says by then.
void CBattery::offBatteryPower()
{
    if (!(fTriggerOffDelay > kImmediateDelay)) {
        TriggerOff.run();
        return;
    }
    if (use_OFF_ShowConnection)
        ShowConnectionObject();
    keepRoutine(routine_, DelayTrigger(TriggerOff, fTriggerOffDelay));
}

void CBattery::onBatteryIdle() { play("battery on idle"); }

void CBattery::offBatteryIdle() { play("battery off idle"); }

void CBattery::play(const char* clip)
{
    if (_animation)
        _animation->play(clip);
}

void registerCBattery(ComponentRegistry& registry)
{
    registry.add(Schema<CBattery>("CBattery")
                     .inherit<CTriggerObject>()
                     .field("use_ON_ShowConnection", &CBattery::use_ON_ShowConnection)
                     .field("use_OFF_ShowConnection", &CBattery::use_OFF_ShowConnection)
                     .op<&CBattery::init>("init")
                     .op<&CBattery::useSwitch>("useSwitch")
                     .op<&CBattery::PowerOn>("PowerOn")
                     .op<&CBattery::PowerOff>("PowerOff")
                     .op<&CBattery::onBatteryPower>("onBatteryPower")
                     .op<&CBattery::offBatteryPower>("offBatteryPower")
                     .op<&CBattery::onBatteryIdle>("onBatteryIdle")
                     .op<&CBattery::offBatteryIdle>("offBatteryIdle"));
}

} // namespace gloam
