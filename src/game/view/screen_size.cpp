/*
 * Works out the screen's size and safe-area insets in UI units, shared as static values, and fits
 * a camera's orthographic size to the screen. CalculateSize fills the values once and then returns
 * early; ScreenResized forces a new calculation and raises the version when a value differs, which
 * tells holders of derived sizes to redo them.
 */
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
float Etc::fSafeLeft = 0;
float Etc::fSafeTop = 0;
float Etc::fSafeRight = 0;
float Etc::fSafeBottom = 0;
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
    // UI units per pixel: an active height of 720 on a 2560 x 1440 screen gives 0.5, so the size
    // becomes 1280 x 720.
    float ratio = static_cast<float>(root->activeHeight()) / static_cast<float>(screen.height);
    fScreenWidth = std::ceil(ratio * static_cast<float>(screen.width));
    fScreenHeight = std::ceil(ratio * static_cast<float>(screen.height));
    fSafeLeft = std::ceil(ratio * static_cast<float>(std::max(screen.safeLeft, 0)));
    fSafeTop = std::ceil(ratio * static_cast<float>(std::max(screen.safeTop, 0)));
    fSafeRight = std::ceil(ratio * static_cast<float>(std::max(screen.safeRight, 0)));
    fSafeBottom = std::ceil(ratio * static_cast<float>(std::max(screen.safeBottom, 0)));
}

void Etc::ScreenResized()
{
    const float before[6] = {fScreenWidth, fScreenHeight, fSafeLeft, fSafeTop, fSafeRight, fSafeBottom};
    // CalculateSize returns at once while the width is above 0, so it must be cleared first.
    fScreenWidth = fScreenHeight = 0;
    CalculateSize();
    const float after[6] = {fScreenWidth, fScreenHeight, fSafeLeft, fSafeTop, fSafeRight, fSafeBottom};
    // Without a root in this scene the sizes stay unknown until the next scene's CalculateSize.
    if (fScreenWidth > 0 && !std::equal(before, before + 6, after))
        ++iScreenSizeVersion;
}

float Etc::setCameraSize(Camera& c, float magnification)
{
    const Screen& screen = c.engine().screen();
    // The larger ratio wins: 1920 x 1280 gives max(0.375, 1) = 1. The magnification goes into the
    // camera only; the caller gets the bare factor.
    float m = std::max(720.0f / static_cast<float>(screen.width), 1280.0f / static_cast<float>(screen.height));
    c.orthographicSize = m * magnification;
    return m;
}

} // namespace gloam
