#include "game/player/character_controller_2d.h"

#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/transform.h"
#include "platform/data/schema.h"
#include "platform/physics/box_collider2d.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigidbody2d.h"

#include <algorithm>
#include <charconv>
#include <cmath>

namespace gloam {

namespace {

constexpr Vec2 kUp{0, 1};

/// -1 for negative values, +1 otherwise (zero counts as positive).
float sign(float v) { return v < 0 ? -1.0f : 1.0f; }

const char* text(bool b) { return b ? "true" : "false"; }

} // namespace

// ---- CharacterCollisionState2D ----

void CharacterCollisionState2D::reset()
{
    right = left = above = below = becameGroundedThisFrame = movingDownSlope = false;
    slopeAngle = 0;
}

std::string CharacterCollisionState2D::toString() const
{
    char angle[32];
    auto end = std::to_chars(angle, angle + sizeof angle, slopeAngle).ptr;
    std::string s = "[CharacterCollisionState2D] r: ";
    s += text(right);
    s += ", l: ";
    s += text(left);
    s += ", a: ";
    s += text(above);
    s += ", b: ";
    s += text(below);
    s += ", movingDownSlope: ";
    s += text(movingDownSlope);
    s += ", angle: ";
    s.append(angle, end);
    s += ", wasGroundedLastFrame: ";
    s += text(wasGroundedLastFrame);
    s += ", becameGroundedThisFrame: ";
    s += text(becameGroundedThisFrame);
    return s;
}

// ---- CharacterController2D ----

void CharacterController2D::awake()
{
    // One-way platforms are platforms too; the passes take them out where they let the player by.
    platformMask = platformMask | oneWayPlatformMask;

    boxCollider = gameObject().getComponent<BoxCollider2D>();
    rigidBody2D = gameObject().getComponent<Rigidbody2D>();
    if (!boxCollider)
        log::error("CharacterController2D on " + gameObject().path() + " needs a BoxCollider2D on the same object");

    setSkinWidth(_skinWidth);

    // Worst case of one move: every sideways and every vertical ray records a hit.
    _raycastHitsThisFrame.reserve(static_cast<std::size_t>(std::max(2, totalHorizontalRays + totalVerticalRays)));

    physics_ = engine().system<PhysicsWorld>();
    if (physics_) {
        int own = gameObject().layer();
        for (int layer = 0; layer < 32; ++layer)
            if (!triggerMask.contains(layer))
                physics_->ignoreLayerCollision(own, layer, true);
    }
}

void CharacterController2D::onTriggerEnter2D(Collider2D& col)
{
    if (onTriggerEnterEvent.hasSubscribers())
        onTriggerEnterEvent(col);
}

void CharacterController2D::onTriggerStay2D(Collider2D& col)
{
    if (onTriggerStayEvent.hasSubscribers())
        onTriggerStayEvent(col);
}

void CharacterController2D::onTriggerExit2D(Collider2D& col)
{
    if (onTriggerExitEvent.hasSubscribers())
        onTriggerExitEvent(col);
}

void CharacterController2D::setSkinWidth(float value)
{
    _skinWidth = value;
    recalculateDistanceBetweenRays();
}

void CharacterController2D::recalculateDistanceBetweenRays()
{
    if (!boxCollider)
        return;
    Vec2 size = boxCollider->size();
    Vec3 scale = transform().localScale();
    float colliderUseableHeight = size.y * std::fabs(scale.y) - 2.0f * _skinWidth;
    _verticalDistanceBetweenRays = colliderUseableHeight / static_cast<float>(totalHorizontalRays - 1);
    float colliderUseableWidth = size.x * std::fabs(scale.x) - 2.0f * _skinWidth;
    _horizontalDistanceBetweenRays = colliderUseableWidth / static_cast<float>(totalVerticalRays - 1);
}

void CharacterController2D::move(Vec3 deltaMovement, bool isSlopJump)
{
    if (!boxCollider)
        return;

    collisionState.wasGroundedLastFrame = collisionState.below;

    collisionState.reset();
    _raycastHitsThisFrame.clear();
    _isGoingUpSlope = false;
    _UpSlopeAngle = 0;
    _slopeSpeedFactor = 1;

    primeRaycastOrigins();

    if (deltaMovement.y < 0 && collisionState.wasGroundedLastFrame)
        handleVerticalSlope(deltaMovement);

    // A jump started on a slope is not bent back onto it, but it does not pass walls either.
    if (deltaMovement.x != 0)
        moveHorizontally(deltaMovement, isSlopJump);

    if (deltaMovement.y != 0)
        moveVertically(deltaMovement);

    transform().translate(deltaMovement);

    float dt = engine().time().deltaTime();
    if (dt > 0)
        velocity = deltaMovement / dt;

    if (!collisionState.wasGroundedLastFrame && collisionState.below)
        collisionState.becameGroundedThisFrame = true;

    // A climb's y is the slope's doing, not the character's own speed.
    if (_isGoingUpSlope)
        velocity.y = 0;

    if (onControllerCollidedEvent.hasSubscribers())
        for (const RaycastHit2D& hit : _raycastHitsThisFrame)
            onControllerCollidedEvent(hit);

    ignoreOneWayPlatformsThisFrame = false;
}

void CharacterController2D::warpToGrounded()
{
    int steps = 0;
    do {
        move({0, -1, 0}, false);
    } while (!collisionState.below && ++steps < kMaxWarpSteps);
    if (!collisionState.below)
        log::warning("CharacterController2D on " + gameObject().path() + ": no ground found below after " +
                     std::to_string(kMaxWarpSteps) + " steps");
}

void CharacterController2D::DrawRay(Vec3 /*start*/, Vec3 /*dir*/, Color /*color*/) const {}

RaycastHit2D CharacterController2D::cast(Vec2 origin, Vec2 direction, float distance, LayerMask mask) const
{
    if (!physics_)
        return {};
    return physics_->raycast(origin, direction, distance, mask);
}

void CharacterController2D::primeRaycastOrigins()
{
    Bounds modifiedBounds = boxCollider->bounds();
    modifiedBounds.size -= Vec3(2 * _skinWidth, 2 * _skinWidth, 2 * _skinWidth);

    Vec3 min = modifiedBounds.min();
    Vec3 max = modifiedBounds.max();
    _raycastOrigins.topLeft = {min.x, max.y, 0};
    _raycastOrigins.bottomRight = {max.x, min.y, 0};
    _raycastOrigins.bottomLeft = min;
}

void CharacterController2D::handleVerticalSlope(Vec3& deltaMovement)
{
    float centerOfCollider = (_raycastOrigins.bottomLeft.x + _raycastOrigins.bottomRight.x) * 0.5f;
    Vec2 rayDirection{0, -1};

    // The probe reaches as deep as a 75° slope falls below the box's half width.
    float slopeCheckRayDistance = _slopeLimitTangent * (_raycastOrigins.bottomRight.x - centerOfCollider);

    Vec2 slopeRay{centerOfCollider, _raycastOrigins.bottomLeft.y};
    DrawRay(Vec3(slopeRay), Vec3(rayDirection) * slopeCheckRayDistance, Color(1, 1, 0));
    _raycastHit = cast(slopeRay, rayDirection, slopeCheckRayDistance, platformMask);
    if (!_raycastHit)
        return;

    float angle = Vec2::angle(_raycastHit.normal, kUp);
    if (angle == 0)
        return;

    bool isMovingDownSlope = sign(_raycastHit.normal.x) == sign(deltaMovement.x);
    if (isMovingDownSlope) {
        float slopeModifier = slopeSpeedMultiplier.evaluate(-angle);
        // Keeps the box on the surface instead of stepping off it into the air.
        deltaMovement.y += _raycastHit.point.y - slopeRay.y - _skinWidth;
        deltaMovement.x *= slopeModifier;
        _slopeSpeedFactor *= slopeModifier;
        collisionState.movingDownSlope = true;
        collisionState.slopeAngle = angle;
    }
}

void CharacterController2D::moveHorizontally(Vec3& deltaMovement, bool slopeJump)
{
    bool isGoingRight = deltaMovement.x > 0;
    float rayDistance = std::fabs(deltaMovement.x) + _skinWidth;
    Vec2 rayDirection = isGoingRight ? Vec2{1, 0} : Vec2{-1, 0};
    Vec3 initialRayOrigin = isGoingRight ? _raycastOrigins.bottomRight : _raycastOrigins.bottomLeft;
    LayerMask solidMask = platformMask.without(oneWayPlatformMask);

    for (int i = 0; i < totalHorizontalRays; ++i) {
        Vec2 ray{initialRayOrigin.x, initialRayOrigin.y + static_cast<float>(i) * _verticalDistanceBetweenRays};
        DrawRay(Vec3(ray), Vec3(rayDirection) * rayDistance, Color(1, 0, 0));

        // Only a grounded bottom ray meets one-way platforms, so sloped ones can be walked up.
        LayerMask mask = (i == 0 && collisionState.wasGroundedLastFrame) ? platformMask : solidMask;
        _raycastHit = cast(ray, rayDirection, rayDistance, mask);
        if (!_raycastHit)
            continue;

        // Leaving a slope by a jump: climbable ground is passed, anything steeper stops x.
        if (slopeJump) {
            float angle = Vec2::angle(_raycastHit.normal, kUp);
            if (roundHalfEven(angle) != 90 && angle < slopeLimit)
                continue;
        }

        if (!slopeJump && i == 0 && handleHorizontalSlope(deltaMovement, Vec2::angle(_raycastHit.normal, kUp))) {
            _raycastHitsThisFrame.push_back(_raycastHit);
            break;
        }

        deltaMovement.x = _raycastHit.point.x - ray.x;
        rayDistance = std::fabs(deltaMovement.x);

        if (isGoingRight) {
            deltaMovement.x -= _skinWidth;
            collisionState.right = true;
        } else {
            deltaMovement.x += _skinWidth;
            collisionState.left = true;
        }

        _raycastHitsThisFrame.push_back(_raycastHit);

        // A direct impact: no other ray can come out shorter.
        if (rayDistance < _skinWidth + kSkinWidthFloatFudgeFactor)
            break;
    }
}

bool CharacterController2D::handleHorizontalSlope(Vec3& deltaMovement, float angle)
{
    if (roundHalfEven(angle) == 90)
        return false;

    _UpSlopeAngle = angle;

    if (angle >= slopeLimit) {
        deltaMovement.x = 0;
        return true;
    }

    // A jump passes the slope untouched.
    if (deltaMovement.y >= jumpingThreshold)
        return true;

    float slopeModifier = slopeSpeedMultiplier.evaluate(angle);
    deltaMovement.x *= slopeModifier;
    _slopeSpeedFactor *= slopeModifier;
    deltaMovement.y = std::fabs(std::tan(angle * 0.0174532924f) * deltaMovement.x);
    bool isGoingRight = deltaMovement.x > 0;

    // The climb must not run into anything above the slope, such as a wall where it ends. The cast
    // starts a skin inside the box, so it reaches a skin further sideways than the climb, as the
    // sideways rays do; a hit shortens the climb along the slope until the box's side touches it.
    // (Cut short at the hit point instead, the box would end inside a wall right beside it, and
    // the next move's wall hit would push it out again, frame after frame.)
    Vec3 origin = isGoingRight ? _raycastOrigins.bottomRight : _raycastOrigins.bottomLeft;
    Vec2 ray = origin.xy();
    Vec2 climb = deltaMovement.xy();
    float run = std::fabs(climb.x);
    if (run > 0) {
        LayerMask mask = collisionState.wasGroundedLastFrame ? platformMask : platformMask.without(oneWayPlatformMask);
        RaycastHit2D hit = cast(ray, climb, climb.length() * (run + _skinWidth) / run, mask);
        if (hit) {
            float room = std::max(std::fabs(hit.point.x - ray.x) - _skinWidth, 0.0f);
            float k = std::min(room / run, 1.0f);
            deltaMovement.x *= k;
            deltaMovement.y *= k;
        }
    }

    _isGoingUpSlope = true;
    collisionState.below = true;
    return true;
}

void CharacterController2D::moveVertically(Vec3& deltaMovement)
{
    bool isGoingUp = deltaMovement.y > 0;
    float rayDistance = std::fabs(deltaMovement.y) + _skinWidth;
    Vec2 rayDirection = isGoingUp ? Vec2{0, 1} : Vec2{0, -1};
    Vec3 initialRayOrigin = isGoingUp ? _raycastOrigins.topLeft : _raycastOrigins.bottomLeft;

    // Cast from where the sideways pass put the box.
    initialRayOrigin.x += deltaMovement.x;

    LayerMask mask = platformMask;
    if ((isGoingUp && !collisionState.wasGroundedLastFrame) || ignoreOneWayPlatformsThisFrame)
        mask = mask.without(oneWayPlatformMask);

    for (int i = 0; i < totalVerticalRays; ++i) {
        Vec2 ray{initialRayOrigin.x + static_cast<float>(i) * _horizontalDistanceBetweenRays, initialRayOrigin.y};
        DrawRay(Vec3(ray), Vec3(rayDirection) * rayDistance, Color(1, 0, 0));
        _raycastHit = cast(ray, rayDirection, rayDistance, mask);
        if (!_raycastHit)
            continue;

        deltaMovement.y = _raycastHit.point.y - ray.y;
        rayDistance = std::fabs(deltaMovement.y);

        if (isGoingUp) {
            deltaMovement.y -= _skinWidth;
            collisionState.above = true;
        } else {
            deltaMovement.y += _skinWidth;
            collisionState.below = true;
        }

        _raycastHitsThisFrame.push_back(_raycastHit);

        // The top of a slope: a short hit would otherwise leave the character ungrounded next move.
        if (!isGoingUp && deltaMovement.y > 0.00001f)
            _isGoingUpSlope = true;

        if (rayDistance < _skinWidth + kSkinWidthFloatFudgeFactor)
            break;
    }
}

// ---- Registration ----

namespace {

template <class M>
std::string shortest(M v)
{
    char buf[32];
    return std::string(buf, std::to_chars(buf, buf + sizeof buf, v).ptr);
}

template <class M>
std::function<bool(CharacterController2D&, const Json&, LoadContext&)> ranged(M CharacterController2D::*member, M lo,
                                                                               M hi)
{
    return [member, lo, hi](CharacterController2D& c, const Json& j, LoadContext& ctx) {
        M value{};
        if (!FieldTraits<M>::read(j, value, ctx))
            return false;
        if (!(value >= lo && value <= hi))
            return ctx.error("expected a value from " + shortest(lo) + " to " + shortest(hi) +
                             ", got " + describeJson(j));
        c.*member = value;
        return true;
    };
}

} // namespace

void registerCharacterController2D(ComponentRegistry& registry)
{
    using C = CharacterController2D;
    registry.add(Schema<C>("CharacterController2D")
                     .field("skinWidth", ranged(&C::_skinWidth, C::kMinSkinWidth, C::kMaxSkinWidth))
                     .field("platformMask", &C::platformMask)
                     .field("triggerMask", &C::triggerMask)
                     .field("oneWayPlatformMask", &C::oneWayPlatformMask)
                     .field("slopeLimit", ranged(&C::slopeLimit, 0.0f, 90.0f))
                     .field("jumpingThreshold", &C::jumpingThreshold)
                     .field("slopeSpeedMultiplier", &C::slopeSpeedMultiplier)
                     .field("totalHorizontalRays", ranged(&C::totalHorizontalRays, C::kMinRays, C::kMaxRays))
                     .field("totalVerticalRays", ranged(&C::totalVerticalRays, C::kMinRays, C::kMaxRays))
                     .op<&C::warpToGrounded>("warpToGrounded")
                     .op<&C::recalculateDistanceBetweenRays>("recalculateDistanceBetweenRays"));
}

} // namespace gloam
