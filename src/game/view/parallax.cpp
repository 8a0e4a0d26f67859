/*
 * Places a layer relative to the camera at start, then moves it before each cull by a share of the
 * camera's travel.
 */
#include "game/view/parallax.h"

#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/data/schema.h"

namespace gloam {

void CParallax::start()
{
    GameObject* camera = engine().find("Camera");
    camera_ = camera ? &camera->transform() : nullptr;
    // Without a camera the origin is used, and onPreCull() leaves the layer where start() put it.
    cameraStart_ = camera_ ? camera_->position() : Vec3{};
    // The layer's own position is where it stands from the camera as the stage starts.
    Vec3 offset = transform().position();
    start_ = {cameraStart_.x + offset.x, cameraStart_.y + offset.y, offset.z};
    transform().setPosition(start_);
}

void CParallax::onPreCull()
{
    if (!camera_)
        return;
    // Measured from the start rather than added per frame, so no error builds up: at factor 0.85,
    // a camera 10 units along puts the layer 8.5 from its start.
    Vec3 moved = camera_->position() - cameraStart_;
    Vec3 p = start_;
    p.x += moved.x * factor;
    p.y += moved.y * factor;
    if (p.x != transform().position().x || p.y != transform().position().y)
        transform().setPosition(p);
}

void registerCParallax(ComponentRegistry& registry)
{
    registry.add(Schema<CParallax>("CParallax").field("factor", &CParallax::factor));
}

} // namespace gloam
