#include "game/register.h"

#include "game/sandbox/sandbox_components.h"

namespace gloam {

void registerGameComponents(ComponentRegistry& registry)
{
    registerSandboxComponents(registry);
}

} // namespace gloam
