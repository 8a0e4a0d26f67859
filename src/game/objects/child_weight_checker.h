#pragma once
// The scale on a crane's hook: sums the masses of the bodies resting in its trigger area in one
// frame, each body once however many colliders it has there (the player's three) and however
// many physics steps the frame ran, and holds the sum of the last completed frame.
#include "platform/core/component.h"
#include "platform/core/routines.h"

#include <vector>

namespace gloam {

class ComponentRegistry;

class CChildWeightChecker : public Component {
public:
    /// The mass measured in the last completed frame.
    float fChildWeight = 0;
    /// The load from which the crane stops.
    float MaxChild = 5;

    bool isLift() const { return fChildWeight < MaxChild; }

    void awake() override;
    /// After a respawn: reads what it read at the stage start until it has weighed again, so a
    /// crane does not run on what it carried before the loads were put back.
    void init();
    void onTriggerStay2D(Collider2D& other) override;
    void onTriggerExit2D(Collider2D& other) override;
    /// A frame's part-sum is dropped with the measure that was to complete it.
    void onDisable() override;

private:
    /// Completes the measure at the end of this frame (once, however many reports come).
    void measureThisFrame();

    /// Things weighed in the current frame.
    int iCheckCount = 0;
    float fWeight = 0;
    /// The scene's reading at the start.
    float startWeight_ = 0;
    std::vector<const void*> weighed_;
    RoutineHandle measure_;
};

void registerCChildWeightChecker(ComponentRegistry& registry);

} // namespace gloam
