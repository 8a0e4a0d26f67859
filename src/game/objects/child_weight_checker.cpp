#include "game/objects/child_weight_checker.h"

#include "platform/core/engine.h"
#include "platform/data/schema.h"
#include "platform/physics/collider2d.h"
#include "platform/physics/rigidbody2d.h"

namespace gloam {

void CChildWeightChecker::onTriggerStay2D(Collider2D& other)
{
    // Every stay report counts: a body touching with two colliders, or staying through two
    // physics steps of one frame, weighs twice.
    measureThisFrame();
    ++iCheckCount;
    if (Rigidbody2D* body = other.attachedRigidbody())
        fWeight += body->mass();
}

void CChildWeightChecker::onTriggerExit2D(Collider2D& /*other*/)
{
    // A frame in which the last load leaves has no stay reports; measuring it anyway makes the
    // empty scale read 0 instead of keeping the weight it last carried, which would hold a
    // crane still for good.
    measureThisFrame();
}

void CChildWeightChecker::onDisable()
{
    fWeight = 0;
    iCheckCount = 0;
}

void CChildWeightChecker::measureThisFrame()
{
    // Asked by handle rather than by the count, so that a routine stopped with the object
    // (deactivated mid-frame) does not keep the next measures from starting.
    Routines& routines = engine().routines();
    if (routines.isPending(measure_))
        return;
    measure_ = routines.waitEndOfFrame(this, [this] {
        fChildWeight = fWeight;
        fWeight = 0;
        iCheckCount = 0;
    });
}

void registerCChildWeightChecker(ComponentRegistry& registry)
{
    registry.add(Schema<CChildWeightChecker>("CChildWeightChecker")
                     .field("fChildWeight", &CChildWeightChecker::fChildWeight)
                     .field("MaxChild", &CChildWeightChecker::MaxChild));
}

} // namespace gloam
