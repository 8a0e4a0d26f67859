/*
 * Gathers the stage objects' component types behind one call, passing the same registry to each
 * type's own register function in turn. Nothing is kept here, and the schemas themselves are built
 * in the components' files. Order matters where one schema inherits another, as the button's and
 * the elevator's do from CTriggerObject.
 */
#include "game/objects/register.h"

#include "game/objects/battery.h"
#include "game/objects/blink_object.h"
#include "game/objects/blink_tell.h"
#include "game/objects/blink_wall.h"
#include "game/objects/button_box.h"
#include "game/objects/button_hint.h"
#include "game/objects/chain.h"
#include "game/objects/child_weight_checker.h"
#include "game/objects/compression_trap.h"
#include "game/objects/crane.h"
#include "game/objects/door.h"
#include "game/objects/elevator.h"
#include "game/objects/follow_target.h"
#include "game/objects/force_area.h"
#include "game/objects/gear_stick.h"
#include "game/objects/key.h"
#include "game/objects/light.h"
#include "game/objects/move_object.h"
#include "game/objects/prop.h"
#include "game/objects/ship.h"
#include "game/objects/swing_door.h"
#include "game/objects/trigger_area.h"
#include "game/objects/trigger_button.h"
#include "game/objects/trigger_object.h"
#include "game/objects/water.h"

namespace gloam {

void registerObjectComponents(ComponentRegistry& registry)
{
    registerCFollowTarget(registry);
    registerCChildWeightChecker(registry);
    registerCChain(registry);
    registerCShip(registry);
    registerCKey(registry);
    // The switch base first: each kind's schema takes over its fields and operations.
    registerCTriggerObject(registry);
    // A new switch kind whose schema inherits CTriggerObject belongs below the base's call too.
    registerCTriggerButton(registry);
    registerCTriggerArea(registry);
    registerCBattery(registry);
    registerCButtonBox(registry);
    registerCGearStick(registry);
    registerCElevator(registry);
    // May follow the elevator, which finds its mover with getComponent in awake and does not name
    // it in its schema. The same holds for the crane further down.
    registerCMoveObject(registry);
    registerCObject(registry);
    registerCSwingDoor(registry);
    registerCForceArea(registry);
    registerCCompressionTrap(registry);
    registerCButtonHint(registry);
    registerCDoor(registry);
    registerCLight(registry);
    registerCBlinkObject(registry);
    registerCBlinkTell(registry);
    registerCBlinkWall(registry);
    registerCCrane(registry);
    registerCWater(registry);
}

} // namespace gloam
