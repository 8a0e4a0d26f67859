// What the player shows: the behaviour state on the animator, the model's turn, the dissolve and
// the hooks of the movement clips.
#include "game/player/player.h"

#include "game/player/character_controller_2d.h"
#include "platform/anim/animation.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/math.h"
#include "platform/core/transform.h"
#include "platform/render/material.h"

namespace gloam {

using State = CPlayer::PlayerBehaviorState;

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

} // namespace gloam
