/*
 * Gathers the player's component registrations behind one call, handing the same registry to each
 * of them in turn.
 */
#include "game/player/register.h"

#include "game/player/character_controller_2d.h"
#include "game/player/fixed_position.h"
#include "game/player/player.h"

namespace gloam {

void registerPlayerComponents(ComponentRegistry& registry)
{
    registerCharacterController2D(registry);
    registerCPlayer(registry);
    registerCFixedPosition(registry);
}

} // namespace gloam
