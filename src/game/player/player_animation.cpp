// What the player shows: the behaviour state on the animator, the model's turn, the dissolve, the
// empty hand that answers a press finding nothing, and the hooks of the movement clips.
#include "game/player/player.h"

#include "game/player/character_controller_2d.h"
#include "platform/anim/animation.h"
#include "platform/audio/audio.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/math.h"
#include "platform/core/transform.h"
#include "platform/render/material.h"
#include "platform/render/render_system.h"
#include "platform/render/sprite_renderer.h"

namespace gloam {

using State = CPlayer::PlayerBehaviorState;

namespace {

/// How long the empty hand shows, and how far it rises meanwhile.
constexpr float kEmptyHandSeconds = 0.6f;
constexpr float kEmptyHandRise = 0.08f;
/// Where it shows, from the feet: at the grab's reach, at a box's face.
constexpr Vec2 kEmptyHandAt{0.25f, 0.2f};
/// It grows a little as it fades.
constexpr float kEmptyHandFirstScale = 0.85f;
constexpr float kEmptyHandLastScale = 1.1f;

} // namespace

int CPlayer::state() const
{
    return _animator ? _animator->getInteger("State") : state_;
}

void CPlayer::setState(int s)
{
    state_ = s;
    if (_animator)
        _animator->setInteger("State", s);
}

void CPlayer::processPlayerTurn()
{
    fPlayerTurnDelay += 1.5f * engine().time().deltaTime();
    if (!model)
        return;
    float yaw = std::min(fPlayerTurnDelay, PLAYER_TURN_DELAY) * fPlayerTurnAngle * 5;
    model->transform().setLocalEulerAngles({0, yaw, 0});
}

void CPlayer::faceYaw(float expectedYaw)
{
    float yaw = model ? model->transform().localEulerAngles().y : (fPlayerTurnAngle > 0 ? 90.0f : 270.0f);
    if (approximately(yaw, expectedYaw))
        return;
    fPlayerTurnDelay = 0;
    fPlayerTurnAngle = expectedYaw > 100 ? -90.0f : 90.0f;
}

void CPlayer::setCut(float value)
{
    if (playerMatrial)
        playerMatrial->setFloat("_Cut", value);
}

void CPlayer::Ani_StartRun()
{
    if (!bDie && !bTriggerPositionMove && !bCatchPositionMove && !catchItem && state() == State::Walk)
        setState(State::Run);
}

void CPlayer::Ani_Jump() {}

void CPlayer::Ani_JumpMotionFinish()
{
    if (gravity >= -5 && _controller && !_controller->isGrounded() && !wantJump && !catchItem &&
        state() == State::Jump)
        setState(State::Fall);
}

void CPlayer::expectEmptyHandScale()
{
    if (!emptyHand_)
        return;
    if (RenderSystem* renderer = engine().system<RenderSystem>())
        renderer->expectScale(*emptyHand_, {kEmptyHandFirstScale, kEmptyHandFirstScale},
                              {kEmptyHandLastScale, kEmptyHandLastScale});
}

void CPlayer::answerEmptyHand()
{
    if (emptyHandSound && sounder)
        sounder->playOneShot(emptyHandSound);
    if (!emptyHand_)
        return;
    emptyHandTime_ = 0;
    emptyHand_->setActive(true);
    if (emptyHandSprite_)
        emptyHandSprite_->flipX = !bMoveRight;
    processEmptyHand();
}

void CPlayer::processEmptyHand()
{
    if (!emptyHand_ || !emptyHand_->activeSelf())
        return;
    if (emptyHandTime_ >= kEmptyHandSeconds) {
        emptyHand_->setActive(false);
        return;
    }
    float k = emptyHandTime_ / kEmptyHandSeconds;
    // Child of the player: its offsets in the player's own units.
    float side = bMoveRight ? 1.0f : -1.0f;
    emptyHand_->transform().setLocalPosition(
        {side * kEmptyHandAt.x / _scale.x, (kEmptyHandAt.y + kEmptyHandRise * k) / _scale.y, 0});
    float grow = kEmptyHandFirstScale + (kEmptyHandLastScale - kEmptyHandFirstScale) * k;
    emptyHand_->transform().setLocalScale({grow, grow, 1});
    if (emptyHandSprite_)
        emptyHandSprite_->color.a = (1 - k) * (1 - k);
    emptyHandTime_ += engine().time().deltaTime();
}

float CPlayer::emptyHandAge() const { return emptyHand_ && emptyHand_->activeSelf() ? emptyHandTime_ : -1; }

} // namespace gloam
