#pragma once
// A door or plank held by its body until a switch releases it: onTrigger makes the body dynamic,
// so that it falls or swings free; a death puts it back.
#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/physics/physics_types.h"

namespace gloam {

class ComponentRegistry;

class CSwingDoor : public Component {
    // The placement and body at creation.
    Vec3 position;
    Vec3 rotation;
    Vec3 scale{1, 1, 1};
    Rigidbody2D* body = nullptr;
    BodyType bodyType = BodyType::Kinematic;

public:
    void awake() override;

    void onTrigger();
    void offTrigger() {}
    void init();
};

void registerCSwingDoor(ComponentRegistry& registry);

} // namespace gloam
