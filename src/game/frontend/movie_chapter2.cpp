/*
 * Looks up the glow and tint sprites once, then passes their current alpha and colour to the
 * television material each frame.
 */
#include "game/frontend/movie_chapter2.h"

#include "platform/core/engine.h"
#include "platform/render/sprite_renderer.h"

namespace gloam {

void CMovieChapter2::awake()
{
    Engine& e = engine();
    story1_4_1 = e.find("story1-4-1");
    story1_4_2 = e.find("story1-4-2");
    glow_ = story1_4_1 ? story1_4_1->getComponent<SpriteRenderer>() : nullptr;
    tint_ = story1_4_2 ? story1_4_2->getComponent<SpriteRenderer>() : nullptr;
    widenToScreen(story1_4_1);
}

void CMovieChapter2::followTv(Material& tv)
{
    // Each sprite is optional; without it the material keeps its last value for that property.
    if (glow_)
        tv.setFloat("_Alpha", glow_->color.a);
    if (tint_)
        tv.setColor("_Color", tint_->color);
}

void registerCMovieChapter2(ComponentRegistry& registry) { registry.add(movieChapterSchema<CMovieChapter2>("CMovieChapter2")); }

} // namespace gloam
