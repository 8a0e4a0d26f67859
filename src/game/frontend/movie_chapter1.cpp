/*
 * Finds the film's two wide pictures, hands them to the base class for widening, and copies the
 * glow sprite's current alpha to the television material each frame.
 */
#include "game/frontend/movie_chapter1.h"

#include "platform/core/engine.h"
#include "platform/render/sprite_renderer.h"

namespace gloam {

void CMovieChapter1::awake()
{
    Engine& e = engine();
    story1_1_1 = e.find("story1-1-1");
    story1_4_1 = e.find("story1-4-1");
    glow_ = story1_4_1 ? story1_4_1->getComponent<SpriteRenderer>() : nullptr;
    widenToScreen(story1_1_1);
    widenToScreen(story1_4_1);
    if (tvMaterial)
        tvMaterial->setColor("_Color", {1, 1, 1, 1});
}

// Called from the base update after its null test on tvMaterial.
void CMovieChapter1::followTv(Material& tv)
{
    if (glow_)
        tv.setFloat("_Alpha", glow_->color.a);
}

void registerCMovieChapter1(ComponentRegistry& registry) { registry.add(movieChapterSchema<CMovieChapter1>("CMovieChapter1")); }

} // namespace gloam
