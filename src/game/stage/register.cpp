/*
 * Fills the registry with the stage's component types by handing it to each type's own
 * registration function in turn.
 */
#include "game/stage/register.h"

#include "game/stage/check_point.h"
#include "game/stage/hint_ghost.h"
#include "game/stage/stage_controller.h"
#include "game/stage/touch_buttons.h"

namespace gloam {

void registerStageComponents(ComponentRegistry& registry)
{
    registerCGame(registry);
    registerCController(registry);
    registerCCheckPoint(registry);
    registerCHintGhost(registry);
}

} // namespace gloam
