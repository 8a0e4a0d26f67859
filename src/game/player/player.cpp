#include "game/player/player.h"

#include "game/helpers.h"
#include "game/player/character_controller_2d.h"
#include "game/player/fixed_position.h"
#include "game/player/hand_targets.h"
#include "game/progress/progress_keeper.h"
#include "game/view/smooth_follow.h"
#include "platform/anim/animation.h"
#include "platform/audio/audio.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/transform.h"
#include "platform/data/schema.h"
#include "platform/light/light2d.h"
#include "platform/physics/physics.h"
#include "platform/render/material.h"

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

/// Layer of the light collider; lights kill what they see on it.
constexpr int kPlayerLightLayer = 8;
constexpr int kWaterLayer = 4;
constexpr int kKillerLayer = 12;
constexpr int kKeyLayer = 14;
constexpr int kKeySound = 8;
/// Seconds before the same press can work a switch again.
constexpr float kSwitchReuseInterval = 3;
/// Units/s of the walk to a switch's spot or a grab position.
constexpr float kSpotWalkSpeed = 0.6f;
/// The gap kept to a held object.
constexpr float kGrabDistance = 0.07f;
/// Side rays run this far above the feet, where boxes and carts have their faces; at the feet
/// they would start on the ground's top edge.
constexpr float kSideRayHeight = 0.1f;

} // namespace

// ---- Creation and reset ----

void CPlayer::awake()
{
    GameObject& self = gameObject();

    _animator = self.getComponent<Animator>();
    _controller = self.getComponent<CharacterController2D>();
    if (!_controller)
        log::error("CPlayer on " + self.path() + " needs a CharacterController2D on the same object");

    if (_controller) {
        controllerSubscriptions_[0] =
            _controller->onControllerCollidedEvent.add([this](const RaycastHit2D& hit) { onControllerCollider(hit); });
        controllerSubscriptions_[1] = _controller->onTriggerEnterEvent.add([this](Collider2D& c) { onTriggerEnterEvent(c); });
        controllerSubscriptions_[2] = _controller->onTriggerStayEvent.add([this](Collider2D& c) { onTriggerStayEvent(c); });
        controllerSubscriptions_[3] = _controller->onTriggerExitEvent.add([this](Collider2D& c) { onTriggerExitEvent(c); });
    }

    model = Etc::getChildGameObject(&self, "selka");
    cam = engine().find("Camera");
    _camFollow = cam ? cam->getComponent<SmoothFollow>() : nullptr;

    Vec3 local = transform().localPosition();
    initPlayerPosition = {local.x, local.y, -0.2f};

    sounder = self.getComponent<AudioSource>();
    PlayerLightCollider = engine().find("PlayerLightCollider");
    PlayerBoxCollider = self.getComponent<BoxCollider2D>();
    GameObject* baseBody = Etc::getChildGameObject(&self, "BaseBody");
    PlayerBaseBody = baseBody ? baseBody->getComponent<CircleCollider2D>() : nullptr;
    // The follow component belongs to the stage objects; it is reached by its registered name.
    if (PlayerLightCollider)
        if (const ComponentType* follow = ComponentRegistry::global().find("CFollowTarget"))
            _lightFollow = ComponentRegistry::global().componentOf(*PlayerLightCollider, *follow);

    GameObject* door = engine().find("door");
    if (door)
        doorPosition = door->transform().position();

    std::string missing;
    auto note = [&missing](const void* found, const char* name) {
        if (found)
            return;
        missing += missing.empty() ? "\"" : ", \"";
        missing += name;
        missing += "\"";
    };
    note(model, "selka");
    note(cam, "Camera");
    note(PlayerLightCollider, "PlayerLightCollider");
    note(baseBody, "BaseBody");
    note(door, "door");
    if (!missing.empty())
        log::warning("CPlayer on " + self.path() + ": no object " + missing + "; the steps that use it are skipped");

    physics_ = engine().system<PhysicsWorld>();

    iDeathCount = 0;
    iCurrentCheckPointNumber = 0;
    _scale = {0.25f, 0.25f, 0.25f};

    buildFootStepEffects();

    init();
}

void CPlayer::onDestroy()
{
    if (!_controller)
        return;
    _controller->onControllerCollidedEvent.remove(controllerSubscriptions_[0]);
    _controller->onTriggerEnterEvent.remove(controllerSubscriptions_[1]);
    _controller->onTriggerStayEvent.remove(controllerSubscriptions_[2]);
    _controller->onTriggerExitEvent.remove(controllerSubscriptions_[3]);
}

