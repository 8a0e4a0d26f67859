/*
 * Holds the one counter that the cached ancestor links compare themselves with, and passes calls
 * on to the renderer, which is looked up anew each time.
 */
#include "platform/ui/ui_links.h"

#include "platform/core/engine.h"
#include "platform/render/render_system.h"

namespace gloam::ui_detail {
namespace {

std::uint64_t epoch = 1;

} // namespace

std::uint64_t hierarchyEpoch() { return epoch; }
// Costs one increment here; each link pays for its new search at its next get.
void hierarchyChanged() { ++epoch; }

bool addToRenderer(Engine& engine, UiDrawable& drawable)
{
    RenderSystem* renderer = engine.system<RenderSystem>();
    if (!renderer)
        return false;
    renderer->addUi(&drawable);
    return true;
}

void removeFromRenderer(Engine& engine, UiDrawable& drawable)
{
    if (RenderSystem* renderer = engine.system<RenderSystem>())
        renderer->removeUi(&drawable);
}

void setRendererActiveHeight(Engine& engine, int activeHeight)
{
    if (RenderSystem* renderer = engine.system<RenderSystem>())
        renderer->setUiActiveHeight(activeHeight);
}

} // namespace gloam::ui_detail
