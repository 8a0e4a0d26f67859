#include "platform/anim/animation_system.h"

#include "platform/anim/animation.h"
#include "platform/core/engine.h"

#include <algorithm>

namespace gloam {

AnimationSystem::AnimationSystem(Engine& engine) : engine_(&engine) { players_.reserve(256); }

void AnimationSystem::add(AnimationPlayer& player)
{
    if (std::find(players_.begin(), players_.end(), &player) == players_.end())
        players_.push_back(&player);
}

void AnimationSystem::remove(AnimationPlayer& player)
{
    auto it = std::find(players_.begin(), players_.end(), &player);
    if (it == players_.end())
        return;
    if (sampling_) {
        *it = nullptr;
        holes_ = true;
    } else {
        players_.erase(it);
    }
}

std::size_t AnimationSystem::playerCount() const
{
    return static_cast<std::size_t>(std::count_if(players_.begin(), players_.end(), [](auto* p) { return p; }));
}

void AnimationSystem::postUpdate()
{
    const float dt = engine_->time().deltaTime();
    const long frame = engine_->time().frameCount();
    sampling_ = true;
    // Index-based: events may enable players (appended) or disable them (holes).
    for (std::size_t i = 0; i < players_.size(); ++i) {
        AnimationPlayer* player = players_[i];
        // A player switched off and on again by an event comes back at the end: still one pass a frame.
        if (!player || player->sampledFrame_ == frame)
            continue;
        player->sampledFrame_ = frame;
        player->sample(dt);
    }
    sampling_ = false;
    if (holes_) {
        std::erase(players_, nullptr);
        holes_ = false;
    }
}

} // namespace gloam
