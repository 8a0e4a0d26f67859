// Boxes and carts in the player's hands: the grab, the step to the grab gap, keeping the gap
// every physics step, and letting go.
#include "game/player/player.h"

#include "game/player/character_controller_2d.h"
#include "game/player/fixed_position.h"
#include "game/player/hand_targets.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/math.h"
#include "platform/core/transform.h"
#include "platform/physics/physics.h"

#include <cmath>
#include <utility>

namespace gloam {

using State = CPlayer::PlayerBehaviorState;

namespace {

/// The gap kept to a held object.
constexpr float kGrabDistance = 0.07f;
/// A pushed cart farther than this rolls on by itself.
constexpr float kCartRollGap = 0.075f;
/// Where a cart caught up with is held: inside the band in which a cart is carried.
constexpr float kCartHoldGap = (kGrabDistance + kCartRollGap) / 2;
/// Side rays run this far above the feet, where boxes and carts have their faces; at the feet
/// they would start on the ground's top edge.
constexpr float kSideRayHeight = 0.1f;

} // namespace

void CPlayer::ButtonUncatchObject()
{
    actionKept_ = false;
    UncatchObject(true);
}

void CPlayer::grabInFront()
{
    if (!physics_)
        return;
    Vec2 origin = rayOrigin();
    LayerMask grabbable = grabLayers();
    Vec2 ahead{bMoveRight ? 1.0f : -1.0f, 0};
    RaycastHit2D forward = physics_->raycast(origin, ahead, 1, grabbable);
    RaycastHit2D backward = physics_->raycast(origin, -ahead, 1, grabbable);
    // No room behind to pull into.
    if (backward && backward.distance < 0.1f) {
        answerEmptyHand();
        return;
    }
    if (forward && forward.distance < 0.2f) {
        GameObject* item = forward.gameObject();
        if (item->compareTag("BOX") || item->compareTag("MOVING_CART")) {
            catchObject(item, forward.distance);
            return;
        }
    }
    answerEmptyHand();
}

void CPlayer::catchObject(GameObject* obj, float distance)
{
    if (bCatchPositionMove || catchItem || !obj)
        return;
    catchItem = obj;
    catchItemParent_ = obj->parent();
    catchCartHeight_ = obj->transform().position().y;
    cartRollingAhead_ = false;
    // Step so that the gap becomes the grab distance: away from the object, or towards it.
    Vec3 p = transform().position();
    float away = bMoveRight ? -1.0f : 1.0f;
    CatchTargetPosition = {p.x + away * (kGrabDistance - distance), p.y, p.z};
    setState(State::PushBoxIdle);
    setMoveCancel();
    bCatchPositionMove = true;
    bCatcheObjectDirRight = bMoveRight;
}

void CPlayer::UncatchObject(bool toIdle)
{
    if (!catchItem)
        return;
    bCatchPositionMove = false;
    setDefaultParent(*catchItem);
    catchItem = nullptr;
    if (toIdle)
        setState(State::Idle);
    // The player keeps facing the side the object was on.
    bMoveRight = bCatcheObjectDirRight;
}

void CPlayer::processCatch()
{
    if (!catchItem)
        return;
    if (state() == State::Jump || wantJump) {
        UncatchObject(false);
        return;
    }

    float dt = engine().time().deltaTime();
    if (bCatchPositionMove) {
        Vec3 p = transform().position();
        p.x = moveTowards(p.x, CatchTargetPosition.x, kSpotWalkSpeed * dt);
        transform().setPosition(p);
        if (approximately(p.x, CatchTargetPosition.x)) {
            bCatchPositionMove = false;
            // A cart rolls on its own wheels; a box is carried along.
            if (!catchItem->compareTag("MOVING_CART"))
                catchItem->setParent(&gameObject());
        }
        return;
    }

    if (!physics_) {
        UncatchObject(true);
        return;
    }
    Vec2 origin = rayOrigin();
    RaycastHit2D side = physics_->raycast(origin, {bCatcheObjectDirRight ? 1.0f : -1.0f, 0}, 1, grabLayers());
    if (!side || side.gameObject() != catchItem) {
        UncatchObject(true);
        return;
    }
    float d = side.distance;
    bool pushing = bMoveRight == bCatcheObjectDirRight;
    bool grounded = _controller->isGrounded();
    Rigidbody2D* body = side.rigidbody;
    GameObject& item = *catchItem;

    if (!item.compareTag("MOVING_CART")) {
        if (!grounded) {
            setDefaultParent(item);
        } else if (d > 0.12f) {
            UncatchObject(true);
            return;
        } else if (d > 0.08f && pushing) {
            setDefaultParent(item);
        } else if (d > 0.07f) {
            item.setParent(&gameObject());
        } else if (d < 0.069f) {
            setDefaultParent(item);
            if (bMove && pushing && body)
                body->setVelocity({(bMoveRight ? 0.7f : -0.7f) * runSpeed, body->velocity().y});
        }
    } else {
        if (d > 0.12f) {
            UncatchObject(true);
            return;
        }
        const bool rolledAhead = std::exchange(cartRollingAhead_, false);
        if (d > kCartRollGap && pushing) {
            setDefaultParent(item);
            cartRollingAhead_ = true;
        } else if (d > kGrabDistance) {
            takeCartInHand(item, body);
        } else if (rolledAhead && bMove && pushing) {
            // The hand closed on a cart rolling ahead of it within one step: the walk of a frame
            // is wider than the 5 mm in which a cart is held, so at a low frame rate the gap would
            // jump past them and the push would go on shoving forever, the cart rolling free
            // into every joint. Caught up is caught.
            float ahead = bMoveRight ? 1.0f : -1.0f;
            item.transform().setPosition(item.transform().position() + Vec3{ahead * (kCartHoldGap - d), 0, 0});
            takeCartInHand(item, body);
        } else {
            setDefaultParent(item);
            if (bMove && pushing && body)
                body->setVelocity({1.6f * _velocity.x, 1.6f * _velocity.y});
        }
    }

    if (!grounded) {
        Vec3 p = transform().position();
        RaycastHit2D down = physics_->raycast({p.x, p.y}, {0, -1}, 1, LayerMask(static_cast<std::uint32_t>(kGroundLayers)));
        // No hit counts as a long drop.
        if (!down || down.distance > 0.3f) {
            UncatchObject(true);
            return;
        }
    }
    // The contact is no longer a side face (the object tipped or the player stands on it).
    if (std::fabs(side.normal.normalized().y) > 0.5f) {
        UncatchObject(true);
        return;
    }

    if (bMove) {
        int s = state();
        if (!pushing && (s == State::PushBox || s == State::PullBoxIdle || s == State::PushBoxIdle))
            setState(State::PullBox);
        else if (pushing && (s == State::PullBox || s == State::PullBoxIdle || s == State::PushBoxIdle))
            setState(State::PushBox);
    }
}

void CPlayer::takeCartInHand(GameObject& cart, Rigidbody2D* body)
{
    cart.setParent(&gameObject());
    // In the hands it goes at the hands' pace: a roll of its own would carry it out of them.
    if (body && body->velocity().x != 0)
        body->setVelocity({0, body->velocity().y});
}

void CPlayer::correctCartHeight()
{
    if (!catchItem || !catchItem->compareTag("MOVING_CART"))
        return;
    // A cart without its height marker is held where it stood when it was grabbed.
    auto* fixed = catchItem->getComponent<CFixedPosition>();
    Vec3 p = catchItem->transform().position();
    catchItem->transform().setPosition({p.x, fixed ? fixed->fFixedPositionY : catchCartHeight_, 0});
}

void CPlayer::setDefaultParent(GameObject& item)
{
    // The prop knows the parent it had at stage start; an object that is no prop goes back under
    // the parent it had when it was grabbed.
    if (auto* prop = item.getComponent<HandProp>()) {
        prop->setDefaultParent();
        return;
    }
    if (item.parent() != catchItemParent_)
        item.setParent(catchItemParent_);
}

Vec2 CPlayer::rayOrigin() const
{
    Vec3 p = transform().position();
    return {p.x, p.y + kSideRayHeight};
}

LayerMask CPlayer::grabLayers() { return LayerMask::of(0) | LayerMask::of(17); }

} // namespace gloam
