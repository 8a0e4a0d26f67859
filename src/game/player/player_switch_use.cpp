// The action button at a switch: the walk to its spot, the turn to it, the use animation and its
// hook; and the press that decides between a switch, letting go and a grab.
#include "game/player/player.h"

#include "game/player/character_controller_2d.h"
#include "game/player/hand_targets.h"
#include "game/view/smooth_follow.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/math.h"
#include "platform/core/transform.h"

#include <cmath>

namespace gloam {

using State = CPlayer::PlayerBehaviorState;

namespace {

/// Seconds before the same press can work a switch again.
constexpr float kSwitchReuseInterval = 3;

} // namespace

void CPlayer::setAction() { act(nullptr); }

void CPlayer::act(GameObject* worked)
{
    if (!_controller)
        return;
    // Locked (a switch's use, the exit door, a stun): the press is kept while it is held.
    if (fPlayerMoveStunDelay < 0) {
        keepAction();
        return;
    }
    if (!_controller->isGrounded() || wantJump || std::fabs(_velocity.y) > 0.5f) {
        answerEmptyHand();
        return;
    }
    // The camera looks at what a switch drives: kept too.
    if (!isCameraShowMe()) {
        bMove = false;
        keepAction();
        return;
    }

    if (touchTriggerObject && touchTriggerObject != worked) {
        // On the way to the switch's spot the controls are as good as locked.
        if (bTriggerPositionMove) {
            keepAction();
            return;
        }
        if (engine().time().time() - fButtonPushTime <= kSwitchReuseInterval) {
            answerEmptyHand();
            return;
        }
        HandSwitch* T = touchTriggerObject->getComponent<HandSwitch>();
        if (!T)
            return;
        bool elevator = touchTriggerObject->compareTag("ELEVATOR");
        // A switch whose next list is empty cannot be worked; an elevator that is off still can.
        if ((elevator && !T->isSwitchEnabled()) || (T->isNextListEmpty() && (T->IsOn() || !elevator))) {
            answerEmptyHand();
            return;
        }
        fButtonPushTime = engine().time().time();
        setMoveCancel();
        bTriggerPositionMove = true;
        switchInUse_ = touchTriggerObject;
        faceYaw(transform().position().x < switchSpotX(*T) ? 90.0f : 270.0f);
        setState(State::Walk);
        return;
    }

    if (catchItem) {
        UncatchObject(true);
        return;
    }

    grabInFront();
}

void CPlayer::keepAction()
{
    if (actionKept_)
        return;
    actionKept_ = true;
    actionKeptFrame_ = engine().time().frameCount();
    actionKeptDuring_ = switchInUse_;
}

bool CPlayer::isCameraShowMe() const
{
    // Without a follow camera nothing else can be shown.
    if (!_camFollow)
        return true;
    return _camFollow->target == &gameObject();
}

void CPlayer::setTouchTrigger(GameObject* obj)
{
    touchTriggerObject = obj;
    // Leaving a switch cancels the walk to it.
    if (!obj)
        bTriggerPositionMove = false;
}

void CPlayer::Ani_UseSwitch()
{
    setState(State::Idle);
    setMoveCancel();
    if (!touchTriggerObject) {
        log::info("touchTriggerObject is NULL");
        return;
    }
    if (auto* T = touchTriggerObject->getComponent<HandSwitch>())
        T->useSwitch();
}

void CPlayer::moveToTriggerButton()
{
    if (!bTriggerPositionMove)
        return;
    if (!touchTriggerObject) {
        bTriggerPositionMove = false;
        return;
    }
    HandSwitch* T = touchTriggerObject->getComponent<HandSwitch>();
    if (!T)
        return;
    if (!_controller->isGrounded() || wantJump || std::fabs(_velocity.y) > 0.5f) {
        setMoveCancel();
        bTriggerPositionMove = false;
        setState(State::Idle);
        return;
    }

    float targetX = switchSpotX(*T);
    Vec3 p = transform().position();
    p.x = moveTowards(p.x, targetX, kSpotWalkSpeed * engine().time().deltaTime());
    transform().setPosition(p);
    if (!approximately(p.x, targetX))
        return;

    // Arrived: face the switch (an elevator's lever always to the right).
    bool faceRight = targetX < touchTriggerObject->transform().position().x ||
                     touchTriggerObject->compareTag("ELEVATOR");
    faceYaw(faceRight ? 90.0f : 270.0f);
    setState(T->getTriggerType() == HandSwitch::TYPE_LEVER ? State::PushLever : State::PushButton);
    // Locked through the use animation and the switch's own delay.
    fPlayerMoveStunDelay = -2.5f - T->nextListDelay();
    bTriggerPositionMove = false;
}

float CPlayer::switchSpotX(const HandSwitch& T) const
{
    GameObject* spot = T.getButtonTargetPosition();
    return (spot ? spot : touchTriggerObject)->transform().position().x;
}

} // namespace gloam
