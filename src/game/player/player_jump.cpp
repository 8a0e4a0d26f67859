// The jump: its request, its start sized by the frame rate, and the force areas' gravity and apex.
#include "game/player/player.h"

#include "game/player/character_controller_2d.h"
#include "platform/core/engine.h"

#include <cmath>

namespace gloam {

using State = CPlayer::PlayerBehaviorState;

namespace {

/// Jump apex by smoothed frame rate: slow devices jump higher so that the reach stays the same.
struct JumpRow {
    float minFrameRate;
    float height;
};
constexpr JumpRow kJumpTable[] = {
    {50, 0.5f}, {45, 0.51f}, {40, 0.52f}, {35, 0.53f}, {30, 0.54f},
    {25, 0.56f}, {20, 0.58f}, {15, 0.63f}, {10, 0.66f},
};
constexpr float kSlowestJumpHeight = 0.76f;
/// The player's own gravity, outside every force area.
constexpr float kPlayerGravity = -10;

} // namespace

void CPlayer::setJump()
{
    if (fPlayerMoveStunDelay < 0 || !_controller || !isCameraShowMe() || bTriggerPositionMove || bCatchPositionMove ||
        bDie || !_controller->isGrounded() || wantJump)
        return;
    UncatchObject(false);
    if (state() != State::Jump)
        setState(State::Jump);
    // The jump itself starts in the next processPlayer.
    wantJump = true;
}

void CPlayer::processJumpStart()
{
    isSlopJump = false;
    if (!_controller->isGrounded() || !wantJump)
        return;
    jumpHeight = jumpHeightForFrameRate();
    // The table's rows are the normal apex plus what a slow frame rate takes off a jump; in a
    // force area the same allowance goes on top of the area's own apex.
    if (areaJumpHeight_ > 0)
        jumpHeight += areaJumpHeight_ - kJumpTable[0].height;
    wantJump = false;
    _velocity.y = std::sqrt(-2.0f * jumpHeight * gravity);
    // Off a slope the sideways pass would bend the jump back onto the slope.
    isSlopJump = _controller->isGoingUpSlope();
}

float CPlayer::jumpHeightForFrameRate() const
{
    if (deltaTime <= 0)
        return 0.5f;
    float frameRate = 1.0f / deltaTime;
    for (const JumpRow& row : kJumpTable)
        if (frameRate >= row.minFrameRate)
            return row.height;
    return kSlowestJumpHeight;
}

void CPlayer::enterGravityArea(float areaGravity, float areaJumpHeight)
{
    gravity = areaGravity;
    jumpHeight = areaJumpHeight;
    areaJumpHeight_ = areaJumpHeight;
}

void CPlayer::leaveGravityArea()
{
    gravity = kPlayerGravity;
    jumpHeight = kJumpTable[0].height;
    areaJumpHeight_ = 0;
}

} // namespace gloam
