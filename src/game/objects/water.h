#pragma once
// Rising water: its level moves through the CMoveObject on the same object, and its surface
// (the WaterSurface there) is stiff and calm after a reset and soft once the water is set going.
#include "platform/core/component.h"

namespace gloam {

class CMoveObject;
class ComponentRegistry;
class WaterSurface;

class CWater : public Component {
public:
    /// Calm the surface on re-initialisation.
    bool bNeedInit = true;
    /// Calls of countUP so far.
    int iCount = 0;

    /// Sets the water moving and softens its surface.
    void onTrigger();
    void offTrigger() {}
    /// The third and every later call sets the water moving.
    void countUP();
    void ChangePositionToReturnPosition();
    void init();

    void awake() override;
    void start() override;

private:
    CMoveObject* obj = nullptr;
    float default_Spring_Damping = 0;
    WaterSurface* surface_ = nullptr;
};

void registerCWater(ComponentRegistry& registry);

} // namespace gloam
