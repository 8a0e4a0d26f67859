/*
 * Notices when a drag of the scroll view above has ended, picks a child and scrolls the row
 * towards it over the following frames. recenter picks, centerOn starts the snap and update does
 * the moving.
 */
#include "platform/ui/ui_center_on_child.h"

#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/ui/ui_panel.h"
#include "platform/ui/ui_scroll_view.h"

#include <cmath>

namespace gloam {
namespace {

// Closer than this (half a UI pixel) the row jumps the rest of the way.
constexpr float kSettled = 0.5f;
// ln(100): what is left of the way after springTime seconds is 1 %.
constexpr float kSpringRate = 4.6051702f;

} // namespace

UIScrollView* UICenterOnChild::scrollView() { return scrollView_.get(gameObject(), true); }

void UICenterOnChild::recenter()
{
    UIScrollView* view = scrollView();
    UIPanel* panel = view ? view->panel() : nullptr;
    if (!panel) {
        log::warning("UICenterOnChild on \"" + gameObject().path() + "\" has no scroll view with a panel above it");
        return;
    }
    float middle = panel->regionCenter().x;
    GameObject* nearest = nullptr;
    float best = INFINITY;
    for (GameObject* child : gameObject().children()) {
        if (!child->activeInHierarchy() || child->destroyed())
            continue;
        // Only the horizontal distance counts, and on a tie the earlier child stays chosen because
        // the comparison is strict.
        float d = std::fabs(child->transform().position().x - middle);
        if (d < best) {
            best = d;
            nearest = child;
        }
    }
    if (nearest)
        centerOn(&nearest->transform());
}

void UICenterOnChild::centerOn(Transform* target)
{
    if (!target)
        return;
    centered_ = &target->gameObject();
    // Set before the list runs, so an action that stops the snap is not overruled afterwards.
    snapping_ = true;
    onCenter_.run();
}

void UICenterOnChild::update()
{
    UIScrollView* view = scrollView();
    if (!view)
        return;
    if (view->dragging()) {
        snapping_ = false;
        // Keeping the count current during the drag makes the end of this same drag show up as a
        // difference below.
        dragsSeen_ = view->dragsEnded();
        return;
    }
    if (view->dragsEnded() != dragsSeen_) {
        dragsSeen_ = view->dragsEnded();
        recenter();
    }
    if (!snapping_)
        return;
    UIPanel* panel = view->panel();
    if (!panel || !centered_ || centered_->destroyed()) {
        snapping_ = false;
        return;
    }
    // Measured again each frame: the game may also move the row while it settles.
    float remaining = panel->regionCenter().x - centered_->transform().position().x;
    float dt = engine().time().unscaledDeltaTime();
    // The springTime_ test also keeps the division below from being by zero.
    if (std::fabs(remaining) <= kSettled || springTime_ <= 0) {
        view->scroll(remaining);
        snapping_ = false;
        return;
    }
    // The exponential makes the pace independent of the frame rate: with a springTime of 0.2, a
    // step of 0.1 seconds covers 90 % of the way, and a second one brings it to 99 %.
    view->scroll(remaining * (1 - std::exp(-kSpringRate / springTime_ * dt)));
}

} // namespace gloam
