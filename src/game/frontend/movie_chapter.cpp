/*
 * Runs the per-frame work that films share: re-widening after a resize, the skip key, then new
 * noise offsets followed by the hook that reads them. Widths are always worked out from the
 * recorded authored x, so repeated resizes do not compound.
 */
#include "game/frontend/movie_chapter.h"

#include "game/helpers.h"
#include "platform/core/engine.h"

#include <algorithm>

namespace gloam {

void CMovieChapter::widenToScreen(GameObject* object)
{
    if (!object)
        return;
    widened_.push_back({object, object->transform().localScale().x});
    Etc::CalculateSize();
    widen();
}

void CMovieChapter::widen()
{
    screenSizeVersion_ = Etc::iScreenSizeVersion;
    // At 1600 units the factor is 1.25; at 1024 it stays 1, so pictures never shrink.
    const float by = std::max(Etc::fScreenWidth / 1280.0f, 1.0f);
    for (const Widened& w : widened_) {
        const Vec3 s = w.object->transform().localScale();
        w.object->transform().setLocalScale({w.authoredX * by, s.y, s.z});
    }
}

void CMovieChapter::update()
{
    if (screenSizeVersion_ != Etc::iScreenSizeVersion)
        widen();
    if (engine().input().backKeyDown())
        onAnimationFinish();
    if (!tvMaterial)
        return;
    Random& random = engine().random();
    tvMaterial->setFloat("_DirX", random.value());
    tvMaterial->setFloat("_DirY", random.value());
    followTv(*tvMaterial);
}

} // namespace gloam
