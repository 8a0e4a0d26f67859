/*
 * Releases a door by making its body dynamic and puts it back on init. awake must run first, since
 * it records the placement and the body type that init restores. Without a body, onTrigger does
 * nothing and init restores the transform alone.
 */
#include "game/objects/swing_door.h"

#include "platform/core/game_object.h"
#include "platform/data/schema.h"
#include "platform/physics/rigidbody2d.h"

namespace gloam {

void CSwingDoor::awake()
{
    position = transform().localPosition();
    rotation = transform().localEulerAngles();
    scale = transform().localScale();
    body = gameObject().getComponent<Rigidbody2D>();
    if (body)
        bodyType = body->bodyType();
}

void CSwingDoor::onTrigger()
{
    if (body)
        body->setBodyType(BodyType::Dynamic);
}

void CSwingDoor::init()
{
    transform().setLocalPosition(position);
    transform().setLocalEulerAngles(rotation);
    transform().setLocalScale(scale);
    if (!body)
        return;
    // Ends the release, then clears the motion gained while swinging, so the door does not carry
    // it on from its restored place.
    body->setBodyType(bodyType);
    body->setVelocity({});
    body->setAngularVelocity(0);
    teleportBodies(gameObject());
}

void registerCSwingDoor(ComponentRegistry& registry)
{
    registry.add(Schema<CSwingDoor>("CSwingDoor")
                     .op<&CSwingDoor::onTrigger>("onTrigger")
                     .op<&CSwingDoor::offTrigger>("offTrigger")
                     .op<&CSwingDoor::init>("init"));
}

} // namespace gloam
