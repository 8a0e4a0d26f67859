#pragma once
// The third film's driver: the television's noise, white.
#include "game/frontend/movie_chapter.h"

namespace gloam {

class ComponentRegistry;

class CMovieChapter3 : public CMovieChapter {
public:
    void awake() override;
};

void registerCMovieChapter3(ComponentRegistry& registry);

} // namespace gloam
