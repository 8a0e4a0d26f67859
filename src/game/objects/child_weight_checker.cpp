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
    if (iCheckCount == 0)
        engine().routines().waitEndOfFrame(this, [this] {
            fChildWeight = fWeight;
            fWeight = 0;
            iCheckCount = 0;
        });
    ++iCheckCount;
    if (Rigidbody2D* body = other.attachedRigidbody())
        fWeight += body->mass();
}

void registerCChildWeightChecker(ComponentRegistry& registry)
{
    registry.add(Schema<CChildWeightChecker>("CChildWeightChecker")
                     .field("fChildWeight", &CChildWeightChecker::fChildWeight)
                     .field("MaxChild", &CChildWeightChecker::MaxChild));
}

} // namespace gloam
