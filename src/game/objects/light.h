#pragma once
// A deadly light that switches can put out and light again; a mover may turn it, and a death
// puts it back on (or off) at its first angle.
#include "platform/core/component.h"
#include "platform/core/math.h"

namespace gloam {

class ComponentRegistry;
class Light2D;
class MeshRenderer;

class CLight : public Component {
public:
    /// Shines at start and after a death.
    bool DefaultOn = true;

private:
    Vec3 rotation;

public:
    void awake() override;
    void start() override;

    /// The light goes out.
    void onTrigger();
    /// The light shines.
    void offTrigger();
    void init();

private:
    void setLit(bool lit);

    MeshRenderer* cone_ = nullptr;
    Light2D* light_ = nullptr;
};

void registerCLight(ComponentRegistry& registry);

} // namespace gloam
