/*
 * Turns colliders entering and leaving into runs of the two action lists, filtered by tag. Nothing
 * counts who is inside: without onlyOnce, each matching collider runs the lists again.
 */
#include "game/objects/trigger_area.h"

#include "platform/core/game_object.h"
#include "platform/data/schema.h"
#include "platform/physics/collider2d.h"

#include <algorithm>

namespace gloam {

bool CTriggerArea::reactsTo(const Collider2D& other) const
{
    const std::string& tag = other.gameObject().tag();
    // Whole tags are compared; with an empty list the area reacts to nothing.
    return std::find(TriggerObjectTags.begin(), TriggerObjectTags.end(), tag) != TriggerObjectTags.end();
}

void CTriggerArea::onTriggerEnter2D(Collider2D& other)
{
    if (!reactsTo(other))
        return;
    if (onlyOnce) {
        if (useOnEvent)
            return;
        // Marked before the delay starts, so a second collider entering during the wait starts no
        // second run.
        useOnEvent = true;
    }
    ShowConnectionObject();
    // The handle is not kept: init cannot stop a run the area has started.
    runWithDelay(TriggerOn, fTriggerOnDelay);
}

void CTriggerArea::onTriggerExit2D(Collider2D& other)
{
    if (!reactsTo(other))
        return;
    if (onlyOnce) {
        if (useOffEvent)
            return;
        // Kept apart from the entry mark: using up one list leaves the other available.
        useOffEvent = true;
    }
    runWithDelay(TriggerOff, fTriggerOffDelay);
}

void CTriggerArea::init()
{
    useOnEvent = false;
    useOffEvent = false;
}

void registerCTriggerArea(ComponentRegistry& registry)
{
    registry.add(Schema<CTriggerArea>("CTriggerArea")
                     .inherit<CTriggerObject>()
                     .field("onlyOnce", &CTriggerArea::onlyOnce)
                     .field("TriggerObjectTags", &CTriggerArea::TriggerObjectTags)
                     .op<&CTriggerArea::init>("init"));
}

} // namespace gloam
