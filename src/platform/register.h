#pragma once
// Registration of the engine layer's component types for scene files. Each module fills its own.

namespace gloam {

class ComponentRegistry;

void registerPhysicsComponents(ComponentRegistry& registry);
void registerAnimationComponents(ComponentRegistry& registry);
void registerAudioComponents(ComponentRegistry& registry);
void registerUiComponents(ComponentRegistry& registry);
void registerLightComponents(ComponentRegistry& registry);
void registerWaterComponents(ComponentRegistry& registry);
void registerRenderComponents(ComponentRegistry& registry);

inline void registerPlatformComponents(ComponentRegistry& registry)
{
    // Order matters only for inherited schemas: a base type before the types that inherit it.
    registerRenderComponents(registry);
    registerPhysicsComponents(registry);
    registerAnimationComponents(registry);
    registerAudioComponents(registry);
    registerUiComponents(registry);
    registerLightComponents(registry);
    registerWaterComponents(registry);
}

} // namespace gloam
