/*
 * Links a water surface's stiffness to the mover that carries its level. onTrigger starts the
 * mover and softens the surface, countUP starts the mover after enough calls, and init calms the
 * surface and clears the count. Either component may be absent; its part is then skipped.
 */
#include "game/objects/water.h"

#include "game/objects/move_object.h"
#include "platform/core/game_object.h"
#include "platform/data/schema.h"
#include "platform/water/water_surface.h"

namespace gloam {

namespace {
constexpr float kSoftSpringConstant = 0.02f;
constexpr int kCountsToRise = 3;
} // namespace

void CWater::awake()
{
    obj = gameObject().getComponent<CMoveObject>();
    surface_ = gameObject().getComponent<WaterSurface>();
}

void CWater::start()
{
    // Keeps the surface's own damping, which init overwrites with 1 and onTrigger puts back.
    if (surface_)
        default_Spring_Damping = surface_->damping();
}

void CWater::init()
{
    // A stiff, fully damped surface: whatever waves there were are gone at once. The level is
    // put back by the mover's own init.
    if (bNeedInit && surface_) {
        surface_->setDamping(1);
        surface_->setSpringConstant(1);
    }
    // Cleared even when bNeedInit is off, so three new calls are needed after every reset.
    iCount = 0;
}

void CWater::onTrigger()
{
    if (obj)
        obj->bMove = true;
    if (surface_) {
        surface_->setDamping(default_Spring_Damping);
        surface_->setSpringConstant(kSoftSpringConstant);
    }
}

void CWater::countUP()
{
    ++iCount;
    // The count may start above zero from data: at 1, the second call already reaches 3.
    if (iCount >= kCountsToRise && obj)
        obj->isMoveOn();
}

void CWater::ChangePositionToReturnPosition()
{
    if (obj)
        obj->changeTarget2Retrun();
}

void registerCWater(ComponentRegistry& registry)
{
    registry.add(Schema<CWater>("CWater")
                     .field("bNeedInit", &CWater::bNeedInit)
                     .field("iCount", &CWater::iCount)
                     .op<&CWater::onTrigger>("onTrigger")
                     .op<&CWater::offTrigger>("offTrigger")
                     .op<&CWater::countUP>("countUP")
                     .op<&CWater::ChangePositionToReturnPosition>("ChangePositionToReturnPosition")
                     .op<&CWater::init>("init"));
}

} // namespace gloam
