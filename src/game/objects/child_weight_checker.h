#pragma once
// The scale on a crane's hook: sums the masses of the bodies resting in its trigger area over
// one frame's physics steps, and holds the sum of the last completed frame.
#include "platform/core/component.h"

namespace gloam {

class ComponentRegistry;

class CChildWeightChecker : public Component {
public:
    /// The mass measured in the last completed frame; kept while nothing is in the area.
    float fChildWeight = 0;
    /// The load from which the crane stops.
    float MaxChild = 5;

    bool isLift() const { return fChildWeight < MaxChild; }

    void onTriggerStay2D(Collider2D& other) override;

private:
    int iCheckCount = 0;
    float fWeight = 0;
};

void registerCChildWeightChecker(ComponentRegistry& registry);

} // namespace gloam
