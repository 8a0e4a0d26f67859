#pragma once
// What makes things float: every dynamic body with a collider in the water's trigger is pushed
// up by the water it displaces and slowed by the water it moves through.
//
// Per physics step and overlapping collider, with s the share of the collider's box below the
// water's top (the world bounds of the BoxCollider2D on the same object, so a mover that raises
// the water lifts what floats on it):
//   lift = density · (box width · height below the top) · |gravity| · the body's gravity scale
//   drag = −velocity · drag · mass · s
// A body of mass m and width w thus settles with m / (density · w) of its height under water.
// Boxes are measured by their world bounds, so a tilted body floats like its upright box.
#include "platform/core/component.h"

namespace gloam {

class BoxCollider2D;

class WaterBuoyancy : public Component {
public:
    /// Mass of one square unit of water.
    float density = 10;
    /// Share of the velocity lost per second, fully under water.
    float drag = 3;

    void awake() override;
    void onTriggerEnter2D(Collider2D& other) override { push(other); }
    void onTriggerStay2D(Collider2D& other) override { push(other); }

private:
    void push(Collider2D& other);

    BoxCollider2D* water_ = nullptr;
};

} // namespace gloam
