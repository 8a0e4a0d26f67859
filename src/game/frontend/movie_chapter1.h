#pragma once
// The first film's driver: the room and the television widened to the screen, and the noise over
// the screen following the glow's alpha, moved anew every frame.
#include "platform/core/action_list.h"
#include "platform/core/component.h"

namespace gloam {

class ComponentRegistry;
class GameObject;
class Material;
class SpriteRenderer;

class CMovieChapter1 : public Component {
public:
    ActionList onFinish;
    GameObject* story1_1_1 = nullptr;
    GameObject* story1_4_1 = nullptr;
    Material* tvMaterial = nullptr;

    void awake() override;
    void update() override;
    /// The film's last frame (an animation event); also the back key, which skips the film.
    void onAnimationFinish() { onFinish.run(); }

private:
    SpriteRenderer* glow_ = nullptr;
};

void registerCMovieChapter1(ComponentRegistry& registry);

} // namespace gloam
