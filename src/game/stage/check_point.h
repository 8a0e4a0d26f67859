#pragma once
// A checkpoint: the player reaching it once makes it the respawn place, and names the objects
// the stage controller re-initialises when the player respawns here. Its object is named
// "checkPoint_" followed by iNumber; "checkPoint_0" is the stage start.
#include "platform/core/component.h"

#include <vector>

namespace gloam {

class ComponentRegistry;
class GameObject;

class CCheckPoint : public Component {
public:
    int iNumber = 0;
    /// Re-initialised, with all their descendants, at a respawn here.
    std::vector<GameObject*> InitObjects;
    /// The checkpoint has been reached.
    bool useEvent = false;

    void onTriggerEnter2D(Collider2D& other) override;
    void init();
};

void registerCCheckPoint(ComponentRegistry& registry);

} // namespace gloam
