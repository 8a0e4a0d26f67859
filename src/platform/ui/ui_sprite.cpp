/*
 * Draws one sprite on a quad of the widget's size, centred on its origin.
 */
#include "platform/ui/ui_sprite.h"

#include "platform/ui/ui_draw.h"

namespace gloam {

void UISprite::drawWidget(DrawContext& ctx, Color tint, const UIRect* clip)
{
    ui_detail::drawSprite(ctx, spriteName_, quadModel({}, size()), tint, clip);
}

} // namespace gloam
