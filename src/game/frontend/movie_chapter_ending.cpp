#include "game/frontend/movie_chapter_ending.h"

#include "platform/core/engine.h"
#include "platform/data/schema.h"

namespace gloam {

void CMovieChapterEnding::awake() {}

void CMovieChapterEnding::update()
{
    if (engine().input().backKeyDown())
        onAnimationFinish();
}

void registerCMovieChapterEnding(ComponentRegistry& registry)
{
    registry.add(Schema<CMovieChapterEnding>("CMovieChapterEnding")
                     .field("onFinish", &CMovieChapterEnding::onFinish)
                     .op<&CMovieChapterEnding::onAnimationFinish>("onAnimationFinish"));
}

} // namespace gloam
