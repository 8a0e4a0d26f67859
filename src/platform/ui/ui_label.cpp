/*
 * Draws the whole string in one call, placed by the object's matrix.
 */
#include "platform/ui/ui_label.h"

#include "platform/core/transform.h"

namespace gloam {

void UILabel::drawWidget(DrawContext& ctx, Color tint, const UIRect* clip)
{
    if (text_.empty())
        return;
    const Mat4& model = transform().localToWorldMatrix();
    // The translation is the anchor point, compared with the clip rectangle in UI units.
    if (clip && !clip->contains(model.translation().xy()))
        return;
    ctx.text(text_, model, fontSize_, tint, alignment_);
}

} // namespace gloam
