/*
 * Keeps a list of boxed listeners and calls them in the order they were added. Unsubscribing
 * between reports erases the entry; during a report it only zeroes the handle, and the outermost
 * invoke sweeps such entries out after its loop, so indices stay valid while listeners run.
 */
#include "platform/light/light_event.h"

#include <algorithm>

namespace gloam {

LightEvent::Handle LightEvent::subscribe(LightListener listener)
{
    if (!listener)
        return 0;
    auto entry = std::make_unique<Entry>();
    entry->handle = nextHandle_++;
    entry->listener = std::move(listener);
    entries_.push_back(std::move(entry));
    return entries_.back()->handle;
}

void LightEvent::unsubscribe(Handle handle)
{
    auto it = std::find_if(entries_.begin(), entries_.end(), [&](const auto& e) { return e && e->handle == handle; });
    if (it == entries_.end())
        return;
    if (dispatching_ > 0) {
        // The running listener may be this one; it is dropped once the report is out.
        (*it)->handle = 0;
        holes_ = true;
    } else {
        entries_.erase(it);
    }
}

std::size_t LightEvent::subscriberCount() const
{
    return static_cast<std::size_t>(
        std::count_if(entries_.begin(), entries_.end(), [](const auto& e) { return e->handle != 0; }));
}

void LightEvent::invoke(GameObject& caster, Light2D& light)
{
    ++dispatching_;
    // Only those subscribed before the report went out.
    const std::size_t count = entries_.size();
    // Walks by index because a listener that subscribes may grow the vector, which would
    // invalidate iterators.
    for (std::size_t i = 0; i < count; ++i) {
        Entry& e = *entries_[i];
        if (e.handle != 0)
            e.listener(caster, light);
    }
    // Nested reports share the counter: an inner one drops it from 2 to 1 and leaves the holes to
    // the outer loop.
    if (--dispatching_ == 0 && holes_) {
        std::erase_if(entries_, [](const auto& e) { return e->handle == 0; });
        holes_ = false;
    }
}

} // namespace gloam
