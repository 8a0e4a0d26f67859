/*
 * Passes the registry on to each stage component's own registration function.
 */
#include "game/stage/register.h"

#include "game/stage/cgame.h"
#include "game/stage/check_point.h"
#include "game/stage/controller.h"

namespace gloam {

void registerStageComponents(ComponentRegistry& registry)
{
    registerCGame(registry);
    registerCController(registry);
    registerCCheckPoint(registry);
}

} // namespace gloam
