/*
 * Registers the root with the UISystem while it is enabled and passes its active height to the
 * renderer.
 */
#include "platform/ui/ui_root.h"

#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/ui/ui_links.h"
#include "platform/ui/ui_system.h"

#include <string>

namespace gloam {

void UIRoot::setActiveHeight(int height)
{
    // uiToScreen divides by this height, so 0 must not get in.
    if (height <= 0) {
        log::error("UIRoot on \"" + gameObject().path() + "\": an active height must be above 0, got " +
                   std::to_string(height));
        return;
    }
    activeHeight_ = height;
    // While detached the height is only stored; onEnable passes it on.
    if (attached_)
        ui_detail::setRendererActiveHeight(engine(), activeHeight_);
}

void UIRoot::onEnable()
{
    attached_ = true;
    if (UISystem* ui = engine().system<UISystem>())
        ui->add(*this);
    ui_detail::setRendererActiveHeight(engine(), activeHeight_);
}

void UIRoot::onDisable() { detach(); }
void UIRoot::onDestroy() { detach(); }

void UIRoot::detach()
{
    // Disabling and destroying both lead here; the flag makes the second call do nothing.
    if (!attached_)
        return;
    attached_ = false;
    if (UISystem* ui = engine().system<UISystem>())
        ui->remove(*this);
}

} // namespace gloam
