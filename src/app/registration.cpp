/*
 * Fills the global component registry, platform types before game types, behind a flag that makes
 * later calls return at once.
 */
#include "app/registration.h"

#include "game/register.h"
#include "platform/data/schema.h"
#include "platform/register.h"

namespace gloam {

void registerComponentTypes()
{
    static bool done = false;
    if (done)
        return;
    done = true;
    registerPlatformComponents(ComponentRegistry::global());
    registerGameComponents(ComponentRegistry::global());
}

} // namespace gloam
