#pragma once
// The second film's driver: the noise over the television follows the glow's alpha and takes the
// colour of the balloon that the first question chose.
#include "platform/core/action_list.h"
#include "platform/core/component.h"

namespace gloam {

class ComponentRegistry;
class GameObject;
class Material;
class SpriteRenderer;

class CMovieChapter2 : public Component {
public:
    ActionList onFinish;
    GameObject* story1_4_1 = nullptr;
    GameObject* story1_4_2 = nullptr;
    Material* tvMaterial = nullptr;

    void awake() override;
    void update() override;
    /// The film's last frame (an animation event); also the back key, which skips the film.
    void onAnimationFinish() { onFinish.run(); }

private:
    SpriteRenderer* glow_ = nullptr;
    SpriteRenderer* tint_ = nullptr;
};

void registerCMovieChapter2(ComponentRegistry& registry);

} // namespace gloam
