#pragma once
// The player character: turns move, jump and action requests into velocity and behaviour states,
// and hands the displacement to the character controller once per late tick. Lives on the scene
// object "Player" next to a CharacterController2D, an Animator (integer "State") and an
// AudioSource.
//
// The class spans one concern a file: creation, reset, the ticks and the schema (player.cpp);
// walking and the move requests (player_movement.cpp); the jump and the force areas' gravity
// (player_jump.cpp); the behaviour state, the turn, the dissolve, the empty hand and the movement
// clips' hooks (player_animation.cpp); the action button at switches (player_switch_use.cpp); holding boxes
// and carts (player_carrying.cpp); contacts, hazards and death (player_contacts.cpp); the exit
// door (player_door.cpp); and the ground underfoot with its splashes (player_footsteps.cpp).
#include "platform/core/component.h"
#include "platform/core/layer_mask.h"
#include "platform/core/math.h"
#include "platform/data/scene_library.h"
#include "platform/physics/physics_types.h"

#include <array>
#include <string>
#include <vector>

namespace gloam {

class Animator;
class AudioClip;
class AudioSource;
class BoxCollider2D;
class CharacterController2D;
class CircleCollider2D;
class Collider2D;
class ComponentRegistry;
class HandSwitch;
class Light2D;
class Material;
class PhysicsWorld;
class Rigidbody2D;
class SmoothFollow;
class SpriteRenderer;

class CPlayer : public Component {
public:
    /// Written to the animator's "State".
    struct PlayerBehaviorState {
        enum : int {
            Idle = 0,
            Walk = 1,
            Jump = 2,
            UphillWalk = 3,
            Fall = 4,
            Run = 5,
            PushButton = 6,
            PushLever = 7,
            PullBox = 8,
            PushBox = 9,
            PullBoxIdle = 10,
            PushBoxIdle = 11,
        };
    };
    /// What lies underfoot; picks the footstep and landing sounds.
    struct GroundType {
        enum : int { LAND = 0, WATER = 1, METAL = 2, WOOD = 3 };
    };

    static constexpr int kFootStepEffectCount = 10;
    /// Units/s of the walk to a switch's spot or a grab position.
    static constexpr float kSpotWalkSpeed = 0.6f;
    static constexpr int kSoundCount = 9;
    /// Layers 0, 4, 11, 18, 19 and 28: what counts as ground underfoot.
    static constexpr int kGroundLayers = 269223953;

    /// Units/s²; force areas change it while the player is inside.
    float gravity = -10;
    /// Multiplier of the horizontal target speed; 0.5 while starting up a slope.
    float runSpeed = 1;
    /// How fast the horizontal velocity reaches its target on the ground.
    float groundDamping = 20;
    float inAirDamping = 5;
    /// Jump apex in units; recomputed at every jump from the frame rate (and a force area's apex).
    float jumpHeight = 0.5f;

private:
    float normalizedHorizontalSpeed = 0;
    CharacterController2D* _controller = nullptr;
    Animator* _animator = nullptr;
    Vec3 _velocity;
    /// Restored whenever the player leaves a carrier.
    Vec3 _scale{0.25f, 0.25f, 0.25f};
    bool wantJump = false;

public:
    bool hasKey = false;
    /// The last checkpoint reached; also through CheckPoint().
    int iCurrentCheckPointNumber = 0;

    static constexpr float PLAYER_TURN_DELAY = 0.2f;

