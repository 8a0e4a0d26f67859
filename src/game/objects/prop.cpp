/*
 * Records a prop's local placement, body settings, tag and parent in start, and writes them all
 * back in init. In between, collisions may hang a box under a carrier and release it again, and
 * the registered operations may switch its body type or parent. init undoes these changes whatever
 * state the prop is in.
 */
#include "game/objects/prop.h"

#include "platform/core/game_object.h"
#include "platform/data/schema.h"
#include "platform/physics/rigidbody2d.h"

namespace gloam {

namespace {

bool ridesOn(const GameObject& self, const Collision2D& collision)
{
    return self.compareTag("BOX") && collision.gameObject && collision.gameObject->compareTag("TRANSPORT");
}

} // namespace

void CObject::start()
{
    position = transform().localPosition();
    rotation = transform().localEulerAngles();
    scale = transform().localScale();
    body = gameObject().getComponent<Rigidbody2D>();
    if (body) {
        bodyType = body->bodyType();
        defaultGravityScale = body->gravityScale();
    }
    defaultTag = gameObject().tag();
    parent = gameObject().parent();
}

void CObject::onCollisionEnter2D(const Collision2D& collision)
{
    if (ridesOn(gameObject(), collision))
        gameObject().setParent(collision.gameObject, true);
}

// The parent test matters when a box passes between carriers: touching B while still on A makes B
// the parent, and the later exit from A must not detach it from B.
void CObject::onCollisionExit2D(const Collision2D& collision)
{
    // Off the carrier the box belongs to the scene root, not to where it started.
    if (ridesOn(gameObject(), collision) && gameObject().parent() == collision.gameObject)
        gameObject().setParent(nullptr, true);
}

void CObject::ChangeBodyTypeToKinematic()
{
    if (body)
        body->setBodyType(BodyType::Kinematic);
}

void CObject::ChangeBodyTypeToDynamic()
{
    if (body)
        body->setBodyType(BodyType::Dynamic);
}

void CObject::setDefaultParent() { gameObject().setParent(parent, true); }

void CObject::init()
{
    if (!started())
        return; // nothing stored yet: it still stands where the scene put it
    if (body) {
        // Speed gathered before the reset would otherwise carry the prop away from its restored
        // place.
        body->setVelocity({});
        body->setAngularVelocity(0);
        body->setBodyType(bodyType);
        body->setGravityScale(defaultGravityScale);
    }
    gameObject().setTag(defaultTag);
    // The parent comes before the placement, because the stored values are local to it. A box
    // stored at x 2 under a parent at 10 belongs at 12; written while under a carrier at 30, it
    // would land at 32. World placement need not be kept, as the next lines overwrite it.
    gameObject().setParent(parent, false);
    transform().setLocalPosition(position);
    transform().setLocalEulerAngles(rotation);
    transform().setLocalScale(scale);
    // Comes last so that the bodies are moved to the finished transform.
    teleportBodies(gameObject());
}

void registerCObject(ComponentRegistry& registry)
{
    registry.add(Schema<CObject>("CObject")
                     .op<&CObject::ChangeBodyTypeToKinematic>("ChangeBodyTypeToKinematic")
                     .op<&CObject::ChangeBodyTypeToDynamic>("ChangeBodyTypeToDynamic")
                     .op<&CObject::setDefaultParent>("setDefaultParent")
                     .op<&CObject::init>("init"));
}

} // namespace gloam
