#pragma once
// Drawing a widget's sprite quads, cut to the clipping rectangle of the panel above them.
#include "platform/render/draw.h"
#include "platform/ui/ui_rect.h"

#include <string_view>

namespace gloam::ui_detail {

/// The named sprite on the unit quad placed by model. With a clip rectangle, a quad that lies
/// across its edge is cut into triangles (the sprite's picture cut with it) and one wholly
/// outside is skipped.
void drawSprite(DrawContext& ctx, std::string_view spriteName, const Mat4& model, Color tint, const UIRect* clip);

} // namespace gloam::ui_detail
