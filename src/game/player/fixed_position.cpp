/*
 * Registers the cart height marker, whose one field CPlayer::correctCartHeight applies as world Y.
 */
#include "game/player/fixed_position.h"

#include "platform/data/schema.h"

namespace gloam {

void registerCFixedPosition(ComponentRegistry& registry)
{
    registry.add(Schema<CFixedPosition>("CFixedPosition").field("fFixedPositionY", &CFixedPosition::fFixedPositionY));
}

} // namespace gloam
