#pragma once
// The height at which the player holds a cart it carries (objects tagged "MOVING_CART").
#include "platform/core/component.h"

namespace gloam {

class ComponentRegistry;

class CFixedPosition : public Component {
public:
    float fFixedPositionY = 0;
};

void registerCFixedPosition(ComponentRegistry& registry);

} // namespace gloam
