#pragma once
// The boat: pushed left or right by a force while an action list drives it, never faster than
// 0.5 units per second while driven, drifting freely once let go. Its engine is heard only
// while it moves sideways.
#include "platform/core/component.h"
#include "platform/core/math.h"

namespace gloam {

class AudioSource;
class ComponentRegistry;
class Rigidbody2D;

class CShip : public Component {
public:
    static constexpr int MOVE_NONE = -1;
    static constexpr int MOVE_LEFT = 0;
    static constexpr int MOVE_RIGHT = 1;

    /// The force pushing the boat, added once per frame tick.
    float fMoveSpeed = 1;

    void moveLeft() { iMoveState = MOVE_LEFT; }
    void moveRight() { iMoveState = MOVE_RIGHT; }
    void moveCancel() { iMoveState = MOVE_NONE; }
    void init();

    int moveState() const { return iMoveState; }

    void awake() override;
    void update() override;
    void fixedUpdate() override;

private:
    // Local placement at creation, restored by init.
    Vec3 position;
    Vec3 rotation;
    Vec3 scale{1, 1, 1};
    int iMoveState = MOVE_NONE;
    Rigidbody2D* body = nullptr;
    AudioSource* sounder = nullptr;
};

void registerCShip(ComponentRegistry& registry);

} // namespace gloam
