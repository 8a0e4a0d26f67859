/*
 * Hands one registry to the keeper's and the banner's own registration functions.
 */
#include "game/progress/register.h"

#include "game/progress/house_ad.h"
#include "game/progress/multi_play_menu_manager.h"

namespace gloam {

void registerProgressComponents(ComponentRegistry& registry)
{
    registerKeeper(registry);
    registerCHouseAD(registry);
}

} // namespace gloam
