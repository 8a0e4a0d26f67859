// The touch step: one finger on the left half of the screen moves the player.
#include "game/helpers.h"
#include "game/player/player.h"
#include "game/stage/stage_controller.h"
#include "platform/core/engine.h"
#include "platform/render/camera.h"
#include "platform/ui/ui_system.h"

#include <cmath>

namespace gloam {

namespace {

/// A slide farther than this from the anchor turns the move toward the slide.
constexpr float kSlideUnits = 30;
/// A touch that begins left of this fraction of the width (from the centre) moves left.
constexpr float kLeftZone = -0.35f;

} // namespace

void CGame::processTouch()
{
    Engine& e = engine();
    const float w = Etc::fScreenWidth;
    const Screen& screen = e.screen();
    for (const Touch& t : e.input().touches()) {
        float viewportX = c ? c->screenToViewportPoint(Vec3(t.position)).x
                            : t.position.x / static_cast<float>(screen.width > 0 ? screen.width : 1);
        float x = (viewportX - 0.5f) * w;
        switch (t.phase) {
        case TouchPhase::Moved:
        case TouchPhase::Stationary:
            if (t.fingerId != iMoveTouchId)
                break;
            if (x > 0)
                iMoveTouchId = -1;
            if (std::fabs(x - moveStartTouchX) > kSlideUnits) {
                moveTouchRight = x >= moveStartTouchX;
                moveStartTouchX = x;
            }
            break;
        case TouchPhase::Ended:
        case TouchPhase::Canceled:
            if (t.fingerId == iMoveTouchId)
                iMoveTouchId = -1;
            break;
        case TouchPhase::Began:
            // A finger that goes down on a button (Play, Restart, the controls) is the button's.
            if (x < 0 && !(ui_ && ui_->colliderAt(ui_->screenToUi(t.position)))) {
                iMoveTouchId = t.fingerId;
                moveStartTouchX = x;
                moveTouchRight = x >= kLeftZone * w;
            }
            break;
        }
    }
    if (!player)
        return;
    if (desktop_.moveHeld())
        player->setMove(desktop_.moveRight());
    else if (iMoveTouchId == -1)
        player->setMoveCancel();
    else
        player->setMove(moveTouchRight);
}

} // namespace gloam
