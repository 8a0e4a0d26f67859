#pragma once
// The on-screen buttons of the stage, on the object "Controller": the action button holds on
// while pressed (use a switch, grab, hold), the jump button jumps.
#include "platform/core/component.h"

namespace gloam {

class ComponentRegistry;
class GameObject;

class CController : public Component {
public:
    void start() override;

    GameObject* actionButton() const { return ActionButton; }
    GameObject* jumpButton() const { return JumpButton; }

private:
    GameObject* ActionButton = nullptr;
    GameObject* JumpButton = nullptr;
};

void registerCController(ComponentRegistry& registry);

} // namespace gloam
