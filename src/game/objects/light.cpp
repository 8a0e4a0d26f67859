/*
 * Switches the cone's mesh and the Light2D as a pair through setLit. awake records the angle and
 * finds both parts, start applies the initial state, and init can repeat that later, angle
 * included.
 */
#include "game/objects/light.h"

#include "platform/core/game_object.h"
#include "platform/data/schema.h"
#include "platform/light/light2d.h"
#include "platform/render/mesh_renderer.h"

namespace gloam {

void CLight::awake()
{
    rotation = transform().localEulerAngles();
    // The cone and the light may sit on the object itself or on a child of it.
    cone_ = gameObject().getComponentInChildren<MeshRenderer>(true);
    light_ = gameObject().getComponentInChildren<Light2D>(true);
}

void CLight::start() { init(); }

void CLight::init()
{
    if (DefaultOn)
        offTrigger();
    else
        onTrigger();
    transform().setLocalEulerAngles(rotation);
}

// The sense is reversed: the "on" trigger means dark, which is why init calls offTrigger when
// DefaultOn is set.
void CLight::onTrigger() { setLit(false); }

void CLight::offTrigger() { setLit(true); }

void CLight::setLit(bool lit)
{
    // Either part may be missing; the other one still switches.
    if (cone_)
        cone_->setEnabled(lit);
    if (light_)
        light_->setEnabled(lit);
}

void registerCLight(ComponentRegistry& registry)
{
    registry.add(Schema<CLight>("CLight")
                     .field("DefaultOn", &CLight::DefaultOn)
                     .op<&CLight::onTrigger>("onTrigger")
                     .op<&CLight::offTrigger>("offTrigger")
                     .op<&CLight::init>("init"));
}

} // namespace gloam
