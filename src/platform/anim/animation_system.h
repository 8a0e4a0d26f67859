#pragma once
// The animation pass: after the frame ticks and due routines, before the late ticks, every enabled
// Animation and Animator moves on by the frame's game time. Players register while enabled.
#include "platform/core/engine_system.h"

#include <vector>

namespace gloam {

class AnimationPlayer;
class Engine;

class AnimationSystem : public EngineSystem {
public:
    explicit AnimationSystem(Engine& engine);

    void add(AnimationPlayer& player);
    void remove(AnimationPlayer& player);
    std::size_t playerCount() const;

    void postUpdate() override;

private:
    Engine* engine_;
    // Players in registration order; removals during a pass leave holes closed after it.
    std::vector<AnimationPlayer*> players_;
    bool sampling_ = false;
    bool holes_ = false;
};

} // namespace gloam
