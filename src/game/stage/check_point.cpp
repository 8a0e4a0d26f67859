/*
 * Turns the player's first entry into the trigger into the respawn place: the checkpoint hands its
 * number and its own position to the player, then ignores later entries until init() clears the
 * flag.
 */
#include "game/stage/check_point.h"

#include "game/player/player.h"
#include "platform/data/schema.h"
#include "platform/physics/collider2d.h"
#include "platform/physics/rigidbody2d.h"

namespace gloam {

namespace {

CPlayer* playerOf(Collider2D& collider)
{
    if (CPlayer* p = collider.gameObject().getComponent<CPlayer>())
        return p;
    // The collider may sit on another object than the one with CPlayer, so the object owning the
    // attached rigidbody is asked second; null means neither has one.
    Rigidbody2D* body = collider.attachedRigidbody();
    return body ? body->gameObject().getComponent<CPlayer>() : nullptr;
}

} // namespace

void CCheckPoint::onTriggerEnter2D(Collider2D& other)
{
    if (useEvent || !other.gameObject().compareTag("Player"))
        return;
    CPlayer* player = playerOf(other);
    if (!player)
        return;
    useEvent = true;
    player->setCheckPoint(iNumber);
    Vec3 p = transform().position();
    player->setPlayerInitPosition(p);
}

// Arms the checkpoint again, without touching what the player already stored.
void CCheckPoint::init() { useEvent = false; }

void registerCCheckPoint(ComponentRegistry& registry)
{
    registry.add(Schema<CCheckPoint>("CCheckPoint")
                     .field("iNumber", &CCheckPoint::iNumber)
                     .field("InitObjects", &CCheckPoint::InitObjects)
                     .field("useEvent", &CCheckPoint::useEvent)
                     .op<&CCheckPoint::init>("init"));
}

} // namespace gloam