void CPlayer::buildFootStepEffects()
{
    if (!WaterFootStepEffect_prefab)
        return;
    auto* library = engine().system<SceneLibrary>();
    if (!library) {
        log::warning("CPlayer on " + gameObject().path() + ": no scene library to make the splash effects with");
        return;
    }
    Vec3 at = transform().position();
    for (GameObject*& effect : footStepEffect) {
        effect = library->instantiate(WaterFootStepEffect_prefab, scene());
        if (!effect)
            return; // the library has logged why
        effect->transform().setPosition(at);
        effect->transform().setRotation(Quat::identity());
        effect->setActive(false);
    }
}

void CPlayer::init()
{
    catchItem = nullptr;
    bTriggerPositionMove = false;
    bCatchPositionMove = false;
    isRequestHpUI = false;
    setDie(false);
    isSlopJump = false;
    isLanding = false;
    bInDoor = false;
    setMoveCancel();
    bMoveRight = true;
    normalizedHorizontalSpeed = 0;
    transform().setLocalPosition(initPlayerPosition);
    // The respawn is a jump, however near the checkpoint the player fell.
    teleportBodies(gameObject());
    if (PlayerLightCollider)
        teleportBodies(*PlayerLightCollider);
    fPlayerAlphaCut = 0.3f;
    fButtonPushTime = -10;
    fPlayerMoveStunDelay = 0;
    fPlayerTurnDelay = 1;
    fPlayerTurnAngle = 90;
    // Starts dissolved; the frame tick fades the model in.
    setCut(0.3f);
    if (_lightFollow)
        _lightFollow->setEnabled(true);
    if (PlayerBoxCollider)
        PlayerBoxCollider->setEnabled(true);
    if (PlayerBaseBody)
        PlayerBaseBody->setEnabled(true);
}

// ---- Ticks ----

void CPlayer::update()
{
    if (isGamePause || !_controller)
        return;

    // Real time: the jump is sized for the frame rate the device really reaches.
    deltaTime += (engine().time().unscaledDeltaTime() - deltaTime) * 0.1f;

    float dt = engine().time().deltaTime();
    fPlayerMoveStunDelay += dt;

    if (bDie)
        return;

    if (fPlayerAlphaCut > 0) {
        fPlayerAlphaCut = std::max(fPlayerAlphaCut - 0.5f * dt, 0.0f);
        setCut(fPlayerAlphaCut);
    }

    processPlayer();
    processPlayerTurn();
    moveToTriggerButton();
    processMoveToDoor();
    processInDoorAnimation();
}

void CPlayer::fixedUpdate()
{
    if (bDie || isGamePause || !_controller)
        return;
    checkGroundType();
    processCatch();
}

