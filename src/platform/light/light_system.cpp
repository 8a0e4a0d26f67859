#include "platform/light/light_system.h"

#include "platform/core/engine.h"
#include "platform/light/light2d.h"

#include <algorithm>

namespace gloam {
namespace {

/// Every collider in the world with its shape. Lights sort out their caster layers themselves;
/// a query by box and layers from the physics world would let each light skip the far ones.
void collectColliders(PhysicsWorld& physics, std::vector<ColliderOutline>& out) { physics.outlines(out); }

} // namespace

LightSystem::LightSystem(Engine& engine) : engine_(&engine)
{
    lights_.reserve(64);
    colliders_.reserve(512);
}

void LightSystem::add(Light2D& light)
{
    if (std::find(lights_.begin(), lights_.end(), &light) == lights_.end())
        lights_.push_back(&light);
}

void LightSystem::remove(Light2D& light)
{
    auto it = std::find(lights_.begin(), lights_.end(), &light);
    if (it == lights_.end())
        return;
    if (looking_) {
        *it = nullptr;
        holes_ = true;
    } else {
        lights_.erase(it);
    }
}

std::size_t LightSystem::lightCount() const
{
    return static_cast<std::size_t>(std::count_if(lights_.begin(), lights_.end(), [](auto* l) { return l; }));
}

void LightSystem::look()
{
    if (!physics_)
        physics_ = engine_->system<PhysicsWorld>();
    if (!physics_ || lights_.empty())
        return;
    collectColliders(*physics_, colliders_);
    looking_ = true;
    // By index: a report may switch lights on (appended, they look this frame too) or off.
    for (std::size_t i = 0; i < lights_.size(); ++i)
        if (Light2D* light = lights_[i]; light && light->isActiveAndEnabled())
            light->look(colliders_, *physics_);
    looking_ = false;
    if (holes_) {
        std::erase(lights_, nullptr);
        holes_ = false;
    }
}

void LightSystem::postLateUpdate() { look(); }

} // namespace gloam
