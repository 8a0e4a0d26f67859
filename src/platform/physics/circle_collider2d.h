#pragma once
// A circle collider: radius in local units, scaled by the larger absolute world scale of x and y.
#include "platform/physics/collider2d.h"

namespace gloam {

class CircleCollider2D : public Collider2D {
public:
    float radius() const { return radius_; }
    /// A negative radius counts as 0.
    void setRadius(float radius);
    WorldShape worldShape() const override;

private:
    float radius_ = 0.5f;
};

} // namespace gloam
