#pragma once
// An area that pushes the bodies inside it or changes their gravity, and may change the player's
// gravity while the player is inside. Its haze shows only while it works, so an area switched
// off looks like open air.
#include "platform/core/component.h"
#include "platform/core/math.h"

#include <vector>

namespace gloam {

class BoxCollider2D;
class ComponentRegistry;
class SpriteRenderer;

class CForceArea : public Component {
public:
    /// Velocity given to bodies inside while useGravity is clear.
    Vec2 forceDir;
    /// The area works from the start.
    bool isOn = true;
    /// Change the gravity scale of bodies instead of pushing them.
    bool useGravity = false;
    float GravityScale = 1;
    /// Also change the player's gravity.
    bool usePlayerGravity = false;
    float PlayerGravityScale = -10;

    void awake() override;
    void onTriggerEnter2D(Collider2D& other) override;
    void onTriggerStay2D(Collider2D& other) override;
    void onTriggerExit2D(Collider2D& other) override;

    void enable();
    void disable();
    void init();

private:
    void setOn(bool on);

    BoxCollider2D* area_ = nullptr;
    std::vector<SpriteRenderer*> pictures_;
};

void registerCForceArea(ComponentRegistry& registry);

} // namespace gloam
