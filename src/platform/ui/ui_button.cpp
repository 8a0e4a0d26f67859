/*
 * Blends a target widget between its normal and its pressed colour. setPressed chooses the goal,
 * tintTowards starts the blend and update advances it until progress_ is 1, which means that none
 * is running. awake has to come first, since it records the normal colour both goals derive from.
 */
#include "platform/ui/ui_button.h"

#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/ui/ui_widget.h"

#include <algorithm>

namespace gloam {
namespace {

Color withRgbOf(Color base, Color rgb) { return {rgb.r, rgb.g, rgb.b, base.a}; }

} // namespace

void UIButton::awake()
{
    if (!tweenTargetSet_)
        tweenTarget_ = &gameObject();
    if (UIWidget* w = targetWidget())
        normal_ = w->color();
}

UIWidget* UIButton::targetWidget() const
{
    return tweenTarget_ && !tweenTarget_->destroyed() ? tweenTarget_->getComponent<UIWidget>() : nullptr;
}

void UIButton::setTintEnabled(bool enabled)
{
    if (tintEnabled_ == enabled)
        return;
    // Progress below 1 covers a release still fading back, when pressed_ is already false but the
    // colour is not yet normal.
    if (!enabled && (pressed_ || progress_ < 1)) {
        if (UIWidget* w = targetWidget())
            w->setColor(withRgbOf(w->color(), normal_));
    }
    tintEnabled_ = enabled;
    progress_ = 1;
}

void UIButton::clearTweenTarget()
{
    tweenTarget_ = nullptr;
    progress_ = 1;
}

void UIButton::setPressed(bool pressed)
{
    if (pressed_ == pressed)
        return;
    pressed_ = pressed;
    if (!tintEnabled_)
        return;
    // A normal red of 0.8 with a pressed factor of 0.7 gives 0.56. The alpha of 1 is never
    // applied, as withRgbOf keeps the widget's own.
    tintTowards(pressed ? Color{normal_.r * pressedColor_.r, normal_.g * pressedColor_.g, normal_.b * pressedColor_.b, 1}
                        : normal_);
}

void UIButton::tintTowards(Color goal)
{
    UIWidget* w = targetWidget();
    if (!w)
        return;
    // Starting from the present colour lets a release in mid-blend turn back without a jump.
    from_ = w->color();
    to_ = goal;
    progress_ = 0;
    if (duration_ <= 0) {
        progress_ = 1;
        w->setColor(withRgbOf(w->color(), to_));
    }
}

void UIButton::update()
{
    if (progress_ >= 1 || !tintEnabled_)
        return;
    UIWidget* w = targetWidget();
    if (!w) {
        progress_ = 1;
        return;
    }
    // duration_ is above zero here, because tintTowards finishes shorter tints itself. At 0.1
    // seconds, a frame of 0.025 adds a quarter.
    progress_ = std::min(1.0f, progress_ + engine().time().unscaledDeltaTime() / duration_);
    w->setColor(withRgbOf(w->color(), Color::lerp(from_, to_, progress_)));
}

void UIButton::onDisable()
{
    // A button hidden while pressed comes back in its normal colours.
    if (pressed_ && tintEnabled_)
        if (UIWidget* w = targetWidget())
            w->setColor(withRgbOf(w->color(), normal_));
    pressed_ = false;
    progress_ = 1;
}

} // namespace gloam
