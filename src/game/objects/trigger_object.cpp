#include "game/objects/trigger_object.h"

#include "game/etc.h"
#include "game/player/player.h"
#include "game/view/smooth_follow.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/data/schema.h"
#include "platform/physics/collider2d.h"
#include "platform/physics/rigidbody2d.h"

namespace gloam {

void CTriggerObject::ShowConnectionObject()
{
    if (useOnlyOnceCameraShow && isUsedCamera)
        return;
    if (isDontUseCamera)
        return;
    if (!ShowCameraTarget || !Camera)
        return;
    if (auto* follow = Camera->getComponent<SmoothFollow>())
        follow->ChangeTargetAndReturn(ShowCameraTarget, fConnectionObjectShowTime);
    // Marked whether or not the camera takes the look (it ignores one while the player is dead).
    isUsedCamera = true;
}

RoutineHandle CTriggerObject::DelayTrigger(ActionList& list, float fDelay)
{
    // The wait is in game time: it stands still while paused and stretches at time scale 0.8.
    return engine().routines().waitSeconds(this, fDelay, [&list] { list.run(); });
}

RoutineHandle CTriggerObject::runWithDelay(ActionList& list, float delay)
{
    if (delay > kImmediateDelay)
        return DelayTrigger(list, delay);
    list.run();
    return {};
}

void CTriggerObject::stopRoutine(RoutineHandle& handle)
{
    if (handle)
        engine().routines().stop(handle);
    handle = {};
}

void CTriggerObject::findTargetPosition() { TargetPosition = Etc::getChildGameObject(&gameObject(), "TargetPosition"); }

void CTriggerObject::touchPlayer(Collider2D& other, bool entering)
{
    if (!other.gameObject().compareTag("Player"))
        return;
    CPlayer* player = other.gameObject().getComponent<CPlayer>();
    if (!player)
        if (Rigidbody2D* body = other.attachedRigidbody())
            player = body->gameObject().getComponent<CPlayer>();
    if (!player)
        return;
    // Leaving clears whatever switch the player stood at, even where two areas overlap.
    player->setTouchTrigger(entering ? &gameObject() : nullptr);
}

void registerCTriggerObject(ComponentRegistry& registry)
{
    registry.add(Schema<CTriggerObject>("CTriggerObject")
                     .field("TriggerOn", &CTriggerObject::TriggerOn)
                     .field("TriggerOff", &CTriggerObject::TriggerOff)
                     .field("Camera", &CTriggerObject::Camera)
                     .field("ShowCameraTarget", &CTriggerObject::ShowCameraTarget)
                     .field("fConnectionObjectShowTime", &CTriggerObject::fConnectionObjectShowTime)
                     .field("fTriggerOnDelay", &CTriggerObject::fTriggerOnDelay)
                     .field("fTriggerOffDelay", &CTriggerObject::fTriggerOffDelay)
                     .field("useOnlyOnceCameraShow", &CTriggerObject::useOnlyOnceCameraShow)
                     .op<&CTriggerObject::ShowConnectionObject>("ShowConnectionObject")
                     .op<&CTriggerObject::enableCamera>("enableCamera")
                     .op<&CTriggerObject::disableCamera>("disableCamera"));
}

} // namespace gloam
