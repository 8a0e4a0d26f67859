#pragma once
// A horizontal slider: a track the widget's size, a fill from its left end to the value and a
// thumb at the value. A finger pressing or dragging on its UIBoxCollider sets the value from the
// finger's place along the track; onChange runs whenever the value changes.
#include "platform/core/action_list.h"
#include "platform/ui/ui_widget.h"

#include <string>

namespace gloam {

class UISlider : public UIWidget {
public:
    /// 0 at the left end of the track, 1 at the right.
    float value() const { return value_; }
    /// Clamps to 0..1; runs onChange when the value changes.
    void setValue(float value);
    /// Sets the value from a point in UI units (a finger on the track).
    void setValueFromPoint(Vec2 uiPoint);
    ActionList& onChange() { return onChange_; }

protected:
    void drawWidget(DrawContext& ctx, Color tint, const UIRect* clip) override;

private:
    friend void registerUiComponents(ComponentRegistry&);

    float value_ = 1;
    ActionList onChange_;
    std::string backgroundSprite_;
    std::string foregroundSprite_;
    std::string thumbSprite_;
    Vec2 thumbSize_{40, 40};
};

} // namespace gloam
