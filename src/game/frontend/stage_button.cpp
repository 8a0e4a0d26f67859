/*
 * Scales each stage button every frame by its distance from the middle of the scrolling panel,
 * found once in awake.
 */
#include "game/frontend/stage_button.h"

#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/transform.h"
#include "platform/data/schema.h"
#include "platform/ui/ui_panel.h"

#include <algorithm>
#include <cmath>

namespace gloam {

void CStageButton::awake()
{
    cellWidth = 960;
    downScale = 0.1f;
    GameObject* menu = engine().find("StageMenu");
    myPanel = menu ? menu->getComponent<UIPanel>() : nullptr;
}

void CStageButton::update()
{
    if (!myPanel)
        return;
    // The clip offset moves as the row scrolls, so subtracting it gives the place relative to the
    // visible middle.
    pos = transform().localPosition().x - myPanel->clipOffset().x;
    dist = std::clamp(std::fabs(pos), 0.0f, cellWidth);
    // At 480 units from the middle this is (960 - 48) / 960 = 0.95.
    const float f = (cellWidth - dist * downScale) / cellWidth;
    transform().setLocalScale({f, f, 1});
}

void registerCStageButton(ComponentRegistry& registry) { registry.add(Schema<CStageButton>("CStageButton")); }

} // namespace gloam
