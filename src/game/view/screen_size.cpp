#include "game/helpers.h"

#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/render/camera.h"
#include "platform/ui/ui_root.h"

#include <algorithm>
#include <cmath>

namespace gloam {

float Etc::fScreenWidth = 0;
float Etc::fScreenHeight = 0;
int Etc::iScreenSizeVersion = 0;

void Etc::CalculateSize()
{
    if (fScreenWidth > 0)
        return;
    Engine* engine = Engine::current();
    if (!engine)
        return;
    // Every scene that lays out widgets carries the root; without one the sizes stay 0 and the
    // next scene that has one fills them.
    GameObject* rootObject = engine->find("UI Root");
    UIRoot* root = rootObject ? rootObject->getComponent<UIRoot>() : nullptr;
    const Screen& screen = engine->screen();
    if (!root || screen.width <= 0 || screen.height <= 0) {
        log::warning("Etc.CalculateSize: no \"UI Root\" with a UIRoot in the scene; screen size unknown");
        return;
    }
    float ratio = static_cast<float>(root->activeHeight()) / static_cast<float>(screen.height);
    fScreenWidth = std::ceil(ratio * static_cast<float>(screen.width));
    fScreenHeight = std::ceil(ratio * static_cast<float>(screen.height));
}

void Etc::ScreenResized()
{
    float width = fScreenWidth, height = fScreenHeight;
    fScreenWidth = fScreenHeight = 0;
    CalculateSize();
    // Without a root in this scene the sizes stay unknown until the next scene's CalculateSize.
    if (fScreenWidth > 0 && (fScreenWidth != width || fScreenHeight != height))
        ++iScreenSizeVersion;
}

float Etc::setCameraSize(Camera& c, float magnification)
{
    const Screen& screen = c.engine().screen();
    float m = std::max(720.0f / static_cast<float>(screen.width), 1280.0f / static_cast<float>(screen.height));
    c.orthographicSize = m * magnification;
    return m;
}

} // namespace gloam
