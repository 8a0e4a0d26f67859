#pragma once
// A box collider: size in local units, scaled by the object's world scale.
#include "platform/physics/collider2d.h"

namespace gloam {

class BoxCollider2D : public Collider2D {
public:
    Vec2 size() const { return size_; }
    /// Negative sizes count as 0.
    void setSize(Vec2 size);
    WorldShape worldShape() const override;

private:
    Vec2 size_{1, 1};
};

} // namespace gloam
