#pragma once
// A wall that a blinking object shows and hides. Shown, it stands: its colliders block the
// player, boxes and the lamps' light, so it throws a shadow. Hidden, only a faint outline marks
// where it will stand again. Hang it where nothing can be inside it when it comes back.
#include "platform/core/component.h"
#include "platform/core/math.h"

#include <vector>

namespace gloam {

class Collider2D;
class ComponentRegistry;
class SpriteRenderer;

class CBlinkWall : public Component {
public:
    /// Opacity of the outline left while hidden, against the shown picture's own.
    float fHiddenAlpha = 0.2f;

    void awake() override;

    void show();
    void hide();
    /// Shown again, as the blinking object's own reset begins a shown phase.
    void init();

    bool isShown() const { return shown_; }

private:
    void setShown(bool shown);

    std::vector<Collider2D*> colliders_;
    std::vector<SpriteRenderer*> pictures_;
    std::vector<Color> colors_;
    bool shown_ = true;
};

void registerCBlinkWall(ComponentRegistry& registry);

} // namespace gloam
