/*
 * Fades a button picture in and out according to whether a press would work for the player right
 * now. The start step resolves the player and the target's collider, and lateUpdate then picks one
 * of two geometric tests by strButton and moves the fade towards its answer. Both tests use those
 * pointers unchecked, so they rely on lateUpdate's guard.
 */
#include "game/objects/button_hint.h"

#include "game/helpers.h"
#include "game/objects/compression_trap.h"
#include "game/player/character_controller_2d.h"
#include "game/player/player.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/data/schema.h"
#include "platform/physics/collider2d.h"
#include "platform/render/sprite_renderer.h"

#include <algorithm>
#include <cmath>

namespace gloam {

namespace {

/// As the hand reaches: from the player's middle to the box's near face, at the height of its
/// side rays above the feet.
constexpr float kHandReach = 0.2f;
constexpr float kHandHeight = 0.1f;
/// Half the player's width.
constexpr float kPlayerHalfWidth = 0.055f;
/// Share of full alpha gained or lost per second of game time.
constexpr float kFadeRate = 5;

} // namespace

void CButtonHint::awake()
{
    picture_ = gameObject().getComponent<SpriteRenderer>();
    // The scene's alpha must be saved before it is zeroed, as it scales every later fade.
    if (picture_) {
        shownAlpha_ = picture_->color.a;
        picture_->color.a = 0;
    }
}

void CButtonHint::start()
{
    GameObject* player = engine().find("Player");
    player_ = player ? player->getComponent<CPlayer>() : nullptr;
    controller_ = player ? player->getComponent<CharacterController2D>() : nullptr;
    if (!Target)
        return;
    // A presser is measured by its "Head" child, any other target by its own collider. Without a
    // collider the hint never shows.
    press_ = Target->getComponent<CCompressionTrap>();
    GameObject* shape = press_ ? Etc::getChildGameObject(Target, "Head") : Target;
    targetCollider_ = shape ? shape->getComponent<Collider2D>() : nullptr;
    if (!targetCollider_)
        log::warning("CButtonHint on " + gameObject().path() + ": its Target has no collider to point at");
}

bool CButtonHint::handWouldTake() const
{
    if (player_->heldObject() || player_->touchedSwitch() || player_->walkingToSwitch())
        return false;
    Bounds box = targetCollider_->bounds();
    Vec3 p = player_->transform().position();
    float handY = p.y + kHandHeight;
    if (handY < box.min().y || handY > box.max().y)
        return false;
    // The gap runs from the player's middle to the face ahead. Facing right at x 1.0 with the box
    // starting at 1.15, it is 0.15, within the reach of 0.2. A negative gap means the face is
    // already behind that middle.
    float gap = player_->facingRight() ? box.min().x - p.x : p.x - box.max().x;
    return gap >= 0 && gap < kHandReach;
}

bool CButtonHint::jumpWouldCarryIn() const
{
    if (!press_ || !press_->isDown())
        return false;
    Bounds head = targetCollider_->bounds();
    Vec3 p = player_->transform().position();
    // On the ground the head comes down to, not on something higher beside it.
    if (p.y > head.min().y)
        return false;
    // Measured from the player's leading edge, unlike the hand's gap: at x 0 with the head
    // starting at 0.5, it is 0.445.
    float before = player_->facingRight() ? head.min().x - (p.x + kPlayerHalfWidth)
                                          : (p.x - kPlayerHalfWidth) - head.max().x;
    return before >= 0 && before < fNear;
}

void CButtonHint::lateUpdate()
{
    bool want = false;
    // Any strButton other than "jump" gets the hand test.
    if (player_ && controller_ && targetCollider_ && !player_->isDie() && controller_->isGrounded() &&
        player_->isCameraShowMe())
        want = strButton == "jump" ? jumpWouldCarryIn() : handWouldTake();
    showing_ = want;
    float step = kFadeRate * engine().time().deltaTime();
    // A full fade takes 0.2 seconds of game time, and a change of answer midway turns it round
    // from its present alpha without a jump.
    alpha_ = std::clamp(alpha_ + (want ? step : -step), 0.0f, 1.0f);
    if (picture_)
        picture_->color.a = shownAlpha_ * alpha_;
}

void registerCButtonHint(ComponentRegistry& registry)
{
    registry.add(Schema<CButtonHint>("CButtonHint")
                     .field("Target", &CButtonHint::Target)
                     .field("strButton", &CButtonHint::strButton)
                     .field("fNear", &CButtonHint::fNear, Range::atLeast(0)));
}

} // namespace gloam
