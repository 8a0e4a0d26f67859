/*
 * Reaches the scene and engine through the owner, and turns changes of the enabled flag into
 * paired onEnable and onDisable calls.
 */
#include "platform/core/component.h"

#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/scene.h"

namespace gloam {

Transform& Component::transform() const { return owner_->transform(); }
Scene& Component::scene() const { return owner_->scene(); }
Engine& Component::engine() const { return owner_->scene().engine(); }

bool Component::isActiveAndEnabled() const { return enabled_ && owner_ && owner_->activeInHierarchy() && !destroyed_; }

void Component::setEnabled(bool enabled)
{
    if (enabled_ == enabled)
        return;
    enabled_ = enabled;
    // Before awake, or under an inactive object, only the flag changes and no hook runs.
    if (!owner_ || !owner_->activeInHierarchy() || !awoken_ || destroyed_)
        return;
    if (enabled && !enableNotified_) {
        // Set before the hook, so a nested setEnabled(false) inside onEnable still sends
        // onDisable.
        enableNotified_ = true;
        onEnable();
        if (!started_)
            owner_->scene().pendingStart_.push_back(this);
    } else if (!enabled && enableNotified_) {
        enableNotified_ = false;
        onDisable();
    }
}

} // namespace gloam