    /// While the pause panel is open every tick of the player does nothing.
    bool isGamePause = false;

private:
    bool bMove = false;
    bool bMoveRight = true;
    bool bCatcheObjectDirRight = false;
    bool bDie = false;
    /// The jump began going up a slope: the controller skips its sideways pass.
    bool isSlopJump = false;
    /// A fall faster than 1.7 units/s: the landing sound is due.
    bool isLanding = false;
    bool bInDoor = false;
    bool bMoveToDoor = false;
    Vec3 doorPosition;
    bool bTriggerPositionMove = false;
    bool bCatchPositionMove = false;
    float fPlayerTurnDelay = 1;
    /// +90 faces right, -90 faces left.
    float fPlayerTurnAngle = 90;
    /// Input is ignored while negative; counts back up by dt.
    float fPlayerMoveStunDelay = 0;
    float fPlayerWalkTime = 0;
    /// Respawn position; z is always -0.2.
    Vec3 initPlayerPosition;
    Vec3 DiePlayerPosition;
    Vec3 CatchTargetPosition;
    GameObject* model = nullptr;
    GameObject* cam = nullptr;
    GameObject* touchTriggerObject = nullptr;
    GameObject* catchItem = nullptr;

public:
    /// The model's dissolve material: "_Cut" 0 shows it, 0.3 dissolves it.
    Material* playerMatrial = nullptr;

private:
    float fPlayerAlphaCut = 0.3f;
    float fButtonPushTime = -10;
    GameObject* PlayerLightCollider = nullptr;
    BoxCollider2D* PlayerBoxCollider = nullptr;
    CircleCollider2D* PlayerBaseBody = nullptr;

public:
    /// By index: footstep of a ground type at 2 × type, its landing at 2 × type + 1, key at 8.
    std::vector<AudioClip*> sounds;

private:
    AudioSource* sounder = nullptr;
    float fFootStepSoundDelay = 0;
    int iGroundType = GroundType::LAND;

public:
    /// Deaths in the current attempt.
    int iDeathCount = 0;
    /// Set at death; the stage controller shows the lives panel and clears it.
    bool isRequestHpUI = false;

private:
    /// Smoothed real frame time; only the jump table reads it.
    float deltaTime = 0;

public:
    TemplateRef WaterFootStepEffect_prefab;
    /// Played when the action button finds nothing to act on.
    AudioClip* emptyHandSound = nullptr;

private:
    std::array<GameObject*, kFootStepEffectCount> footStepEffect{};

public:
    // Lifecycle.
    void awake() override;
    void onDestroy() override;
    void update() override;
    void fixedUpdate() override;
    void lateUpdate() override;

    /// Reset for a new life: at creation and on every respawn.
    void init();
    /// Before a restart that comes while the player lives: it lets go of what it holds, leaves
    /// any carrier and stands still, as a death would have left it, so that init starts it afresh.
    void prepareRestart();

    // Input requests.
    void setMove(bool _bRight);
    void setMoveCancel();
    void setJump();
    /// The action button's press.
    void setAction();
    /// The action button's release, drag-out and drag-end.
    void ButtonUncatchObject();
    /// Drops a press kept through a lock (the stage paused: its release may never be seen).
    void forgetKeptAction() { actionKept_ = false; }

    bool isDie() const { return bDie; }
    int CheckPoint() const { return iCurrentCheckPointNumber; }
    void setCheckPoint(int number) { iCurrentCheckPointNumber = number; }

    // Animation-event hooks.
    void Ani_StartRun();
    void Ani_Jump();
    void Ani_JumpMotionFinish();
    void Ani_UseSwitch();

    // Death.
    void onDie();
    /// Every frame tick of the stage controller: true once the death dissolve has finished.
    bool processDieAnimation();
    /// Respawn position (checkpoints); z is always -0.2.
    void setPlayerInitPosition(Vec3 pos) { initPlayerPosition = {pos.x, pos.y, -0.2f}; }
    /// Watches every light enabled now; one seeing the light collider kills the player.
    void registerLightEvent(const std::vector<Light2D*>& lights);
    void onEnter(GameObject& caster, Light2D& light);
    void onExit(GameObject& caster, Light2D& light);

    // The exit door.
    /// The door opened for the player with the key: walk to it and go in.
    void onFinishPoint();
    /// Inside the door: dissolve.
    void onInDoorPlayerAnimation() { bInDoor = true; }
    bool isMovingToDoor() const { return bMoveToDoor; }
    bool isInDoor() const { return bInDoor; }

    /// The camera follows the player (and not another object for a while).
    bool isCameraShowMe() const;
    /// Switches tell the player it stands in their area (obj) or has left it (nullptr).
    void setTouchTrigger(GameObject* obj);
    /// Starts a grab of obj, distance away in the facing direction.
    void catchObject(GameObject* obj, float distance);
    void UncatchObject(bool toIdle);
    /// Locks move, jump and action for Time seconds (action lists).
    void setPlayerStun(float Time);
    /// A force area's gravity and jump apex while the player is inside; every jump there keeps
    /// the area's apex, raised only by what the frame rate takes off a jump.
    void enterGravityArea(float areaGravity, float areaJumpHeight);
    /// Out of the area: the player's own gravity and jump again.
    void leaveGravityArea();
    static bool isTransport(const std::string& tag);

    // Controller reports.
    void onControllerCollider(const RaycastHit2D& hit);
    void onTriggerEnterEvent(Collider2D& col);
    void onTriggerStayEvent(Collider2D& col);
    void onTriggerExitEvent(Collider2D& col);

