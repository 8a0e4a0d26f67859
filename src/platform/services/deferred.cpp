/*
 * Queues steps with the frame they were posted in and the real time they are due, and runs the
 * ready ones in posting order.
 */
#include "platform/services/deferred.h"

#include "platform/core/engine.h"

namespace gloam {

void Deferred::postAfter(double realSeconds, Step step)
{
    Time& time = engine_->time();
    entries_.push_back({time.frameCount(), time.realtimeSinceStartup() + realSeconds, std::move(step)});
}

void Deferred::deliver()
{
    const Time& time = engine_->time();
    const long frame = time.frameCount();
    const double now = time.realtimeSinceStartup();
    running_.clear();
    // Ready steps move out before any runs, because a running step may add to entries_.
    for (std::size_t i = 0; i < entries_.size();) {
        // A step without delay is due at once, so the frame test holds it back; 1e-9 absorbs
        // rounding.
        if (entries_[i].frame < frame && entries_[i].due <= now + 1e-9) {
            running_.push_back(std::move(entries_[i]));
            entries_.erase(entries_.begin() + static_cast<std::ptrdiff_t>(i));
        } else {
            ++i;
        }
    }
    // A step may post more; those wait for a later frame.
    for (Entry& e : running_)
        e.step();
    running_.clear();
}

} // namespace gloam
