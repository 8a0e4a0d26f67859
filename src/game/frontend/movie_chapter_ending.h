#pragma once
// An ending film's driver: it only hands the film's end (or a skip) to the scene's list.
#include "game/frontend/movie_chapter.h"

namespace gloam {

class ComponentRegistry;

class CMovieChapterEnding : public CMovieChapter {};

void registerCMovieChapterEnding(ComponentRegistry& registry);

} // namespace gloam
