#include "game/frontend/movie_chapter2.h"

#include "game/etc.h"
#include "platform/core/engine.h"
#include "platform/data/schema.h"
#include "platform/render/material.h"
#include "platform/render/sprite_renderer.h"

#include <algorithm>

namespace gloam {

void CMovieChapter2::awake()
{
    Engine& e = engine();
    story1_4_1 = e.find("story1-4-1");
    story1_4_2 = e.find("story1-4-2");
    glow_ = story1_4_1 ? story1_4_1->getComponent<SpriteRenderer>() : nullptr;
    tint_ = story1_4_2 ? story1_4_2->getComponent<SpriteRenderer>() : nullptr;
    Etc::CalculateSize();
    if (story1_4_1) {
        Vec3 s = story1_4_1->transform().localScale();
        story1_4_1->transform().setLocalScale({s.x * std::max(Etc::fScreenWidth / 1280.0f, 1.0f), s.y, s.z});
    }
}

void CMovieChapter2::update()
{
    if (engine().input().backKeyDown())
        onAnimationFinish();
    if (!tvMaterial)
        return;
    Random& random = engine().random();
    tvMaterial->setFloat("_DirX", random.value());
    tvMaterial->setFloat("_DirY", random.value());
    if (glow_)
        tvMaterial->setFloat("_Alpha", glow_->color.a);
    if (tint_)
        tvMaterial->setColor("_Color", tint_->color);
}

void registerCMovieChapter2(ComponentRegistry& registry)
{
    registry.add(Schema<CMovieChapter2>("CMovieChapter2")
                     .field("onFinish", &CMovieChapter2::onFinish)
                     .field("tvMaterial", &CMovieChapter2::tvMaterial)
                     .op<&CMovieChapter2::onAnimationFinish>("onAnimationFinish"));
}

} // namespace gloam
