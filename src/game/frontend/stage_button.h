#pragma once
// On each stage button of the stage select: the button in the middle of the row is drawn at full
// size and the others shrink with their distance from it, to 0.9 at cellWidth and beyond. A press
// on a locked stage is answered here: the card shakes and its lock lights up for a moment.
#include "platform/core/component.h"

namespace gloam {

class ComponentRegistry;
class UIPanel;
class UISprite;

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

    /// The lock mark, the child "lock".
    UISprite* _lock = nullptr;
    /// Game seconds since a locked press was answered; negative while none is.
    float fRefuseTime = -1;

    /// How long the shake and the lit lock last, in game seconds.
    static constexpr float REFUSE_SECONDS = 0.6f;

    void awake() override;
    void update() override;
    /// A press on this locked stage: shake the card and light the lock.
    void refuseLocked();

private:
    void processRefuse();
};

void registerCStageButton(ComponentRegistry& registry);

} // namespace gloam
