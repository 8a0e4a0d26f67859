#pragma once
// The third film's driver: the television's noise, white, moved anew every frame.
#include "platform/core/action_list.h"
#include "platform/core/component.h"

namespace gloam {

class ComponentRegistry;
class Material;

class CMovieChapter3 : public Component {
public:
    ActionList onFinish;
    Material* tvMaterial = nullptr;

    void awake() override;
    void update() override;
    /// The film's last frame (an animation event); also the back key, which skips the film.
    void onAnimationFinish() { onFinish.run(); }
};

void registerCMovieChapter3(ComponentRegistry& registry);

} // namespace gloam
