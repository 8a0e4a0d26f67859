#include "game/frontend/movie_chapter1.h"

#include "game/etc.h"
#include "platform/core/engine.h"
#include "platform/data/schema.h"
#include "platform/render/material.h"
#include "platform/render/sprite_renderer.h"

#include <algorithm>

namespace gloam {

void CMovieChapter1::awake()
{
    Engine& e = engine();
    story1_1_1 = e.find("story1-1-1");
    story1_4_1 = e.find("story1-4-1");
    glow_ = story1_4_1 ? story1_4_1->getComponent<SpriteRenderer>() : nullptr;
    Etc::CalculateSize();
    float widen = std::max(Etc::fScreenWidth / 1280.0f, 1.0f);
    for (GameObject* o : {story1_1_1, story1_4_1}) {
        if (!o)
            continue;
        Vec3 s = o->transform().localScale();
        o->transform().setLocalScale({s.x * widen, s.y, s.z});
    }
    if (tvMaterial)
        tvMaterial->setColor("_Color", {1, 1, 1, 1});
}

void CMovieChapter1::update()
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
}

void registerCMovieChapter1(ComponentRegistry& registry)
{
    registry.add(Schema<CMovieChapter1>("CMovieChapter1")
                     .field("onFinish", &CMovieChapter1::onFinish)
                     .field("tvMaterial", &CMovieChapter1::tvMaterial)
                     .op<&CMovieChapter1::onAnimationFinish>("onAnimationFinish"));
}

} // namespace gloam
