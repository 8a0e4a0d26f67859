#include "game/player/player.h"

#include "game/etc.h"
#include "game/player/character_controller_2d.h"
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

/// Layer of the light collider; lights kill what they see on it.
constexpr int kPlayerLightLayer = 8;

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
    bDie = false;
    isSlopJump = false;
    isLanding = false;
    bInDoor = false;
    setMoveCancel();
    bMoveRight = true;
    normalizedHorizontalSpeed = 0;
    transform().setLocalPosition(initPlayerPosition);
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
    _controller->move(_velocity * engine().time().deltaTime(), isSlopJump);
    // What the controller really moved, after walls, ceilings and slopes.
    _velocity = _controller->velocity;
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
        }
    }

    // Jump start.
    isSlopJump = false;
    if (_controller->isGrounded() && wantJump) {
        jumpHeight = jumpHeightForFrameRate();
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
    // Working a switch, letting go and grabbing come with switch use and carrying.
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

void CPlayer::UncatchObject(bool /*toIdle*/)
{
    if (!catchItem)
        return;
    // Letting go of a held object comes with carrying; nothing can be held yet.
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
    // Working the switch comes with switch use.
}

// ---- Steps that grow with switch use, carrying and doors ----

void CPlayer::moveToTriggerButton()
{
    if (!bTriggerPositionMove)
        return;
    // The walk to a switch comes with switch use.
}

void CPlayer::processMoveToDoor()
{
    if (!bMoveToDoor)
        return;
    // The walk into the exit door comes with doors.
}

void CPlayer::processInDoorAnimation()
{
    if (!bInDoor)
        return;
    // The dissolve into the exit door comes with doors.
}

void CPlayer::processCatch()
{
    if (!catchItem)
        return;
    // Keeping a held object at the grab distance comes with carrying.
}

void CPlayer::correctCartHeight()
{
    if (!catchItem)
        return;
    // The held cart's fixed height comes with carrying.
}

// ---- Controller reports ----

void CPlayer::onControllerCollider(const RaycastHit2D& /*hit*/)
{
    // Carriers, boxes underfoot, trees and bridges come with player contacts.
}

void CPlayer::onTriggerEnterEvent(Collider2D& /*col*/)
{
    // Killers, pressers and the key come with player contacts.
}

void CPlayer::onTriggerStayEvent(Collider2D& /*col*/)
{
    // Drowning comes with player contacts.
}

void CPlayer::onTriggerExitEvent(Collider2D& /*col*/)
{
    // Leaving a carrier comes with player contacts.
}

// ---- Death ----

void CPlayer::onDie()
{
    if (bDie)
        return;

    bDie = true;
    isRequestHpUI = true;

    gameObject().setParent(nullptr);
    transform().setLocalScale(_scale);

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
    // The lifetime death count of the save record is raised here once the progress keeper exists.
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
                     .op<&CPlayer::Ani_UseSwitch>("Ani_UseSwitch"));
}

} // namespace gloam
