/*
 * Moves objects at a steady rate and runs a timed action list that can end in a scene change, then
 * registers both components with their fields and operations. The registered strings are the names
 * the schemas expose, so renaming one affects the data that uses it.
 */
#include "game/sandbox/sandbox_components.h"

#include "platform/core/engine.h"
#include "game/sandbox/sandbox_gate.h"
#include "game/sandbox/systems_probes.h"
#include "platform/data/schema.h"

namespace gloam {

void SandboxMover::update()
{
    float dt = engine().time().deltaTime();
    // Scaling by the frame's time keeps the speed independent of the frame rate: velocity 1 over
    // 0.02 s moves 0.02 units.
    transform().translate(velocity * dt);
    if (fSpin != 0) {
        Vec3 e = transform().localEulerAngles();
        transform().setLocalEulerAngles({e.x, e.y, e.z + fSpin * dt});
    }
}

void SandboxSequence::start()
{
    routine_ = engine().routines().waitSeconds(this, fDelay, [this] {
        onDelay.run();
        if (strNextScene.empty())
            return;
        // The second wait takes over routine_, so the handle refers to the wait still pending.
        // strNextScene is read again when that wait ends.
        routine_ = engine().routines().waitSeconds(this, fSceneChangeAfter, [this] { engine().loadScene(strNextScene); });
    });
}

void SandboxSequence::hideSelf() { gameObject().setActive(false); }

void registerSandboxComponents(ComponentRegistry& registry)
{
    registry.add(Schema<SandboxMover>("SandboxMover")
                     .field("velocity", &SandboxMover::velocity)
                     .field("fSpin", &SandboxMover::fSpin)
                     .op<&SandboxMover::reverse>("reverse")
                     .op<&SandboxMover::stop>("stop"));
    registry.add(Schema<SandboxSequence>("SandboxSequence")
                     .field("fDelay", &SandboxSequence::fDelay)
                     .field("onDelay", &SandboxSequence::onDelay)
                     .field("fSceneChangeAfter", &SandboxSequence::fSceneChangeAfter)
                     .field("strNextScene", &SandboxSequence::strNextScene)
                     .op<&SandboxSequence::hideSelf>("hideSelf"));
    registerSystemsProbes(registry);
    registerSandboxGate(registry);
}

} // namespace gloam
