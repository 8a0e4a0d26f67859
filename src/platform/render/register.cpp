/*
 * Adds the camera, sprite renderer and mesh renderer component types to a caller's registry,
 * delegating each to its own function.
 */
#include "platform/data/schema.h"
#include "platform/register.h"
#include "platform/render/camera.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/sprite_renderer.h"

namespace gloam {

void registerRenderComponents(ComponentRegistry& registry)
{
    registerCameraComponent(registry);
    registerSpriteRendererComponent(registry);
    registerMeshRendererComponent(registry);
}

} // namespace gloam
