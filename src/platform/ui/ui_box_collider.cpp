/*
 * Tests whether a point in UI units hits a touch box and gives out the components on the same
 * object that a touch reaches. onEnable caches those components and registers the box with the
 * UISystem, and detach takes it out again. The cached pointers are bare, so forget must clear one
 * when its component goes away.
 */
#include "platform/ui/ui_box_collider.h"

#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/ui/ui_button.h"
#include "platform/ui/ui_event_trigger.h"
#include "platform/ui/ui_panel.h"
#include "platform/ui/ui_scroll_view.h"
#include "platform/ui/ui_slider.h"
#include "platform/ui/ui_system.h"

#include <cmath>

namespace gloam {
namespace {

// A list run by an earlier step may have switched the receiver off or hidden its object.
template <class T>
T* ifEnabled(T* t)
{
    return t && t->isActiveAndEnabled() ? t : nullptr;
}

} // namespace

bool UIBoxCollider::contains(Vec2 uiPoint)
{
    Vec2 extent = size_.xy();
    // A zero on either axis replaces both: a size of 0 by 40 on a 100 by 30 widget is tested as
    // 100 by 30.
    if ((extent.x <= 0 || extent.y <= 0) && widget_)
        extent = widget_->size();
    if (extent.x <= 0 || extent.y <= 0)
        return false;
    const Transform& t = transform();
    // The matrix is inverted again only after the transform's world version has changed.
    if (inverseVersion_ != t.worldVersion()) {
        worldToLocal_ = t.worldToLocalMatrix();
        inverseVersion_ = t.worldVersion();
    }
    Vec3 local = worldToLocal_.transformPoint(Vec3(uiPoint, t.position().z));
    // The edges count as inside: a width of 100 around centre 10 covers local x from -40 to 60.
    if (std::fabs(local.x - center_.x) > extent.x * 0.5f || std::fabs(local.y - center_.y) > extent.y * 0.5f)
        return false;
    UIPanel* panel = panel_.get(gameObject(), true);
    return !panel || panel->lets(uiPoint);
}

UIScrollView* UIBoxCollider::scrollView() { return scrollView_.get(gameObject(), true); }

int UIBoxCollider::depth() const { return widget_ ? widget_->depth() : 0; }

UIButton* UIBoxCollider::button() const { return ifEnabled(button_); }
UIEventTrigger* UIBoxCollider::trigger() const { return ifEnabled(trigger_); }
UISlider* UIBoxCollider::slider() const { return ifEnabled(slider_); }

void UIBoxCollider::forget(const Component& component)
{
    if (&component == button_)
        button_ = nullptr;
    if (&component == trigger_)
        trigger_ = nullptr;
    if (&component == slider_)
        slider_ = nullptr;
    if (&component == widget_)
        widget_ = nullptr;
}

void UIBoxCollider::onEnable()
{
    // Looked up on each enable: components added at run time are found the next time.
    button_ = gameObject().getComponent<UIButton>();
    trigger_ = gameObject().getComponent<UIEventTrigger>();
    slider_ = gameObject().getComponent<UISlider>();
    widget_ = gameObject().getComponent<UIWidget>();
    attached_ = true;
    if (UISystem* ui = engine().system<UISystem>())
        ui->add(*this);
}

void UIBoxCollider::onDisable() { detach(); }
void UIBoxCollider::onDestroy() { detach(); }

void UIBoxCollider::detach()
{
    // Disabling and destroying both lead here, and the flag lets only the first call remove the
    // box.
    if (!attached_)
        return;
    attached_ = false;
    if (UISystem* ui = engine().system<UISystem>())
        ui->remove(*this);
}

} // namespace gloam