void CPlayer::lateUpdate()
{
    if (bDie || isGamePause || !_controller)
        return;
    // A frame that lasts no time (the one in which Play is clicked) moves nothing, and the last
    // move's contacts stand: a zero move would report the player ungrounded for a frame.
    float dt = engine().time().deltaTime();
    if (dt <= 0)
        return;
    _controller->move(_velocity * dt, isSlopJump);
    // What the controller really moved, after walls and ceilings. The slope's speed factor belongs
    // to each move, not to the player's own speed: fed back, it would compound from frame to frame,
    // the more the shorter the frames, and a slope would be climbed faster at low frame rates.
    _velocity = _controller->velocity;
    if (float slope = _controller->slopeSpeedFactor(); slope > 0)
        _velocity.x /= slope;
    correctCartHeight();
}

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
    isSlopJump = false;
    if (_controller->isGrounded() && wantJump) {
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

    // Integration.
    float smoothedMovementFactor = _controller->isGrounded() ? groundDamping : inAirDamping;
    _velocity.x = lerp(_velocity.x, normalizedHorizontalSpeed * runSpeed, dt * smoothedMovementFactor);
    _velocity.y += gravity * dt;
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

void CPlayer::processPlayerTurn()
{
    fPlayerTurnDelay += 1.5f * engine().time().deltaTime();
    if (!model)
        return;
    float yaw = std::min(fPlayerTurnDelay, PLAYER_TURN_DELAY) * fPlayerTurnAngle * 5;
    model->transform().setLocalEulerAngles({0, yaw, 0});
}

// ---- Input requests ----

void CPlayer::setMove(bool _bRight)
{
    if (fPlayerMoveStunDelay < 0 || bTriggerPositionMove || bCatchPositionMove || !_controller)
        return;
    if (!isCameraShowMe()) {
        bMove = false;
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

void CPlayer::setAction()
{
    if (fPlayerMoveStunDelay < 0 || !_controller || !_controller->isGrounded() || wantJump ||
        std::fabs(_velocity.y) > 0.5f)
        return;
    if (!isCameraShowMe()) {
        bMove = false;
        return;
    }

    if (touchTriggerObject) {
        if (bTriggerPositionMove || engine().time().time() - fButtonPushTime <= kSwitchReuseInterval)
            return;
        HandSwitch* T = touchTriggerObject->getComponent<HandSwitch>();
        if (!T)
            return;
        bool elevator = touchTriggerObject->compareTag("ELEVATOR");
        if (elevator && !T->isSwitchEnabled())
            return;
        // A switch whose next list is empty cannot be worked; an elevator that is off still can.
        if (T->isNextListEmpty() && (T->IsOn() || !elevator))
            return;
        fButtonPushTime = engine().time().time();
        setMoveCancel();
        bTriggerPositionMove = true;
        faceYaw(transform().position().x < switchSpotX(*T) ? 90.0f : 270.0f);
        setState(State::Walk);
        return;
    }

    if (catchItem) {
        UncatchObject(true);
        return;
    }

    if (!physics_)
        return;
    Vec2 origin = rayOrigin();
    LayerMask grabbable = grabLayers();
    Vec2 ahead{bMoveRight ? 1.0f : -1.0f, 0};
    RaycastHit2D forward = physics_->raycast(origin, ahead, 1, grabbable);
    RaycastHit2D backward = physics_->raycast(origin, -ahead, 1, grabbable);
    // No room behind to pull into.
    if (backward && backward.distance < 0.1f)
        return;
    if (forward && forward.distance < 0.2f) {
        GameObject* item = forward.gameObject();
        if (item->compareTag("BOX") || item->compareTag("MOVING_CART"))
            catchObject(item, forward.distance);
    }
}

void CPlayer::ButtonUncatchObject()
{
    UncatchObject(true);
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

void CPlayer::catchObject(GameObject* obj, float distance)
{
    if (bCatchPositionMove || catchItem || !obj)
        return;
    catchItem = obj;
    catchItemParent_ = obj->parent();
    catchCartHeight_ = obj->transform().position().y;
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

// ---- Animation-event hooks ----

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

// ---- Steps that grow with switch use, carrying and doors ----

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

void CPlayer::faceYaw(float expectedYaw)
{
    float yaw = model ? model->transform().localEulerAngles().y : (fPlayerTurnAngle > 0 ? 90.0f : 270.0f);
    if (approximately(yaw, expectedYaw))
        return;
    fPlayerTurnDelay = 0;
    fPlayerTurnAngle = expectedYaw > 100 ? -90.0f : 90.0f;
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
        if (d > 0.075f && pushing) {
            setDefaultParent(item);
        } else if (d > 0.07f) {
            item.setParent(&gameObject());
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

// ---- The exit door ----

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

// ---- Controller reports ----

void CPlayer::onControllerCollider(const RaycastHit2D& hit)
{
    GameObject* other = hit.gameObject();
    if (!other)
        return;
    const std::string& tag = other->tag();

    // Carriers, and boxes underfoot.
    if (isTransport(tag)) {
        // The player stays upright on a tilted carrier.
        transform().setLocalEulerAngles(-other->transform().localEulerAngles());
        if (hit.normal.y > 0.5f && !bDie)
            gameObject().setParent(other);
    } else if (tag == "BOX" && hit.normal.y > 0.5f) {
        GameObject* carrier = other->parent();
        if (!carrier) {
            detach();
        } else if (isTransport(carrier->tag()) && !bDie) {
            gameObject().setParent(carrier);
        }
    }

    Rigidbody2D* body = hit.rigidbody;
    if (!body || tag == "WATER_OBJECT" || tag == "WOOD_WATER_OBJECT" || tag == "CAR")
        return;
    if (tag == "TREE") {
        Vec3 p = transform().position();
        body->addForceAtPosition(hit.normal * -5.0f, {p.x, p.y});
    } else if (tag == "BRIDGE") {
        if (hit.normal.y > 0)
            body->setVelocity({0, -0.5f * body->mass()});
    }
}

void CPlayer::onTriggerEnterEvent(Collider2D& col)
{
    GameObject& other = col.gameObject();
    // Three separate checks: one collider can be more than one hazard.
    if (other.compareTag("KILLER") || other.layer() == kKillerLayer) {
        // A killer with a kinematic or static body of its own does not kill.
        auto* body = other.getComponent<Rigidbody2D>();
        if (!body || body->bodyType() == BodyType::Dynamic)
            onDie();
    }
    if (_controller && _controller->isGrounded() && other.compareTag("PRESSER"))
        onDie();
    if (other.compareTag("KEY") || other.layer() == kKeyLayer) {
        hasKey = true;
        other.setActive(false);
        playOnce(kKeySound);
    }
}

void CPlayer::onTriggerStayEvent(Collider2D& col)
{
    if (col.layer() != kWaterLayer || !PlayerBoxCollider)
        return;
    auto* water = col.gameObject().getComponent<BoxCollider2D>();
    if (!water)
        return;
    // The water's own size, unscaled; the player's height scaled by its own scale.
    float waterTop = water->bounds().center.y + water->size().y * 0.5f;
    float headLine = PlayerBoxCollider->bounds().center.y +
                     (PlayerBoxCollider->size().y * transform().localScale().y - 0.025f) * 0.5f;
    if (headLine < waterTop)
        onDie();
}

void CPlayer::onTriggerExitEvent(Collider2D& col)
{
    const std::string& tag = col.gameObject().tag();
    if (isTransport(tag) || tag == "WATER_OBJECT" || tag == "BOX") {
        detach();
        transform().setLocalRotation(Quat::identity());
    }
}

bool CPlayer::isTransport(const std::string& tag) { return tag == "TRANSPORT" || tag == "ELEVATOR" || tag == "CAR"; }

void CPlayer::detach()
{
    gameObject().setParent(nullptr);
    transform().setLocalScale(_scale);
}

void CPlayer::setPlayerStun(float Time)
{
    fPlayerMoveStunDelay = -Time;
    _velocity = {};
    setMoveCancel();
}

// ---- Death ----

void CPlayer::setDie(bool die)
{
    bDie = die;
    if (_camFollow)
        _camFollow->setPlayerDead(die);
}

void CPlayer::onDie()
{
    if (bDie)
        return;

    setDie(true);
    isRequestHpUI = true;

    detach();

    UncatchObject(false);

    DiePlayerPosition = transform().localPosition();

    if (PlayerBoxCollider)
        PlayerBoxCollider->setEnabled(false);
    if (PlayerBaseBody)
        PlayerBaseBody->setEnabled(false);
    if (_lightFollow)
        _lightFollow->setEnabled(false);
    // Out of every light, so no light reports the dead player again.
    if (PlayerLightCollider)
        PlayerLightCollider->transform().setPosition({-10000, -10000, 0});

    _velocity = {};

    ++iDeathCount;
    if (MultiPlayMenuManager* keeper = MultiPlayMenuManager::Instance) {
        // The lifetime count, retries included.
        ++keeper->mProgress.data.iDeathCount;
        keeper->UnlockAchievement();
    }
}

bool CPlayer::processDieAnimation()
{
    if (!bDie)
        return false;
    // The body stays where it died, whatever carried it.
    transform().setLocalPosition(DiePlayerPosition);
    if (fPlayerAlphaCut < 0.3f) {
        fPlayerAlphaCut += engine().time().deltaTime();
        setCut(fPlayerAlphaCut);
        return false;
    }
    return true;
}

void CPlayer::registerLightEvent(const std::vector<Light2D*>& lights)
{
    // Lights switched off at stage creation are never watched.
    for (Light2D* light : lights) {
        if (!light || !light->lightEnabled())
            continue;
        light->onEnterEvent.subscribe([this](GameObject& caster, Light2D& l) { onEnter(caster, l); });
        light->onExitEvent.subscribe([this](GameObject& caster, Light2D& l) { onExit(caster, l); });
    }
}

void CPlayer::onEnter(GameObject& caster, Light2D& /*light*/)
{
    if (!bDie && caster.layer() == kPlayerLightLayer)
        onDie();
}

void CPlayer::onExit(GameObject& /*caster*/, Light2D& /*light*/) {}

// ---- Ground type and footsteps ----

void CPlayer::checkGroundType()
{
    if (!physics_)
        return;
    Vec3 p = transform().position();
    LayerMask ground(static_cast<std::uint32_t>(isPlatformMask()));
    RaycastHit2D leftHit = physics_->raycast({p.x - 0.03f, p.y}, {0, -1}, 1, ground);
    RaycastHit2D rightHit = physics_->raycast({p.x + 0.03f, p.y}, {0, -1}, 1, ground);
    if (!leftHit || !rightHit)
        return;
    if (!(leftHit.distance < 0.15f || rightHit.distance < 0.15f))
        return;
    const std::string& leftTag = leftHit.gameObject()->tag();
    const std::string& rightTag = rightHit.gameObject()->tag();
    if (leftTag == rightTag)
        setGroundType(leftTag);
    else
        setGroundType(leftHit.distance < rightHit.distance ? leftTag : rightTag);
}

void CPlayer::setGroundType(const std::string& tag)
{
    if (tag == "ELEVATOR")
        iGroundType = GroundType::METAL;
    else if (tag == "WATER")
        iGroundType = GroundType::WATER;
    else if (tag == "BRIDGE")
        iGroundType = GroundType::WOOD;
    else
        iGroundType = GroundType::LAND;
}

void CPlayer::createFootStepEffect(int groundType)
{
    // A splash is free again once its effect has played out.
    for (GameObject* effect : footStepEffect) {
        if (!effect || !effect->activeSelf())
            continue;
        auto* animation = effect->getComponent<Animation>();
        if (!animation || !animation->isPlaying())
            effect->setActive(false);
    }

    if (groundType != GroundType::WATER)
        return;
    for (GameObject* effect : footStepEffect) {
        if (!effect || effect->activeSelf())
            continue;
        Vec3 p = transform().position();
        effect->transform().setPosition({p.x - 0.07f, p.y - 0.05f, p.z});
        effect->setActive(true);
        if (auto* animation = effect->getComponent<Animation>())
            animation->playDefault();
        return;
    }
}

// ---- Helpers ----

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

void CPlayer::playOnce(int soundIndex)
{
    if (!sounder || soundIndex < 0 || static_cast<std::size_t>(soundIndex) >= sounds.size())
        return;
    if (AudioClip* clip = sounds[static_cast<std::size_t>(soundIndex)])
        sounder->playOneShot(clip);
}

void CPlayer::setCut(float value)
{
    if (playerMatrial)
        playerMatrial->setFloat("_Cut", value);
}

// ---- Registration ----

namespace {

/// The nine clips by index, or none at all.
bool readSounds(CPlayer& player, const Json& j, LoadContext& ctx)
{
    std::vector<AudioClip*> clips;
    if (!FieldTraits<std::vector<AudioClip*>>::read(j, clips, ctx))
        return false;
    if (!clips.empty() && clips.size() != CPlayer::kSoundCount)
        return ctx.error("expected " + std::to_string(CPlayer::kSoundCount) +
                         " clips (footstep and landing on land, water, metal and wood, then the key), got " +
                         std::to_string(clips.size()));
    player.sounds = std::move(clips);
    return true;
}

} // namespace

void registerCPlayer(ComponentRegistry& registry)
{
    registry.add(Schema<CPlayer>("CPlayer")
                     .field("gravity", &CPlayer::gravity)
                     .field("runSpeed", &CPlayer::runSpeed)
                     .field("groundDamping", &CPlayer::groundDamping)
                     .field("inAirDamping", &CPlayer::inAirDamping)
                     .field("jumpHeight", &CPlayer::jumpHeight)
                     .field("hasKey", &CPlayer::hasKey)
                     .field("isGamePause", &CPlayer::isGamePause)
                     .field("playerMatrial", &CPlayer::playerMatrial)
                     .field("sounds", readSounds)
                     .field("iDeathCount", &CPlayer::iDeathCount)
                     .field("WaterFootStepEffect_prefab", &CPlayer::WaterFootStepEffect_prefab)
                     .op<&CPlayer::init>("init")
                     .op<&CPlayer::setMoveCancel>("setMoveCancel")
                     .op<&CPlayer::setJump>("setJump")
                     .op<&CPlayer::setAction>("setAction")
                     .op<&CPlayer::ButtonUncatchObject>("ButtonUncatchObject")
                     .op<&CPlayer::onDie>("onDie")
                     .op<&CPlayer::Ani_StartRun>("Ani_StartRun")
                     .op<&CPlayer::Ani_Jump>("Ani_Jump")
                     .op<&CPlayer::Ani_JumpMotionFinish>("Ani_JumpMotionFinish")
                     .op<&CPlayer::Ani_UseSwitch>("Ani_UseSwitch")
                     .op<&CPlayer::onFinishPoint>("onFinishPoint")
                     .op<&CPlayer::onInDoorPlayerAnimation>("onInDoorPlayerAnimation"));
}

} // namespace gloam
