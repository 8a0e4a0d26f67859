#pragma once
// The player's kinematic mover: each move is tested with raycasts against the physics world,
// shortened where it would enter ground, walls or ceilings, bent along slopes, and applied to
// the object's position in one step. Sits on an object with a BoxCollider2D and a Rigidbody2D.
#include "game/player/controller_event.h"
#include "platform/core/component.h"
#include "platform/core/curve.h"
#include "platform/core/layer_mask.h"
#include "platform/core/math.h"
#include "platform/physics/physics_types.h"

#include <string>
#include <vector>

namespace gloam {

class BoxCollider2D;
class ComponentRegistry;
class PhysicsWorld;
class Rigidbody2D;

/// Corner points of the box inset by the skin width, primed at the start of each move.
struct CharacterRaycastOrigins {
    Vec3 topLeft;
    Vec3 bottomRight;
    Vec3 bottomLeft;
};

/// Contact flags of the last move.
class CharacterCollisionState2D {
public:
    bool right = false;
    bool left = false;
    bool above = false;
    bool below = false;
    bool becameGroundedThisFrame = false;
    bool wasGroundedLastFrame = false;
    bool movingDownSlope = false;
    /// Degrees; the slope walked down in this move.
    float slopeAngle = 0;

    bool hasCollision() const { return below || right || left || above; }
    /// Everything but wasGroundedLastFrame.
    void reset();
    std::string toString() const;
};

class CharacterController2D : public Component {
public:
    /// One call per ray hit recorded in a move, at the end of that move.
    ControllerEvent<const RaycastHit2D&> onControllerCollidedEvent;
    ControllerEvent<Collider2D&> onTriggerEnterEvent;
    /// Every physics step while the collider stays.
    ControllerEvent<Collider2D&> onTriggerStayEvent;
    ControllerEvent<Collider2D&> onTriggerExitEvent;

    /// The next move's vertical pass ignores one-way platforms; cleared by every move.
    bool ignoreOneWayPlatformsThisFrame = false;

    /// Layers that block movement (one-way platforms are added at creation).
    LayerMask platformMask;
    /// Layers the object's own collider still meets; contacts with every other layer are switched off.
    LayerMask triggerMask;
    /// Layers that block only from above.
    LayerMask oneWayPlatformMask;
    /// Degrees: the steepest slope that can be walked up (exclusive).
    float slopeLimit = 30;
    /// A move whose y is at least this is a jump and is not bent onto an up-slope.
    float jumpingThreshold = 0.07f;
    /// Speed factor by slope angle: +angle going up, -angle going down.
    Curve slopeSpeedMultiplier{{{-90, 1.5f, 0, 0}, {0, 1, 0, 0}, {90, 0, 0, 0}}};
    /// Rays cast sideways, spread over the box height.
    int totalHorizontalRays = 8;
    /// Rays cast up or down, spread over the box width.
    int totalVerticalRays = 4;

    // The object's transform is Component::transform().
    BoxCollider2D* boxCollider = nullptr;
    /// Cached for completeness; the game never reads it.
    Rigidbody2D* rigidBody2D = nullptr;

    CharacterCollisionState2D collisionState;
    /// The last move divided by its frame time.
    Vec3 velocity;

    static constexpr float kSkinWidthFloatFudgeFactor = 0.001f;

    /// Bound on warpToGrounded's steps when nothing lies below.
    static constexpr int kMaxWarpSteps = 1000;

    void awake() override;
    void onTriggerEnter2D(Collider2D& col) override;
    void onTriggerStay2D(Collider2D& col) override;
    void onTriggerExit2D(Collider2D& col) override;

    /// Moves by deltaMovement (world units); isSlopJump skips the sideways pass for this move.
    void move(Vec3 deltaMovement, bool isSlopJump);
    bool isGrounded() const { return collisionState.below; }
    bool isGoingUpSlope() const { return _isGoingUpSlope; }
    /// Going up a slope steeper than 40 degrees.
    bool isUpSlope() const { return _isGoingUpSlope && _UpSlopeAngle > 40.0f; }
    /// The slope speed factor that the last move's x was multiplied by; 1 off slopes.
    float slopeSpeedFactor() const { return _slopeSpeedFactor; }

    float skinWidth() const { return _skinWidth; }
    void setSkinWidth(float value);

    /// Moves down one unit at a time until grounded (at most kMaxWarpSteps).
    void warpToGrounded();
    void recalculateDistanceBetweenRays();

    /// Debug line of a cast ray; draws nothing in this build.
    void DrawRay(Vec3 start, Vec3 dir, Color color) const;

    /// Scene-field ranges.
    static constexpr float kMinSkinWidth = 0.001f;
    static constexpr float kMaxSkinWidth = 0.3f;
    static constexpr int kMinRays = 2;
    static constexpr int kMaxRays = 20;

private:
    friend void registerCharacterController2D(ComponentRegistry& registry);

    void primeRaycastOrigins();
    void handleVerticalSlope(Vec3& deltaMovement);
    /// slopeJump: the first move of a jump off a slope; the slopes it leaves do not bend it, but
    /// walls and what is too steep to climb still stop it.
    void moveHorizontally(Vec3& deltaMovement, bool slopeJump = false);
    bool handleHorizontalSlope(Vec3& deltaMovement, float angle);
    void moveVertically(Vec3& deltaMovement);
    RaycastHit2D cast(Vec2 origin, Vec2 direction, float distance, LayerMask mask) const;

    float _skinWidth = 0.02f;
    /// Length factor of the downward slope probe: tan 75°.
    float _slopeLimitTangent = 3.7320504f;

    CharacterRaycastOrigins _raycastOrigins;
    RaycastHit2D _raycastHit;
    std::vector<RaycastHit2D> _raycastHitsThisFrame;
    float _verticalDistanceBetweenRays = 0;
    float _horizontalDistanceBetweenRays = 0;
    bool _isGoingUpSlope = false;
    float _UpSlopeAngle = 0;
    float _slopeSpeedFactor = 1;

    PhysicsWorld* physics_ = nullptr;
};

void registerCharacterController2D(ComponentRegistry& registry);

} // namespace gloam
