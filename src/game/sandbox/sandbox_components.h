#pragma once
// Small components of the sandbox scenes that show the engine loop at work before the game's
// own scenes exist: a mover, and a sequence that runs an action list after a delay and then
// changes the scene.
#include "platform/core/action_list.h"
#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/core/routines.h"

#include <string>

namespace gloam {

class ComponentRegistry;

class SandboxMover : public Component {
public:
    /// Units per second of game time.
    Vec3 velocity{1, 0, 0};
    /// Degrees per second about the depth axis.
    float fSpin = 0;

    void update() override;
    void reverse() { velocity = -velocity; }
    void stop() { velocity = {}; fSpin = 0; }
};

class SandboxSequence : public Component {
public:
    /// Seconds of game time before onDelay runs.
    float fDelay = 1;
    ActionList onDelay;
    /// Seconds of game time after onDelay before strNextScene loads; no change when empty.
    float fSceneChangeAfter = 2;
    std::string strNextScene;

    void start() override;
    void hideSelf();

private:
    RoutineHandle routine_;
};

void registerSandboxComponents(ComponentRegistry& registry);

} // namespace gloam
