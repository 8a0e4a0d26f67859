/*
 * Slides content by moving the panel's object and shifting its clip offset the other way. The
 * UISystem finds the view through regionContains, then calls beginDrag, scroll and endDrag. The
 * finger count lets several fingers drag at once.
 */
#include "platform/ui/ui_scroll_view.h"

#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/ui/ui_links.h"
#include "platform/ui/ui_panel.h"
#include "platform/ui/ui_system.h"

namespace gloam {

void UIScrollView::awake()
{
    if (!gameObject().getComponent<UIPanel>())
        log::error("UIScrollView on \"" + gameObject().path() + "\" needs a UIPanel on the same object; it will not scroll");
}

UIPanel* UIScrollView::panel()
{
    UIPanel* p = panel_.get(gameObject(), true);
    // The link also finds panels further up, but scroll moves this object, so only a panel on it
    // will do.
    return p && &p->gameObject() == &gameObject() ? p : nullptr;
}

void UIScrollView::scroll(float dx)
{
    UIPanel* p = panel();
    if (!p || dx == 0)
        return;
    Transform& t = transform();
    t.translate({dx, 0, 0});
    float scale = t.lossyScale().x;
    if (scale == 0)
        return;
    Vec2 offset = p->clipOffset();
    // The offset lies in the panel's own space: with dx 30 and scale 2 it changes by -15, which is
    // -30 once scaled.
    offset.x -= dx / scale;
    p->setClipOffset(offset);
}

bool UIScrollView::regionContains(Vec2 uiPoint)
{
    UIRect region;
    UIPanel* p = panel();
    return p && p->clipRect(region) && region.contains(uiPoint);
}

void UIScrollView::endDrag()
{
    // detach sets the count to 0; an end that comes later must not make it negative.
    if (fingers_ == 0)
        return;
    --fingers_;
    ++dragsEnded_;
}

void UIScrollView::onEnable()
{
    ui_detail::hierarchyChanged();
    attached_ = true;
    if (UISystem* ui = engine().system<UISystem>())
        ui->add(*this);
}

void UIScrollView::onDisable() { detach(); }
void UIScrollView::onDestroy() { detach(); }

void UIScrollView::detach()
{
    ui_detail::hierarchyChanged();
    fingers_ = 0;
    if (!attached_)
        return;
    attached_ = false;
    if (UISystem* ui = engine().system<UISystem>())
        ui->remove(*this);
}

} // namespace gloam
