#include "game/stage/object_init.h"

#include "game/objects/battery.h"
#include "game/objects/blink_object.h"
#include "game/objects/blink_wall.h"
#include "game/objects/button_box.h"
#include "game/objects/child_weight_checker.h"
#include "game/objects/door.h"
#include "game/objects/elevator.h"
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
#include "game/objects/water.h"
#include "game/player/player.h"

#include <algorithm>
#include <vector>

namespace gloam {

namespace {

/// The key comes back, and the player no longer holds it.
void initKey(GameObject& object, CPlayer* player)
{
    CKey* key = object.getComponent<CKey>();
    if (!key)
        return;
    key->init();
    if (player)
        player->hasKey = false;
}

std::vector<ObjectInitKind>& table()
{
    // One row per kind, in this order, as each stage object arrives:
    //    1 CMoveObject      {1, &initFirst<CMoveObject>}
    //    2 CObject          3 CBattery        4 CSwingDoor      5 CWater
    //    6 CElevator        7 CBlinkObject    8 CGearStick      9 CTriggerArea
    //   10 CForceArea      11 CShip          12 CLight
    //   13 CKey            its init, then the player's hasKey = false
    //   14 CTriggerButton  15 CDoor          16 CButtonBox
    // A blinking wall stands again with its blinking object's new shown phase; a crane's scale
    // reads as at the stage start until it has weighed its loads again.
    static std::vector<ObjectInitKind> kinds = {
        {1, &initFirst<CMoveObject>},
        {1, &initFirst<CChildWeightChecker>},
        {2, &initFirst<CObject>},
        {3, &initFirst<CBattery>},
        {4, &initFirst<CSwingDoor>},
        {5, &initFirst<CWater>},
        {6, &initFirst<CElevator>},
        {7, &initFirst<CBlinkObject>},
        {7, &initFirst<CBlinkWall>},
        {8, &initFirst<CGearStick>},
        {9, &initFirst<CTriggerArea>},
        {10, &initFirst<CForceArea>},
        {11, &initFirst<CShip>},
        {12, &initFirst<CLight>},
        {13, &initKey},
        {14, &initFirst<CTriggerButton>},
        {15, &initFirst<CDoor>},
        {16, &initFirst<CButtonBox>},
    };
    return kinds;
}

} // namespace

std::span<const ObjectInitKind> objectInitKinds() { return table(); }

ScopedObjectInitKind::ScopedObjectInitKind(ObjectInitKind kind) : kind_(kind)
{
    auto& kinds = table();
    auto at = std::upper_bound(kinds.begin(), kinds.end(), kind.order,
                               [](int order, const ObjectInitKind& k) { return order < k.order; });
    kinds.insert(at, kind);
}

ScopedObjectInitKind::~ScopedObjectInitKind()
{
    auto& kinds = table();
    auto it = std::find_if(kinds.begin(), kinds.end(),
                           [this](const ObjectInitKind& k) { return k.order == kind_.order && k.init == kind_.init; });
    if (it != kinds.end())
        kinds.erase(it);
}

} // namespace gloam
