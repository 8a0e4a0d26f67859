#include "game/objects/register.h"

#include "game/objects/follow_target.h"

namespace gloam {

void registerObjectComponents(ComponentRegistry& registry) { registerCFollowTarget(registry); }

} // namespace gloam
