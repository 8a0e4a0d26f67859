#pragma once
// Keeps an object on another one's x and y at depth 0: the player's light collider follows the
// player this way, and stops when the player dies.
#include "platform/core/component.h"

namespace gloam {

class ComponentRegistry;
class GameObject;

class CFollowTarget : public Component {
public:
    GameObject* target = nullptr;

    void update() override { follow(); }
    void fixedUpdate() override { follow(); }

private:
    void follow();
};

void registerCFollowTarget(ComponentRegistry& registry);

} // namespace gloam
