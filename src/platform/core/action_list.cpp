/*
 * Calls bound component operations in list order while coping with targets that vanish and a list
 * that changes under the run. add() gives each entry an id, run() hands a copy of each entry to
 * callEntry(), and the id later tells a one-shot entry from whatever has taken its place.
 */
#include "platform/core/action_list.h"

#include "platform/core/game_object.h"
#include "platform/core/log.h"

#include <exception>

namespace gloam {

void ActionList::add(ActionEntry entry)
{
    entry.id = nextId_++;
    // An empty token also counts as expired, so a caller may leave it out.
    if (entry.target && entry.targetLife.expired())
        entry.targetLife = entry.target->lifeToken();
    entries_.push_back(std::move(entry));
}

void ActionList::removeAt(std::size_t index)
{
    if (index < entries_.size())
        entries_.erase(entries_.begin() + static_cast<std::ptrdiff_t>(index));
}

namespace {

std::string labelOf(const ActionEntry& entry)
{
    return std::string(entry.typeName) + "." + std::string(entry.operation);
}

// The target may have been destroyed, or the component removed, since the scene was loaded.
void callEntry(const ActionEntry& entry)
{
    // The token is tested before target is dereferenced, because a raw pointer cannot show that
    // its object is gone.
    if (!entry.target || entry.targetLife.expired() || entry.target->destroyed() || !entry.component || entry.component->destroyed() ||
        !entry.target->hasComponent(entry.component) || !entry.invoke) {
        log::error("action list: the target of " + labelOf(entry) + " no longer exists");
        return;
    }
    try {
        entry.invoke(*entry.component);
    } catch (const std::exception& e) {
        log::error("action list: " + labelOf(entry) + " on \"" + entry.target->name() + "\" failed: " + e.what());
    }
}

} // namespace

void ActionList::run()
{
    std::size_t position = 0;
    while (position < entries_.size()) {
        const ActionEntry entry = entries_[position]; // the call may change the list
        callEntry(entry);
        if (!entry.oneShot) {
            ++position;
            continue;
        }
        // Positions shift when the call edits the list, so the id must match before erasing here.
        if (position < entries_.size() && entries_[position].id == entry.id) {
            removeAt(position); // the next entry moves up into this position
            continue;
        }
        std::erase_if(entries_, [&](const ActionEntry& e) { return e.id == entry.id; });
        ++position;
    }
}

} // namespace gloam
