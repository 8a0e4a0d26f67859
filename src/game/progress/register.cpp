/*
 * Passes the caller's registry on to each component's own register function, keeper first.
 */
#include "game/progress/register.h"

#include "game/progress/house_ad.h"
#include "game/progress/progress_keeper.h"

namespace gloam {

void registerProgressComponents(ComponentRegistry& registry)
{
    registerKeeper(registry);
    registerCHouseAD(registry);
}

} // namespace gloam
