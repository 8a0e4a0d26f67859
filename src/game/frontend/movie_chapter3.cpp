/*
 * Sets the television material to white once; the base class does the rest each frame.
 */
#include "game/frontend/movie_chapter3.h"


namespace gloam {

void CMovieChapter3::awake()
{
    if (tvMaterial)
        tvMaterial->setColor("_Color", {1, 1, 1, 1});
}

void registerCMovieChapter3(ComponentRegistry& registry) { registry.add(movieChapterSchema<CMovieChapter3>("CMovieChapter3")); }

} // namespace gloam
