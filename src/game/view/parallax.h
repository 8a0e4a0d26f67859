#pragma once
// A far layer (a chapter's skyline) that drifts behind the stage: it moves with the camera by
// `factor` (0 stays with the world, 1 stays with the camera), so the stage seems deep. Its position
// in the scene is its offset from the camera when the stage starts (depth is kept as it is).
#include "platform/core/component.h"
#include "platform/core/math.h"

namespace gloam {

class ComponentRegistry;
class Transform;

class CParallax : public Component {
public:
    /// How much of the camera's movement the layer follows, 0..1.
    float factor = 0.85f;

    void start() override;
    /// After every late tick, so the camera has its final place for the frame.
    void onPreCull() override;

private:
    Transform* camera_ = nullptr;
    Vec3 cameraStart_;
    Vec3 start_;
};

void registerCParallax(ComponentRegistry& registry);

} // namespace gloam
