#pragma once
// A movable prop (box, cart, plank): put back where it stood, with its body, tag and parent,
// after a death; a box standing on a carrier tagged "TRANSPORT" becomes its child and rides it.
#include "game/player/hand_targets.h"
#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/physics/physics_types.h"

#include <string>

namespace gloam {

class ComponentRegistry;

class CObject : public Component, public HandProp {
    // The placement, body and parent at start.
    Vec3 position;
    Vec3 rotation;
    Vec3 scale{1, 1, 1};
    Rigidbody2D* body = nullptr;
    BodyType bodyType = BodyType::Dynamic;
    GameObject* parent = nullptr;
    std::string defaultTag;
    float defaultGravityScale = 1;

public:
    void start() override;
    void onCollisionEnter2D(const Collision2D& collision) override;
    void onCollisionExit2D(const Collision2D& collision) override;

    void ChangeBodyTypeToKinematic();
    void ChangeBodyTypeToDynamic();
    /// Back under the parent it had at start, keeping its world placement.
    void setDefaultParent() override;
    void init();

    GameObject* startParent() const { return parent; }
};

void registerCObject(ComponentRegistry& registry);

} // namespace gloam
