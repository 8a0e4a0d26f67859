#pragma once
// The scale on a crane's hook: sums the masses of the bodies resting in its trigger area over
// one frame's physics steps, and holds the sum of the last completed frame.
#include "platform/core/component.h"
#include "platform/core/routines.h"

namespace gloam {

class ComponentRegistry;

class CChildWeightChecker : public Component {
public:
    /// The mass measured in the last completed frame.
    float fChildWeight = 0;
    /// The load from which the crane stops.
    float MaxChild = 5;

    bool isLift() const { return fChildWeight < MaxChild; }

    void onTriggerStay2D(Collider2D& other) override;
    void onTriggerExit2D(Collider2D& other) override;
    /// A frame's part-sum is dropped with the measure that was to complete it.
    void onDisable() override;

private:
    /// Completes the measure at the end of this frame (once, however many reports come).
    void measureThisFrame();

    int iCheckCount = 0;
    float fWeight = 0;
    RoutineHandle measure_;
};

void registerCChildWeightChecker(ComponentRegistry& registry);

} // namespace gloam