    // Ground type and footsteps.
    void checkGroundType();
    void setGroundType(const std::string& tag);
    int isPlatformMask() const { return kGroundLayers; }
    void createFootStepEffect(int groundType);

    /// Read-outs for the stage controller, the summary and tests.
    int state() const;
    Vec3 playerVelocity() const { return _velocity; }
    int groundType() const { return iGroundType; }
    bool facingRight() const { return bMoveRight; }
    bool isMoving() const { return bMove; }
    GameObject* touchedSwitch() const { return touchTriggerObject; }
    GameObject* heldObject() const { return catchItem; }
    bool walkingToSwitch() const { return bTriggerPositionMove; }
    bool steppingToGrab() const { return bCatchPositionMove; }
    float stunDelay() const { return fPlayerMoveStunDelay; }
    /// An action press made while the controls were locked, still held, waiting for them to free.
    bool actionKept() const { return actionKept_; }
    /// Seconds since the action button last found nothing, while its answer shows; -1 otherwise.
    float emptyHandAge() const;
    Vec3 respawnPosition() const { return initPlayerPosition; }

private:
    void processPlayer();
    /// The jump start of processPlayer: a pending jump leaves the ground.
    void processJumpStart();
    void processPlayerTurn();
    void moveToTriggerButton();
    void processMoveToDoor();
    void processInDoorAnimation();
    void processCatch();
    /// The press's grab: a box or cart just ahead, with room behind to pull into.
    void grabInFront();
    void correctCartHeight();
    /// A held cart carried along as the player's child, its own roll stopped.
    void takeCartInHand(GameObject& cart, Rigidbody2D* body);
    /// X of the spot where the player stands to use the switch.
    float switchSpotX(const HandSwitch& T) const;
    /// Starts a turn unless the model already has this yaw (90 right, 270 left).
    void faceYaw(float expectedYaw);
    void setDefaultParent(GameObject& item);
    /// bDie, told to the camera too.
    void setDie(bool die);
    Vec2 rayOrigin() const;
    static LayerMask grabLayers();
    /// Off any carrier, at the player's own scale.
    void detach();

    void buildFootStepEffects();
    void setState(int state);
    void playOnce(int soundIndex);
    float jumpHeightForFrameRate() const;
    void setCut(float value);
    /// The action button found nothing to act on: the empty hand shows at the reach, and sounds.
    void answerEmptyHand();
    void processEmptyHand();
    /// Remembers a press refused by a lock, until its release.
    void keepAction();
    /// The press: at a switch (unless it is `worked`, whose use the press was made during), with
    /// a held object, or in front.
    void act(GameObject* worked);
    /// The empty hand's pictures are painted for the sizes it grows through (at creation).
    void expectEmptyHandScale();

    PhysicsWorld* physics_ = nullptr;
    SmoothFollow* _camFollow = nullptr;
    /// The follow component of PlayerLightCollider (registered type "CFollowTarget").
    Component* _lightFollow = nullptr;
    /// The held object's parent when it was grabbed, for objects that are not props.
    GameObject* catchItemParent_ = nullptr;
    /// The held cart was pushed off to roll ahead at the last physics step.
    bool cartRollingAhead_ = false;
    /// Where a held cart stood when it was grabbed (for a cart without CFixedPosition).
    float catchCartHeight_ = 0;
    /// The behaviour state when the object has no animator.
    int state_ = PlayerBehaviorState::Idle;
    /// The apex the force area the player is in asks for; 0 outside every area.
    float areaJumpHeight_ = 0;
    std::array<int, 4> controllerSubscriptions_{};
    /// An action press refused by a lock and still held: it counts once the lock lifts.
    bool actionKept_ = false;
    /// The frame it was made in.
    long actionKeptFrame_ = 0;
    /// The switch whose use was under way as it was made: the press is not another press of it.
    GameObject* actionKeptDuring_ = nullptr;
    /// The switch whose use is under way, from the press through the walk, the lock and its
    /// camera look.
    GameObject* switchInUse_ = nullptr;
    /// The frame in which a move was refused because the camera looked away, and its direction.
    long moveLookedAwayFrame_ = -1;
    bool moveLookedAwayRight_ = true;
    /// The child "EmptyHand": the answer to a press that finds nothing.
    GameObject* emptyHand_ = nullptr;
    SpriteRenderer* emptyHandSprite_ = nullptr;
    float emptyHandTime_ = 0;
};

void registerCPlayer(ComponentRegistry& registry);

} // namespace gloam
