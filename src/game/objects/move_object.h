#pragma once
// The one mover of the stages: slides its object between two local positions, optionally back
// and forth without end, and turns it about the depth axis, optionally up to an angle limit.
// Moving platforms, turning lights, the crane's trolley and rising water use it; action lists
// start, stop and re-aim it. On an object tagged "ELEVATOR" it accelerates and brakes.
// It steps with the physics, not with the frame: a carrier that jumped once a frame would toss
// what stands on it at low frame rates and leave it behind at high ones.
#include "platform/core/component.h"
#include "platform/core/math.h"

namespace gloam {

class ComponentRegistry;

class CMoveObject : public Component {
public:
    bool bMove = false;
    /// On reaching the target, turn around between destination and returnPosition.
    bool isRepeatMoving = true;
    /// Units per second.
    float fMoveSpeed = 1;
    /// One end of the path (local); its depth becomes the object's own at creation.
    Vec3 destination;
    /// The other end, used as given, depth included.
    Vec3 returnPosition;
    bool bRotation = false;
    /// In 100 degrees per second.
    float fRotationSpeed = 1;
    /// Degrees measured from angle 0; 0 or less turns without end.
    float fRotationLimit = 0;
    /// Clockwise (the angle decreases).
    bool bRight = true;

private:
    bool initMove = false;
    bool initRotation = false;
    bool initbRight = true;
    float defaultMoveSpeed = 1;
    Vec3 initPosition;
    Vec3 target;
    Vec3 initAngle;
    bool isElevator = false;

public:
    void awake() override;
    /// The move step, then the rotation step.
    void fixedUpdate() override;

    void isMoveOn() { bMove = true; }
    void isMoveStop() { bMove = false; }
    void isRotationOn() { bRotation = true; }
    void isRotationStop() { bRotation = false; }
    void switchTarget();
    void changeTarget2Des() { target = destination; }
    void changeTarget2Retrun() { target = returnPosition; }
    void setMoveSpeed_1() { fMoveSpeed = 1; }
    void setMoveSpeed_025() { fMoveSpeed = 0.25f; }
    void setMoveSpeed_005() { fMoveSpeed = 0.05f; }

    /// The object stands on its target.
    bool isArrivalDes() const;
    /// Target minus the local position.
    Vec2 getDir() const;
    Vec2 getInitPosition() const { return initPosition.xy(); }
    Vec3 currentTarget() const { return target; }

    /// Back to the start placement and flags; the target stays.
    void init();

private:
    void processMove(float dt);
    void processRotation(float dt);
};

void registerCMoveObject(ComponentRegistry& registry);

} // namespace gloam
