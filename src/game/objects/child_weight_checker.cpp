#include "game/objects/child_weight_checker.h"

#include "game/objects/trigger_object.h"
#include "platform/core/engine.h"
#include "platform/data/schema.h"
#include "platform/physics/collider2d.h"
#include "platform/physics/rigidbody2d.h"

#include <algorithm>

namespace gloam {

void CChildWeightChecker::awake()
{
    weighed_.reserve(16); // contact reports allocate nothing
    startWeight_ = fChildWeight;
}

void CChildWeightChecker::init()
{
    engine().routines().stop(measure_);
    measure_ = {};
    fChildWeight = startWeight_;
    fWeight = 0;
    iCheckCount = 0;
    weighed_.clear();
}

void CChildWeightChecker::onTriggerStay2D(Collider2D& other)
{
    measureThisFrame();
    const void* load = loadOf(other);
    if (!load || std::find(weighed_.begin(), weighed_.end(), load) != weighed_.end())
        return;
    weighed_.push_back(load);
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
    weighed_.clear();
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
        weighed_.clear();
    });
}

void registerCChildWeightChecker(ComponentRegistry& registry)
{
    registry.add(Schema<CChildWeightChecker>("CChildWeightChecker")
                     .field("fChildWeight", &CChildWeightChecker::fChildWeight)
                     .field("MaxChild", &CChildWeightChecker::MaxChild)
                     .op<&CChildWeightChecker::init>("init"));
}

} // namespace gloam
