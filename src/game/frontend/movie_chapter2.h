#pragma once
// The second film's driver: the noise over the television follows the glow's alpha and takes the
// colour of the balloon that the first question chose.
#include "game/frontend/movie_chapter.h"

namespace gloam {

class ComponentRegistry;
class SpriteRenderer;

class CMovieChapter2 : public CMovieChapter {
public:
    GameObject* story1_4_1 = nullptr;
    GameObject* story1_4_2 = nullptr;

    void awake() override;

private:
    void followTv(Material& tv) override;

    SpriteRenderer* glow_ = nullptr;
    SpriteRenderer* tint_ = nullptr;
};

void registerCMovieChapter2(ComponentRegistry& registry);

} // namespace gloam
