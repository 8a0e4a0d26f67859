/*
 * Keeps a value in 0..1 and draws track, fill and thumb from it, in that order, so the thumb lies
 * on top.
 */
#include "platform/ui/ui_slider.h"

#include "platform/core/transform.h"
#include "platform/ui/ui_draw.h"

#include <cmath>

namespace gloam {

void UISlider::setValue(float value)
{
    // NaN compares unequal even to itself, so the change test below could not be relied on to stop
    // it.
    if (std::isnan(value))
        return;
    value = clamp01(value);
    if (value == value_)
        return;
    value_ = value;
    onChange_.run();
}

void UISlider::setValueFromPoint(Vec2 uiPoint)
{
    if (width() <= 0)
        return;
    Vec3 local = transform().inverseTransformPoint(Vec3(uiPoint, transform().position().z));
    // Local x is 0 at the track's centre: with width 200, x 50 gives 0.75.
    setValue(local.x / width() + 0.5f);
}

void UISlider::drawWidget(DrawContext& ctx, Color tint, const UIRect* clip)
{
    float w = width();
    float h = height();
    if (!backgroundSprite_.empty())
        ui_detail::drawSprite(ctx, backgroundSprite_, quadModel({}, size()), tint, clip);
    // The shift keeps the left end fixed: value 0.25 of width 200 is 50 wide, centred at -75, so
    // it spans -100 to -50.
    if (!foregroundSprite_.empty() && value_ > 0)
        ui_detail::drawSprite(ctx, foregroundSprite_, quadModel({(value_ - 1) * w * 0.5f, 0}, {value_ * w, h}), tint, clip);
    if (!thumbSprite_.empty())
        ui_detail::drawSprite(ctx, thumbSprite_, quadModel({(value_ - 0.5f) * w, 0}, thumbSize_), tint, clip);
}

} // namespace gloam
