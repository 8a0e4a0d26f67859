#pragma once
// On each stage button of the stage select: the button in the middle of the row is drawn at full
// size and the others shrink with their distance from it, to 0.9 at cellWidth and beyond.
#include "platform/core/component.h"

namespace gloam {

class ComponentRegistry;
class UIPanel;

class CStageButton : public Component {
public:
    /// The clipping panel of the scrolling row ("StageMenu").
    UIPanel* myPanel = nullptr;
    /// UI units from the middle at which a button reaches its smallest size.
    float cellWidth = 960;
    /// How much a button shrinks at cellWidth or more from the middle.
    float downScale = 0.1f;
    /// Horizontal offset from the middle of the panel, last computed.
    float pos = 0;
    /// |pos| clamped to 0..cellWidth, last computed.
    float dist = 0;

    void awake() override;
    void update() override;
};

void registerCStageButton(ComponentRegistry& registry);

} // namespace gloam
