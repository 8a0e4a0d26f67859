/*
 * Passes one registry through the registration function of each game area, which makes their
 * component types available to scene files. A new area needs its call added here, or its
 * components stay unknown to the registry.
 */
#include "game/register.h"

#include "game/frontend/register.h"
#include "game/objects/register.h"
#include "game/player/register.h"
#include "game/progress/register.h"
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
    registerProgressComponents(registry);
    registerFrontendComponents(registry);
    registerSandboxComponents(registry);
}

} // namespace gloam
