#pragma once
// Flat placement of world art (detail of the render module). Everything in the world is drawn
// as a flat card facing the camera: the object's roll (z) turns it, its scale sizes it, and its
// yaw (y) only decides which way it faces. A yaw of +90 faces right and -90 left, the way the
// player's model turns; near 0 or 180 the card's own x axis decides, so 180 reads as mirrored.
#include "platform/core/math.h"

namespace gloam {

/// The unit quad's placement for a card of `size` world units on an object with this world
/// matrix; flipX mirrors it once more. The result keeps the object's translation (with z).
Mat4 cardModel(const Mat4& world, Vec2 size, bool flipX);

/// World box of the unit quad [-0.5, 0.5]^2 placed by model (z of the model's origin).
void cardBounds(const Mat4& model, Vec3& min, Vec3& max);
/// World box of a local rectangle [lo, hi] placed by model.
void cardBounds(const Mat4& model, Vec2 lo, Vec2 hi, Vec3& min, Vec3& max);

} // namespace gloam
