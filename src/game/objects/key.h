#pragma once
// The stage key: the player takes it by touching it (its object goes inactive); a respawn that
// re-initialises it puts it back and takes it from the player.
#include "platform/core/component.h"

namespace gloam {

class ComponentRegistry;

class CKey : public Component {
public:
    /// Shows the key again.
    void init();
};

void registerCKey(ComponentRegistry& registry);

} // namespace gloam
