/*
 * Keeps a two-phase clock in which one timer counts while the other waits. The update carries a
 * phase's overrun into the next timer, flips bShow and then runs that phase's action list. On
 * awake and on reset, init rewinds the clock without running either list.
 */
#include "game/objects/blink_object.h"

#include "platform/core/engine.h"
#include "platform/data/schema.h"

#include <algorithm>

namespace gloam {

void CBlinkObject::awake() { init(); }

void CBlinkObject::init()
{
    bShow = true;
    bStopped = false;
    fCloseTimer = 0;
    // With fShowTime 1 and fStartShowTime 0.4, the first shown phase lasts 0.6 seconds.
    fShowTimer = fStartShowTime;
}

void CBlinkObject::update()
{
    if (bStopped)
        return;
    float dt = engine().time().deltaTime();
    if (bShow) {
        fShowTimer += dt;
        if (fShowTimer > fShowTime) {
            bShow = false;
            // A frame that ends past the phase has already begun the next; a very long frame
            // does not skip phases, it only starts the next one late.
            fCloseTimer = std::min(fShowTimer - fShowTime, fCloseTime);
            fShowTimer = 0;
            // Runs after the timers and bShow are set, so a list that calls init or isBlinkStop
            // has its effect kept.
            TriggerOff.run();
        }
    } else {
        fCloseTimer += dt;
        if (fCloseTimer > fCloseTime) {
            fShowTimer = std::min(fCloseTimer - fCloseTime, fShowTime);
            fCloseTimer = 0;
            bShow = true;
            TriggerOn.run();
        }
    }
}

float CBlinkObject::timeToChange() const
{
    // The clamp matters when fStartShowTime exceeds fShowTime, which would give a negative time.
    return std::max(bShow ? fShowTime - fShowTimer : fCloseTime - fCloseTimer, 0.0f);
}

void registerCBlinkObject(ComponentRegistry& registry)
{
    registry.add(Schema<CBlinkObject>("CBlinkObject")
                     .field("TriggerOn", &CBlinkObject::TriggerOn)
                     .field("TriggerOff", &CBlinkObject::TriggerOff)
                     .field("fShowTime", &CBlinkObject::fShowTime)
                     .field("fCloseTime", &CBlinkObject::fCloseTime)
                     .field("fStartShowTime", &CBlinkObject::fStartShowTime)
                     .op<&CBlinkObject::init>("init")
                     .op<&CBlinkObject::isBlinkStop>("isBlinkStop")
                     .op<&CBlinkObject::isBlinkOn>("isBlinkOn"));
}

} // namespace gloam
