#pragma once
// An ending film's driver: it only hands the film's end (or a skip) to the scene's list.
#include "platform/core/action_list.h"
#include "platform/core/component.h"

namespace gloam {

class ComponentRegistry;

class CMovieChapterEnding : public Component {
public:
    ActionList onFinish;

    void awake() override;
    void update() override;
    /// The film's last frame (an animation event); also the back key, which skips the film.
    void onAnimationFinish() { onFinish.run(); }
};

void registerCMovieChapterEnding(ComponentRegistry& registry);

} // namespace gloam
