#include "game/frontend/register.h"

#include "game/frontend/credits.h"

namespace gloam {

void registerFrontendComponents(ComponentRegistry& registry) { registerCCredits(registry); }

} // namespace gloam
