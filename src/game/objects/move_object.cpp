/*
 * Steps the object's local position and then its depth-axis angle in each fixed update. awake
 * stores the move, rotation and direction flags, the speed, the position and the angle, and init
 * puts them back. Where the object is heading is held in target alone, which outside calls may
 * re-aim. Without repeat moving, the object stays at its target with bMove still set, so a new
 * target is enough to start it again.
 */
#include "game/objects/move_object.h"

#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/data/schema.h"
#include "platform/physics/rigidbody2d.h"

#include <algorithm>
#include <cmath>

namespace gloam {

void CMoveObject::awake()
{
    initMove = bMove;
    initRotation = bRotation;
    initbRight = bRight;

    initPosition = transform().localPosition();
    // Must come before target copies destination, so that the first leg keeps the object's own
    // depth.
    destination.z = initPosition.z;
    target = destination;

    // A start speed under 0.001, zero and negative ones included, becomes 1.
    if (fMoveSpeed < 0.001f)
        fMoveSpeed = 1;
    initAngle = transform().localEulerAngles();
    if (fRotationSpeed < 0.001f)
        fRotationSpeed = 1;
    // Taken before the elevator branch zeroes the speed, so init gives an elevator its authored
    // speed, not 0.
    defaultMoveSpeed = fMoveSpeed;

    // An elevator's first ride starts from standstill.
    if (gameObject().compareTag("ELEVATOR")) {
        isElevator = true;
        fMoveSpeed = 0;
    }
}

void CMoveObject::fixedUpdate()
{
    float dt = engine().time().deltaTime();
    processMove(dt);
    processRotation(dt);
}

void CMoveObject::processMove(float dt)
{
    if (!bMove)
        return;
    // This tick moves at the speed from before its own change.
    float step = fMoveSpeed * dt;
    if (isElevator) {
        // Within half a unit of height from the target the elevator brakes, elsewhere it speeds
        // up. Braking from 1 to 0.2 takes about 0.67 s and 0.4 units, which fits into that half
        // unit. The floor of 0.2 keeps it moving until it arrives.
        if (std::fabs(getDir().y) < 0.5f)
            fMoveSpeed = std::max(fMoveSpeed - 1.2f * dt, 0.2f);
        else
            fMoveSpeed = std::min(fMoveSpeed + 2.5f * dt, 1.0f);
    }
    Vec3 p = Vec3::moveTowards(transform().localPosition(), target, step);
    transform().setLocalPosition(p);
    if (isRepeatMoving && Vec3::nearlyEqual(p, target))
        switchTarget();
}

void CMoveObject::processRotation(float dt)
{
    if (!bRotation)
        return;
    Vec3 euler = transform().localEulerAngles();
    float z = euler.z;
    float step = 100 * fRotationSpeed * dt;
    // The limit is measured from angle 0, not from where the object started.
    if (bRight) {
        // With a limit of 30, the clockwise turn stops once z reads between 0 and 330; an angle of
        // exactly 0 passes, so a turn can begin there. The test comes before the step, so the last
        // step may go past the limit.
        if (fRotationLimit > 0 && z > 0 && z < 360 - fRotationLimit)
            return;
        z -= step;
    } else {
        if (fRotationLimit > 0 && z > 0 && z > fRotationLimit)
            return;
        z += step;
    }
    transform().setLocalEulerAngles({euler.x, euler.y, z});
}

void CMoveObject::switchTarget()
{
    // A target that is not returnPosition turns to returnPosition, so the first swap after awake
    // goes there.
    target = Vec3::nearlyEqual(target, returnPosition) ? destination : returnPosition;
}

bool CMoveObject::isArrivalDes() const { return Vec3::nearlyEqual(transform().localPosition(), target); }

// Not normalised: the length is the distance left, which the elevator's braking test in
// processMove relies on.
Vec2 CMoveObject::getDir() const { return (target - transform().localPosition()).xy(); }

void CMoveObject::init()
{
    bMove = initMove;
    bRotation = initRotation;
    bRight = initbRight;
    transform().setLocalPosition(initPosition);
    transform().setLocalEulerAngles(initAngle);
    fMoveSpeed = defaultMoveSpeed;
    // Back at its start in one jump: a platform swept there would shove the crates on its way.
    teleportBodies(gameObject());
}

void registerCMoveObject(ComponentRegistry& registry)
{
    registry.add(Schema<CMoveObject>("CMoveObject")
                     .field("bMove", &CMoveObject::bMove)
                     .field("isRepeatMoving", &CMoveObject::isRepeatMoving)
                     .field("fMoveSpeed", &CMoveObject::fMoveSpeed)
                     .field("destination", &CMoveObject::destination)
                     .field("returnPosition", &CMoveObject::returnPosition)
                     .field("bRotation", &CMoveObject::bRotation)
                     .field("fRotationSpeed", &CMoveObject::fRotationSpeed)
                     .field("fRotationLimit", &CMoveObject::fRotationLimit)
                     .field("bRight", &CMoveObject::bRight)
                     .op<&CMoveObject::isMoveOn>("isMoveOn")
                     .op<&CMoveObject::isMoveStop>("isMoveStop")
                     .op<&CMoveObject::isRotationOn>("isRotationOn")
                     .op<&CMoveObject::isRotationStop>("isRotationStop")
                     .op<&CMoveObject::switchTarget>("switchTarget")
                     .op<&CMoveObject::changeTarget2Des>("changeTarget2Des")
                     .op<&CMoveObject::changeTarget2Retrun>("changeTarget2Retrun")
                     .op<&CMoveObject::setMoveSpeed_1>("setMoveSpeed_1")
                     .op<&CMoveObject::setMoveSpeed_025>("setMoveSpeed_025")
                     .op<&CMoveObject::setMoveSpeed_005>("setMoveSpeed_005")
                     .op<&CMoveObject::init>("init"));
}

} // namespace gloam
