#pragma once
// The lights' look at the world: once a frame, after the late ticks (so the player's move in its
// late tick is seen where it ends), every enabled light finds what it sees and sends its enter
// and leave reports. Add it to the engine before scenes load:
//   engine.addSystem(std::make_unique<LightSystem>(engine));
// Lights register while enabled. Without a PhysicsWorld in the engine there is nothing to see.
#include "platform/core/engine_system.h"
#include "platform/physics/physics_world.h"

#include <vector>

namespace gloam {

class Engine;
class Light2D;

class LightSystem : public EngineSystem {
public:
    explicit LightSystem(Engine& engine);

    void add(Light2D& light);
    void remove(Light2D& light);
    std::size_t lightCount() const;

    /// Every light looks now (also run by the frame loop after the late ticks).
    void look();

    void postLateUpdate() override;

private:
    Engine* engine_;
    PhysicsWorld* physics_ = nullptr;
    // In registration order; removals during a look leave holes closed after it.
    std::vector<Light2D*> lights_;
    std::vector<ColliderOutline> colliders_;
    bool looking_ = false;
    bool holes_ = false;
};

} // namespace gloam
