#include "game/frontend/movie_chapter3.h"

#include "platform/core/engine.h"
#include "platform/data/schema.h"
#include "platform/render/material.h"


namespace gloam {

void CMovieChapter3::awake()
{
    if (tvMaterial)
        tvMaterial->setColor("_Color", {1, 1, 1, 1});
}

void CMovieChapter3::update()
{
    if (engine().input().backKeyDown())
        onAnimationFinish();
    if (!tvMaterial)
        return;
    Random& random = engine().random();
    tvMaterial->setFloat("_DirX", random.value());
    tvMaterial->setFloat("_DirY", random.value());
}

void registerCMovieChapter3(ComponentRegistry& registry)
{
    registry.add(Schema<CMovieChapter3>("CMovieChapter3")
                     .field("onFinish", &CMovieChapter3::onFinish)
                     .field("tvMaterial", &CMovieChapter3::tvMaterial)
                     .op<&CMovieChapter3::onAnimationFinish>("onAnimationFinish"));
}

} // namespace gloam
