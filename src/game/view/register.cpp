/*
 * Adds the view components to the given registry by calling the registration function of each in
 * turn.
 */
#include "game/view/register.h"

#include "game/view/film_grain.h"
#include "game/view/parallax.h"
#include "game/view/smooth_follow.h"

namespace gloam {

void registerViewComponents(ComponentRegistry& registry)
{
    registerSmoothFollow(registry);
    registerCParallax(registry);
    registerCPostProcessing(registry);
}

} // namespace gloam
