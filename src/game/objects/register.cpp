#include "game/objects/register.h"

#include "game/objects/battery.h"
#include "game/objects/button_box.h"
#include "game/objects/chain.h"
#include "game/objects/child_weight_checker.h"
#include "game/objects/follow_target.h"
#include "game/objects/gear_stick.h"
#include "game/objects/key.h"
#include "game/objects/post_processing.h"
#include "game/objects/ship.h"
#include "game/objects/trigger_area.h"
#include "game/objects/trigger_button.h"
#include "game/objects/trigger_object.h"

namespace gloam {

void registerObjectComponents(ComponentRegistry& registry)
{
    registerCFollowTarget(registry);
    registerCChildWeightChecker(registry);
    registerCChain(registry);
    registerCShip(registry);
    registerCPostProcessing(registry);
    registerCKey(registry);
    // The switch base first: each kind's schema takes over its fields and operations.
    registerCTriggerObject(registry);
    registerCTriggerButton(registry);
    registerCTriggerArea(registry);
    registerCBattery(registry);
    registerCButtonBox(registry);
    registerCGearStick(registry);
}

} // namespace gloam
