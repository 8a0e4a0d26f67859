/*
 * Adds up frame time in the current phase's timer and, once it passes that phase's length, flips
 * bShow, clears both timers and runs the matching list.
 */
#include "game/objects/blink_object.h"

#include "platform/core/engine.h"
#include "platform/data/schema.h"

namespace gloam {

void CBlinkObject::awake() { init(); }

// Starts a shown phase without running TriggerOn. With fShowTime 1 and fStartShowTime 0.4 the
// first phase lasts about 0.6.
void CBlinkObject::init()
{
    bShow = true;
    fCloseTimer = 0;
    fShowTimer = fStartShowTime;
}

void CBlinkObject::update()
{
    float dt = engine().time().deltaTime();
    if (bShow) {
        fShowTimer += dt;
        if (fShowTimer > fShowTime) {
            bShow = false;
            // Time past the limit is dropped, not carried over. State is settled before the list
            // runs, so an action calling init is not overwritten.
            fShowTimer = fCloseTimer = 0;
            TriggerOff.run();
        }
    } else {
        fCloseTimer += dt;
        if (fCloseTimer > fCloseTime) {
            fShowTimer = fCloseTimer = 0;
            bShow = true;
            TriggerOn.run();
        }
    }
}

void registerCBlinkObject(ComponentRegistry& registry)
{
    registry.add(Schema<CBlinkObject>("CBlinkObject")
                     .field("TriggerOn", &CBlinkObject::TriggerOn)
                     .field("TriggerOff", &CBlinkObject::TriggerOff)
                     .field("fShowTime", &CBlinkObject::fShowTime)
                     .field("fCloseTime", &CBlinkObject::fCloseTime)
                     .field("fStartShowTime", &CBlinkObject::fStartShowTime)
                     .op<&CBlinkObject::init>("init"));
}

} // namespace gloam
