/*
 * Alpha and clip rectangle are worked out on demand by recursion up the chain of parent panels.
 * Only the link to the parent is cached, so a changed alpha or region above takes effect at the
 * next call.
 */
#include "platform/ui/ui_panel.h"

#include "platform/core/transform.h"

#include <cmath>

namespace gloam {

float UIPanel::finalAlpha()
{
    float a = clamp01(alpha_);
    if (UIPanel* p = parentPanel())
        a *= p->finalAlpha();
    return a;
}

Vec2 UIPanel::regionCenter() const { return transform().transformPoint(Vec3(clipCenter_ + clipOffset_)).xy(); }

bool UIPanel::clipRect(UIRect& out)
{
    bool clipping = false;
    if (clips()) {
        Vec3 scale = transform().lossyScale();
        // A mirrored panel has a negative scale: clipSize 200 at scale -0.5 still gives a width of
        // 100.
        out = UIRect::around(regionCenter(), {clipSize_.x * std::fabs(scale.x), clipSize_.y * std::fabs(scale.y)});
        clipping = true;
    }
    UIRect above;
    if (UIPanel* p = parentPanel(); p && p->clipRect(above)) {
        // Regions that do not meet give an empty rectangle, still reported as clipping.
        out = clipping ? out.intersect(above) : above;
        clipping = true;
    }
    return clipping;
}

bool UIPanel::lets(Vec2 uiPoint)
{
    UIRect r;
    return !clipRect(r) || r.contains(uiPoint);
}

// Widgets and colliders below cache their panel: make them look again.
void UIPanel::onEnable() { ui_detail::hierarchyChanged(); }
void UIPanel::onDisable() { ui_detail::hierarchyChanged(); }
void UIPanel::onDestroy() { ui_detail::hierarchyChanged(); }

} // namespace gloam
