#include "game/frontend/stage_button.h"

#include "game/helpers.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/transform.h"
#include "platform/data/schema.h"
#include "platform/ui/ui_panel.h"
#include "platform/ui/ui_sprite.h"

#include <algorithm>
#include <cmath>

namespace gloam {

namespace {

/// The lock's light at its brightest: the warm of a lit door.
constexpr Color kLockLit{1.0f, 0.78f, 0.42f, 1};
/// The shake's swing at its start, in degrees, and its beats a second.
constexpr float kShakeDegrees = 7;
constexpr float kShakeRate = 5;

} // namespace

void CStageButton::awake()
{
    cellWidth = 960;
    downScale = 0.1f;
    GameObject* menu = engine().find("StageMenu");
    myPanel = menu ? menu->getComponent<UIPanel>() : nullptr;
    GameObject* lock = Etc::getChildGameObject(&gameObject(), "lock");
    _lock = lock ? lock->getComponent<UISprite>() : nullptr;
}

void CStageButton::refuseLocked() { fRefuseTime = 0; }

// A swing about the card's centre that dies away, and the lock's light and size fading back.
void CStageButton::processRefuse()
{
    if (fRefuseTime < 0)
        return;
    fRefuseTime += engine().time().deltaTime();
    const float t = std::min(fRefuseTime, REFUSE_SECONDS);
    const float left = 1 - t / REFUSE_SECONDS;
    constexpr float kTwoPi = 6.2831853f;
    transform().setLocalEulerAngles({0, 0, kShakeDegrees * left * std::sin(kTwoPi * kShakeRate * t)});
    if (_lock) {
        const Color lit = Color::lerp(Color::white(), kLockLit, left);
        _lock->setColor(lit.withAlpha(_lock->alpha()));
        const float grow = 1 + 0.25f * left;
        _lock->transform().setLocalScale({grow, grow, 1});
    }
    if (fRefuseTime >= REFUSE_SECONDS)
        fRefuseTime = -1;
}

void CStageButton::update()
{
    processRefuse();
    if (!myPanel)
        return;
    pos = transform().localPosition().x - myPanel->clipOffset().x;
    dist = std::clamp(std::fabs(pos), 0.0f, cellWidth);
    const float f = (cellWidth - dist * downScale) / cellWidth;
    transform().setLocalScale({f, f, 1});
}

void registerCStageButton(ComponentRegistry& registry) { registry.add(Schema<CStageButton>("CStageButton")); }

} // namespace gloam
