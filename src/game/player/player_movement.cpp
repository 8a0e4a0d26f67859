// The player's walking: the per-frame step of ground contact, intent, slopes and integration, and
// the move requests.
#include "game/player/player.h"

#include "game/player/character_controller_2d.h"
#include "platform/core/engine.h"
#include "platform/core/math.h"

namespace gloam {

using State = CPlayer::PlayerBehaviorState;

void CPlayer::processPlayer()
{
    float dt = engine().time().deltaTime();

    // Ground contact and falling.
    if (_controller->isGrounded()) {
        if (!wantJump) {
            int s = state();
            if (s == State::Fall || s == State::Jump) {
                setState(bMove ? State::Run : State::Idle);
                playOnce(2 * iGroundType + 1);
                createFootStepEffect(iGroundType);
            } else if (isLanding) {
                playOnce(2 * iGroundType + 1);
                isLanding = false;
            }
        }
        _velocity.y = 0;
    } else if (!wantJump && !catchItem) {
        int s = state();
        if (_velocity.y < -1.7f && s != State::Jump && s != State::Fall)
            isLanding = true;
        // Only low gravity shows a fall; under normal gravity a walk off a ledge keeps its state.
        if (gravity > -5 && _velocity.y < 0 && s != State::Jump && s != State::Fall)
            setState(State::Fall);
    }

    // Horizontal intent.
    if (!bMove || bDie) {
        normalizedHorizontalSpeed = 0;
        int s = state();
        if (!bCatchPositionMove && catchItem) {
            if (s == State::PullBox)
                setState(State::PullBoxIdle);
            else if (s == State::PushBox)
                setState(State::PushBoxIdle);
        }
        if (!bMoveToDoor && !bTriggerPositionMove && !catchItem)
            if (s == State::Walk || s == State::UphillWalk || s == State::Run)
                setState(State::Idle);
    } else {
        normalizedHorizontalSpeed = (bMoveRight ? 1.0f : -1.0f) * (catchItem ? 0.5f : 1.0f);
        int s = state();
        auto walkTimer = [&] {
            fPlayerWalkTime += dt;
            if (fPlayerWalkTime > 0.05f)
                setState(State::Run);
        };
        if (!_controller->isUpSlope()) {
            if (s == State::Walk) {
                walkTimer();
            } else if (s == State::UphillWalk) {
                setState(State::Walk);
                runSpeed = 1;
            } else if (s == State::Run) {
                runSpeed = 1;
            }
        } else if (s == State::Walk || s == State::Run) {
            setState(State::UphillWalk);
            runSpeed = 0.5f;
            if (s == State::Run)
                runSpeed = 1;
            else
                walkTimer();
        } else if (s == State::UphillWalk && runSpeed < 1) {
            // Started on the slope: the walk still becomes a run, which the slope then turns
            // back into the uphill walk at full speed.
            walkTimer();
        }
    }

    // Jump start.
    processJumpStart();

    // Integration.
    float smoothedMovementFactor = _controller->isGrounded() ? groundDamping : inAirDamping;
    _velocity.x = lerp(_velocity.x, normalizedHorizontalSpeed * runSpeed, dt * smoothedMovementFactor);
    _velocity.y += gravity * dt;
}

void CPlayer::setMove(bool _bRight)
{
    if (fPlayerMoveStunDelay < 0 || bTriggerPositionMove || bCatchPositionMove || !_controller)
        return;
    if (!isCameraShowMe()) {
        bMove = false;
        moveLookedAwayFrame_ = engine().time().frameCount();
        moveLookedAwayRight_ = _bRight;
        return;
    }
    if (bDie)
        return;

    if (!catchItem) {
        float angle = _bRight ? 90.0f : -90.0f;
        // A new turn starts from yaw 0, not from the current facing.
        if (_bRight != bMoveRight || !approximately(fPlayerTurnAngle, angle)) {
            fPlayerTurnDelay = 0;
            fPlayerTurnAngle = angle;
        }
    }

    bMove = true;
    bMoveRight = _bRight;
    fFootStepSoundDelay += engine().time().deltaTime();

    if (catchItem || !_controller->isGrounded())
        return;

    int s = state();
    if (s == State::Idle || s == State::Fall || s == State::PullBox || s == State::PushBox || s == State::PullBoxIdle ||
        s == State::PushBoxIdle) {
        fFootStepSoundDelay = 0;
        if (_controller->isUpSlope()) {
            setState(State::UphillWalk);
            runSpeed = 0.5f;
        } else {
            setState(State::Walk);
            runSpeed = 1;
        }
    }

    // Running steps come a little faster than walking ones.
    float stepInterval = s == State::Run ? 0.245f : 0.275f;
    if (fFootStepSoundDelay >= stepInterval) {
        playOnce(2 * iGroundType);
        createFootStepEffect(iGroundType);
        fFootStepSoundDelay = 0;
    }
}

void CPlayer::setMoveCancel()
{
    if (!bMove)
        return;
    bMove = false;
    if (!catchItem && _controller && _controller->isGrounded() && !wantJump) {
        setState(State::Idle);
        fPlayerWalkTime = 0;
    }
}

} // namespace gloam
