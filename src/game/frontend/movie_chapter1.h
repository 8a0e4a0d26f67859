#pragma once
// The first film's driver: the room and the television widened to the screen, and the noise over
// the screen following the glow's alpha.
#include "game/frontend/movie_chapter.h"

namespace gloam {

class ComponentRegistry;
class SpriteRenderer;

class CMovieChapter1 : public CMovieChapter {
public:
    GameObject* story1_1_1 = nullptr;
    GameObject* story1_4_1 = nullptr;

    void awake() override;

private:
    void followTv(Material& tv) override;

    SpriteRenderer* glow_ = nullptr;
};

void registerCMovieChapter1(ComponentRegistry& registry);

} // namespace gloam
