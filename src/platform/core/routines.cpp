/*
 * Keeps waiting callbacks in one vector, each with an id, an owner and a due time. Adding appends,
 * stopping only zeroes the id, and run calls what is due and then sweeps the zeroed entries. Due
 * times are compared with the clock last given to setNow.
 */
#include "platform/core/routines.h"

#include <algorithm>

namespace gloam {

RoutineHandle Routines::add(Component* owner, double due, Step step)
{
    if (entries_.capacity() == 0)
        entries_.reserve(64);
    // Id 0 marks a stopped entry and an empty handle, so the counter skips it when it wraps
    // around.
    std::uint32_t id = nextId_++;
    if (nextId_ == 0)
        nextId_ = 1;
    entries_.push_back({id, owner, due, std::move(step)});
    return {id};
}

RoutineHandle Routines::waitSeconds(Component* owner, float gameSeconds, Step step)
{
    return add(owner, now_ + std::max(0.0f, gameSeconds), std::move(step));
}

// The negative due time is what run tells end-of-frame entries by.
RoutineHandle Routines::waitEndOfFrame(Component* owner, Step step) { return add(owner, -1.0, std::move(step)); }

void Routines::stop(RoutineHandle handle)
{
    for (Entry& e : entries_)
        if (e.id == handle.id && handle.id != 0)
            e.id = 0; // removed at the next run; never called
}

void Routines::stopAll(const Component* owner)
{
    for (Entry& e : entries_)
        if (e.owner == owner)
            e.id = 0;
}

bool Routines::isPending(RoutineHandle handle) const
{
    if (!handle)
        return false;
    return std::any_of(entries_.begin(), entries_.end(), [&](const Entry& e) { return e.id == handle.id; });
}

std::size_t Routines::pendingCount() const
{
    return static_cast<std::size_t>(std::count_if(entries_.begin(), entries_.end(), [](const Entry& e) { return e.id != 0; }));
}

void Routines::run(bool endOfFrame)
{
    // A step may start or stop routines: index-based, and only entries present at the start run.
    std::size_t count = entries_.size();
    for (std::size_t i = 0; i < count; ++i) {
        Entry& e = entries_[i];
        if (e.id == 0)
            continue;
        // The small tolerance absorbs rounding in the summed clock: an entry due at 1.5 already
        // runs at 1.4999999995.
        bool due = endOfFrame ? e.due < 0 : (e.due >= 0 && e.due <= now_ + 1e-9);
        if (!due)
            continue;
        // Zeroed before the call, so the step no longer counts as pending while it runs.
        e.id = 0;
        // Moved out of the entry because the step may add routines, and a growing vector would
        // leave e dangling in mid-call.
        Step step = std::move(e.step);
        step();
    }
    std::erase_if(entries_, [](const Entry& e) { return e.id == 0; });
}

void Routines::runDue() { run(false); }
void Routines::runEndOfFrame() { run(true); }

} // namespace gloam
