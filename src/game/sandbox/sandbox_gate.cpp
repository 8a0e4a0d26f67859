#include "game/sandbox/sandbox_gate.h"

#include "platform/anim/animation.h"
#include "platform/core/game_object.h"
#include "platform/data/schema.h"

namespace gloam {

void SandboxGate::awake() { animation_ = gameObject().getComponent<Animation>(); }

void SandboxGate::open()
{
    // Opening an open gate again would replay its clip from the closed position.
    if (open_)
        return;
    open_ = true;
    if (animation_)
        animation_->play("open");
}

void SandboxGate::close()
{
    if (!open_)
        return;
    open_ = false;
    if (animation_)
        animation_->play("close");
}

void registerSandboxGate(ComponentRegistry& registry)
{
    registry.add(Schema<SandboxGate>("SandboxGate").op<&SandboxGate::open>("open").op<&SandboxGate::close>("close"));
}

} // namespace gloam
