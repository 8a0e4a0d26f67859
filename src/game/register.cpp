#include "game/register.h"

#include "game/objects/register.h"
#include "game/player/register.h"
#include "game/sandbox/sandbox_components.h"
#include "game/stage/register.h"
#include "game/view/register.h"

namespace gloam {

void registerGameComponents(ComponentRegistry& registry)
{
    registerObjectComponents(registry);
    registerPlayerComponents(registry);
    registerViewComponents(registry);
    registerStageComponents(registry);
    registerSandboxComponents(registry);
}

} // namespace gloam
