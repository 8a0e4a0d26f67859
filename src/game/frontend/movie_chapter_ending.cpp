/*
 * Registers the ending driver with the shared film schema and nothing more.
 */
#include "game/frontend/movie_chapter_ending.h"

namespace gloam {

void registerCMovieChapterEnding(ComponentRegistry& registry)
{
    registry.add(movieChapterSchema<CMovieChapterEnding>("CMovieChapterEnding"));
}

} // namespace gloam
