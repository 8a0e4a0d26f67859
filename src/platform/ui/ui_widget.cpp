/*
 * Registers a widget with the renderer while it is enabled and prepares each of its draws. drawUi
 * combines the widget's own alpha and clip with those of its panel, then hands both to the
 * subclass's drawWidget. A preparing context gets that call even when nothing would show.
 */
#include "platform/ui/ui_widget.h"

#include "platform/core/game_object.h"
#include "platform/ui/ui_box_collider.h"
#include "platform/ui/ui_panel.h"

namespace gloam {

UIPanel* UIWidget::panel() { return panel_.get(gameObject(), true); }

float UIWidget::finalAlpha()
{
    float a = clamp01(color_.a);
    if (UIPanel* p = panel())
        a *= p->finalAlpha();
    return a;
}

Mat4 UIWidget::quadModel(Vec2 centre, Vec2 size) const
{
    // Read right to left: the unit quad is scaled, moved to centre, then placed by the object's
    // transform.
    return transform().localToWorldMatrix() * Mat4::trs(Vec3(centre), Quat::identity(), {size.x, size.y, 1});
}

void UIWidget::drawUi(DrawContext& ctx)
{
    float a = finalAlpha();
    if (a <= 0 && !ctx.preparing())
        return;
    UIRect clip;
    UIPanel* p = panel();
    bool clipped = p && p->clipRect(clip);
    if (clipped && clip.empty() && !ctx.preparing())
        return;
    drawWidget(ctx, color_.withAlpha(a), clipped ? &clip : nullptr);
}

void UIWidget::onEnable() { inRenderer_ = ui_detail::addToRenderer(engine(), *this); }

void UIWidget::onDisable() { leaveRenderer(); }

void UIWidget::onDestroy()
{
    leaveRenderer();
    if (UIBoxCollider* c = gameObject().getComponent<UIBoxCollider>())
        c->forget(*this);
}

void UIWidget::leaveRenderer()
{
    // Disabling and destroying both come here; the flag lets only the first one unregister.
    if (!inRenderer_)
        return;
    inRenderer_ = false;
    ui_detail::removeFromRenderer(engine(), *this);
}

} // namespace gloam
