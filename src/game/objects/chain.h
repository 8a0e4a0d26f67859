#pragma once
// A chain sprite hung between two objects: each frame tick it turns to point from one to the
// other and stands half-way between them. The card's length is the scene's.
#include "platform/core/component.h"
#include "platform/core/math.h"

namespace gloam {

class ComponentRegistry;
class GameObject;
class Transform;

class CChain : public Component {
public:
    GameObject* baseObj = nullptr;
    GameObject* TargetObj = nullptr;

    void update() override;
};

/// Turns `chain` to `angle` degrees about the depth axis (local) and puts it half-way from
/// `from` to `to` (world).
void spanChain(Transform& chain, Vec3 from, Vec3 to, float angle);
/// atan2 of the span in degrees.
float spanAngle(Vec3 from, Vec3 to);

void registerCChain(ComponentRegistry& registry);

} // namespace gloam
