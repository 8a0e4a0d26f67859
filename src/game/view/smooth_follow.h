#pragma once
// The stage camera's follow: glides after the player, can look at another object for a while
// when a switch asks (then returns), and narrows the camera's culling to a box around it: 5 x 5,
// or the camera's own view where that is larger.
#include "platform/core/component.h"
#include "platform/core/math.h"

namespace gloam {

class Camera;
class ComponentRegistry;
class GameObject;
class Transform;

class SmoothFollow : public Component {
public:
    /// Least half side of the culling box around the camera, in world units.
    static constexpr float kCullHalfSize = 2.5f;
    static constexpr float kCullDepth = 10;
    /// The camera keeps following the player this long after a look-away is asked for.
    static constexpr float kChangeDelay = 0.15f;
    static constexpr float kFollowSmoothTime = 0.2f;
    static constexpr float kLookAwaySmoothTime = 0.5f;

    /// What the camera follows now; the player compares it with itself (carrying objects).
    GameObject* target = nullptr;
    /// Scene setting: follow in the physics step instead of the late tick.
    bool useFixedUpdate = false;

    void awake() override;
    void update() override;
    void fixedUpdate() override;
    void lateUpdate() override;
    void onPreCull() override;
    void onDisable() override;

    /// Looks at _changeTarget for _returnTime seconds (after the short delay), then returns.
    void ChangeTargetAndReturn(GameObject* _changeTarget, float _returnTime);
    /// Back to plain player-following, with the slower glide of a look-away.
    void init();
    /// The player tells its camera when it dies and when it lives again: a dead player's camera
    /// takes no look-away.
    void setPlayerDead(bool dead) { bPlayerDead = dead; }

    float smoothTime() const { return smoothDampTime; }
    bool isChangingTarget() const { return bChangeTarget; }
    GameObject* playerObject() const { return player; }

private:
    void follow(float dt);

    GameObject* player = nullptr;
    GameObject* changeTarget = nullptr;
    bool bChangeTarget = false;
    float fChangeReturnDelay = 0;
    float fChangeReturnTime = 0;
    float fChangeReturnTimer = 0;
    /// The camera's own placement, cached at creation.
    Transform* transform_ = nullptr;
    float smoothDampTime = kFollowSmoothTime;
    Vec3 _smoothDampVelocity;
    Camera* cam = nullptr;
    bool bPlayerDead = false;
};

void registerSmoothFollow(ComponentRegistry& registry);

} // namespace gloam
