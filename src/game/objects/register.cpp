#include "game/objects/register.h"

#include "game/objects/chain.h"
#include "game/objects/child_weight_checker.h"
#include "game/objects/follow_target.h"
#include "game/objects/post_processing.h"
#include "game/objects/ship.h"

namespace gloam {

void registerObjectComponents(ComponentRegistry& registry)
{
    registerCFollowTarget(registry);
    registerCChildWeightChecker(registry);
    registerCChain(registry);
    registerCShip(registry);
    registerCPostProcessing(registry);
}

} // namespace gloam
