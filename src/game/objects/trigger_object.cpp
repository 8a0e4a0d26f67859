#include "game/objects/trigger_object.h"

#include "game/helpers.h"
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

bool CTriggerObject::hasArea()
{
    areaColliders_.clear();
    gameObject().getComponentsInChildren(areaColliders_);
    for (const Collider2D* c : areaColliders_)
        if (c->isTrigger() && c->isActiveAndEnabled())
            return true;
    return false;
}

bool CTriggerObject::areaOverlaps(const Collider2D& other)
{
    areaColliders_.clear();
    gameObject().getComponentsInChildren(areaColliders_);
    Bounds b = other.bounds();
    for (const Collider2D* c : areaColliders_) {
        if (!c->isTrigger() || !c->isActiveAndEnabled())
            continue;
        Bounds a = c->bounds();
        if (a.min().x < b.max().x && b.min().x < a.max().x && a.min().y < b.max().y && b.min().y < a.max().y)
            return true;
    }
    return false;
}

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
    // A switch with no area of its own here (a battery pushed as a box) is not one the player
    // stands at: its body touching and leaving the player says nothing about the switch the
    // player does stand at.
    if (!hasArea())
        return;
    // Only the switch's trigger area counts: the player's own collider is a trigger, so a solid
    // part of the switch (a battery's body) touching it reports as well.
    bool inArea = areaOverlaps(other);
    if (entering && inArea)
        player->setTouchTrigger(&gameObject());
    // Leaving clears whatever switch the player stood at, even where two areas overlap.
    if (!entering && !inArea)
        player->setTouchTrigger(nullptr);
}

const void* loadOf(const Collider2D& collider)
{
    constexpr int kPlayerLightLayer = 8;
    if (collider.layer() == kPlayerLightLayer)
        return nullptr;
    if (const Rigidbody2D* body = collider.attachedRigidbody())
        return body;
    return &collider;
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
