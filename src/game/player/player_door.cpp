// The walk into the exit door and the dissolve inside it.
#include "game/player/player.h"

#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/math.h"
#include "platform/core/transform.h"

namespace gloam {

using State = CPlayer::PlayerBehaviorState;

void CPlayer::onFinishPoint()
{
    // Input stays locked until the stage ends.
    fPlayerMoveStunDelay = -10;
    _velocity = {};
    bMove = false;

    float expectedYaw = transform().position().x < doorPosition.x ? 90.0f : 270.0f;
    float yaw = model ? model->transform().localEulerAngles().y : fPlayerTurnAngle;
    if (!approximately(yaw, expectedYaw)) {
        fPlayerTurnDelay = 0;
        fPlayerTurnAngle = expectedYaw > 100 ? -90.0f : 90.0f;
    }
    setState(State::Run);
    bMoveToDoor = true;
}

void CPlayer::processMoveToDoor()
{
    if (!bMoveToDoor)
        return;
    Vec3 p = transform().position();
    float x = moveTowards(p.x, doorPosition.x, 0.6f * engine().time().deltaTime());
    transform().setPosition({x, p.y, p.z});
    if (approximately(x, doorPosition.x) && state() != State::Idle)
        setState(State::Idle);
}

void CPlayer::processInDoorAnimation()
{
    if (!bInDoor)
        return;
    // The fade-in step just before takes 0.5 a second off: the net dissolve is 1.5 a second,
    // and the value then hovers about 0.3, fully dissolved.
    if (fPlayerAlphaCut < 0.3f)
        fPlayerAlphaCut += 2 * engine().time().deltaTime();
    setCut(fPlayerAlphaCut);
}

} // namespace gloam
