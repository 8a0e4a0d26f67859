/*
 * Copies the target's x and y onto this object in both the frame and the physics step; without a
 * target the object stays where it is.
 */
#include "game/objects/follow_target.h"

#include "platform/core/game_object.h"
#include "platform/data/schema.h"

namespace gloam {

void CFollowTarget::follow()
{
    if (!target)
        return;
    Vec3 p = target->transform().position();
    transform().setPosition({p.x, p.y, 0});
}

void registerCFollowTarget(ComponentRegistry& registry)
{
    registry.add(Schema<CFollowTarget>("CFollowTarget").field("target", &CFollowTarget::target));
}

} // namespace gloam
