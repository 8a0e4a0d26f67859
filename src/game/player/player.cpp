// The player: creation, the reset for a new life, the three ticks and the scene schema. The
// rest of the class lives beside it, one concern a file (see player.h).
#include "game/player/player.h"

#include "game/helpers.h"
#include "game/player/character_controller_2d.h"
#include "game/view/smooth_follow.h"
#include "platform/anim/animation.h"
#include "platform/audio/audio.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/transform.h"
#include "platform/data/schema.h"
#include "platform/physics/physics.h"
#include "platform/render/material.h"
#include "platform/render/sprite_renderer.h"

namespace gloam {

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
    // Optional: without it an empty press is only heard.
    emptyHand_ = Etc::getChildGameObject(&self, "EmptyHand");
    emptyHandSprite_ = emptyHand_ ? emptyHand_->getComponent<SpriteRenderer>() : nullptr;
    expectEmptyHandScale();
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
    actionKept_ = false;
    switchInUse_ = nullptr;
    if (emptyHand_)
        emptyHand_->setActive(false);
}

void CPlayer::prepareRestart()
{
    UncatchObject(false);
    detach();
    transform().setLocalRotation(Quat::identity());
    _velocity = {};
    wantJump = false;
}

// ---- Ticks ----

void CPlayer::update()
{
    if (isGamePause || !_controller)
        return;

    // Real time: the jump is sized for the frame rate the device really reaches.
    deltaTime += (engine().time().unscaledDeltaTime() - deltaTime) * 0.1f;

    float dt = engine().time().deltaTime();
    // A press kept through a lock counts once the lock has lifted, if it is still held a frame
    // after it was made: a tap that comes and goes as the lock lifts is not kept.
    const long frame = engine().time().frameCount();
    // Free of every lock: no stun, the camera on the player, not on the way to a switch's spot.
    const bool free = fPlayerMoveStunDelay >= 0 && isCameraShowMe() && !bTriggerPositionMove;
    const bool keptPressDue = actionKept_ && free && frame > actionKeptFrame_;
    // The camera came back to the player after the touch step had refused this frame's move.
    const bool lookEnded = moveLookedAwayFrame_ == frame && free;
    fPlayerMoveStunDelay += dt;

    if (bDie)
        return;

    if (fPlayerAlphaCut > 0) {
        fPlayerAlphaCut = std::max(fPlayerAlphaCut - 0.5f * dt, 0.0f);
        setCut(fPlayerAlphaCut);
    }

    if (keptPressDue) {
        actionKept_ = false;
        act(actionKeptDuring_);
    }
    // Once free, a switch's use is over (its walk, its lock and its camera look).
    if (free)
        switchInUse_ = nullptr;
    if (lookEnded)
        setMove(moveLookedAwayRight_);

    processPlayer();
    processPlayerTurn();
    moveToTriggerButton();
    processMoveToDoor();
    processInDoorAnimation();
    processEmptyHand();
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

void CPlayer::playOnce(int soundIndex)
{
    if (!sounder || soundIndex < 0 || static_cast<std::size_t>(soundIndex) >= sounds.size())
        return;
    if (AudioClip* clip = sounds[static_cast<std::size_t>(soundIndex)])
        sounder->playOneShot(clip);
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
                     .field("emptyHandSound", &CPlayer::emptyHandSound)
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
