/*
 * Looks up the crane's parts by child name once in awake, then works them in update: the chain is
 * stretched between trolley and hook, and the scale's reading becomes the mover's bMove flag. The
 * travelling itself is left to CMoveObject. CraneOn, CraneOff and init are also registered as
 * operations, so the flag can be set from outside.
 */
#include "game/objects/crane.h"

#include "game/helpers.h"
#include "game/objects/chain.h"
#include "game/objects/child_weight_checker.h"
#include "game/objects/move_object.h"
#include "platform/core/log.h"
#include "platform/data/schema.h"

namespace gloam {

void CCrane::awake()
{
    BaseLink = Etc::getChildGameObject(&gameObject(), "BaseLink");
    ConnectionLink = Etc::getChildGameObject(&gameObject(), "ConnectionLink");
    if (UseWeight) {
        GameObject* checker = Etc::getChildGameObject(&gameObject(), "WeightChecker");
        ConnectionLinkWeight = checker ? checker->getComponent<CChildWeightChecker>() : nullptr;
        if (!ConnectionLinkWeight)
            log::warning("CCrane on \"" + gameObject().path() +
                         "\" weighs its load but has no \"WeightChecker\" with a CChildWeightChecker below it");
    }
    chain = Etc::getChildGameObject(&gameObject(), "chain");
    obj = BaseLink ? BaseLink->getComponent<CMoveObject>() : nullptr;
}

void CCrane::update()
{
    if (BaseLink && ConnectionLink && chain) {
        Vec3 from = BaseLink->transform().position();
        Vec3 to = ConnectionLink->transform().position();
        // The chain art runs along its card's y: a hook straight below gives -180.
        spanChain(chain->transform(), from, to, spanAngle(from, to) - 90.0f);
    }
    if (UseWeight && ConnectionLinkWeight) {
        // The limit itself already stops the trolley: with MaxChild 3, a load of 2.5 runs it and 3
        // halts it. While weighing, the flag is rewritten here each frame, so a CraneOn or
        // CraneOff called elsewhere lasts only until the next update.
        if (ConnectionLinkWeight->fChildWeight < ConnectionLinkWeight->MaxChild)
            CraneOn();
        else
            CraneOff();
    }
}

void CCrane::CraneOn()
{
    if (obj)
        obj->bMove = true;
}

void CCrane::CraneOff()
{
    if (obj)
        obj->bMove = false;
}

void CCrane::init()
{
    if (obj) {
        obj->bMove = false;
        obj->isRepeatMoving = false;
    }
    // awake looks for the scale only if UseWeight was set by then. With none found the mark is
    // cleared, and the trolley obeys CraneOn and CraneOff alone.
    if (ConnectionLinkWeight)
        ConnectionLinkWeight->setEnabled(UseWeight);
    else
        UseWeight = false;
}

void registerCCrane(ComponentRegistry& registry)
{
    registry.add(Schema<CCrane>("CCrane")
                     .field("UseWeight", &CCrane::UseWeight)
                     .op<&CCrane::CraneOn>("CraneOn")
                     .op<&CCrane::CraneOff>("CraneOff")
                     .op<&CCrane::init>("init"));
}

} // namespace gloam
