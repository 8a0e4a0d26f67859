/*
 * Moves the camera's object towards a target with a damped glide and keeps its culling box around
 * it. ChangeTargetAndReturn only records a request; update runs its clocks and switches the
 * target, and follow reads that target from either the fixed or the late tick, as useFixedUpdate
 * selects.
 */
#include "game/view/smooth_follow.h"

#include "game/helpers.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/data/schema.h"
#include "platform/render/camera.h"

#include <algorithm>

namespace gloam {

void SmoothFollow::awake()
{
    cam = gameObject().getComponent<Camera>();
    transform_ = &transform();
    Etc::CalculateSize();
    // The scene's own target is replaced: the stage camera always starts on the player.
    player = engine().find("Player");
    target = player;
}

void SmoothFollow::update()
{
    if (!bChangeTarget)
        return;
    float dt = engine().time().deltaTime();
    fChangeReturnDelay += dt;
    if (!(fChangeReturnDelay > kChangeDelay))
        return;
    target = changeTarget;
    // The frame that ends the delay already counts here. With 0.1 s frames and a return time of
    // 0.15, the second frame switches the target and the third gives it back to the player.
    fChangeReturnTimer += dt;
    if (fChangeReturnTimer > fChangeReturnTime) {
        bChangeTarget = false;
        target = player;
        smoothDampTime = kFollowSmoothTime;
    }
}

void SmoothFollow::fixedUpdate()
{
    if (useFixedUpdate)
        follow(engine().time().deltaTime());
}

void SmoothFollow::lateUpdate()
{
    if (!useFixedUpdate)
        follow(engine().time().deltaTime());
}

void SmoothFollow::follow(float dt)
{
    if (!target || !transform_)
        return;
    Vec3 goal = target->transform().position();
    goal.z = 0;
    // The velocity carries over between calls, so a change of target bends the glide instead of
    // restarting it.
    transform_->setPosition(smoothDamp(transform_->position(), goal, _smoothDampVelocity, smoothDampTime, dt));
}

void SmoothFollow::onPreCull()
{
    if (!cam)
        return;
    // At least the 5 x 5 box, widened to what the camera really shows: on screens wider than
    // 16:9 the stage camera sees past 2.5 units to either side.
    float halfHeight = std::max(kCullHalfSize, cam->orthographicSize);
    float halfWidth = std::max(kCullHalfSize, cam->orthographicSize * cam->aspect());
    Mat4 box = Mat4::ortho(-halfWidth, halfWidth, -halfHeight, halfHeight, -kCullDepth, kCullDepth);
    // Includes the camera's present placement, so it has to be rebuilt whenever the camera moves.
    cam->setCullingMatrix(box * cam->worldToCameraMatrix());
}

void SmoothFollow::onDisable()
{
    if (cam)
        cam->resetCullingMatrix();
}

void SmoothFollow::ChangeTargetAndReturn(GameObject* _changeTarget, float _returnTime)
{
    if (bPlayerDead)
        return;
    changeTarget = _changeTarget;
    fChangeReturnTime = _returnTime;
    fChangeReturnTimer = 0;
    // A request during a look-away restarts the delay too; until it passes, the camera stays on
    // the object it already follows.
    fChangeReturnDelay = 0;
    smoothDampTime = kLookAwaySmoothTime;
    bChangeTarget = true;
}

void SmoothFollow::init()
{
    changeTarget = nullptr;
    fChangeReturnTimer = 0;
    fChangeReturnDelay = 0;
    fChangeReturnTime = 0;
    // The slower time lasts until a later look-away runs out in update, which restores the normal
    // one.
    smoothDampTime = kLookAwaySmoothTime;
    bChangeTarget = false;
    target = player;
}

void registerSmoothFollow(ComponentRegistry& registry)
{
    registry.add(Schema<SmoothFollow>("SmoothFollow")
                     .field("target", &SmoothFollow::target)
                     .field("useFixedUpdate", &SmoothFollow::useFixedUpdate)
                     .op<&SmoothFollow::init>("init"));
}

} // namespace gloam
