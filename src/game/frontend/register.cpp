/*
 * Hands one registry to the registration functions of the front-end components in turn, so that a
 * caller needs a single call. A new front-end component has to be added to this list before scene
 * data can name it.
 */
#include "game/frontend/register.h"

#include "game/frontend/controls_screen.h"
#include "game/frontend/credits.h"
#include "game/frontend/movie.h"
#include "game/frontend/movie_chapter1.h"
#include "game/frontend/movie_chapter2.h"
#include "game/frontend/movie_chapter3.h"
#include "game/frontend/movie_chapter_ending.h"
#include "game/frontend/stage_button.h"
#include "game/frontend/stage_map.h"
#include "game/frontend/title_menu.h"

namespace gloam {

void registerFrontendComponents(ComponentRegistry& registry)
{
    registerControlsScreen(registry);
    registerCCredits(registry);
    registerCMovie(registry);
    registerCMovieChapter1(registry);
    registerCMovieChapter2(registry);
    registerCMovieChapter3(registry);
    registerCMovieChapterEnding(registry);
    registerCUI(registry);
    registerCStageButton(registry);
    registerCStageMap(registry);
}

} // namespace gloam
