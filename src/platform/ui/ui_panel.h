#pragma once
// A panel groups the widgets below it: they are drawn clipped to its clipping region and take
// on its alpha. The region is clipSize UI units large, centred at clipCenter + clipOffset in the
// panel's own space; a scroll view moves the panel object one way and the clip offset the other,
// so that the region stays where it is on screen while the content slides through it.
#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/ui/ui_links.h"
#include "platform/ui/ui_rect.h"

namespace gloam {

class ComponentRegistry;

class UIPanel : public Component {
public:
    Vec2 clipOffset() const { return clipOffset_; }
    void setClipOffset(Vec2 offset) { clipOffset_ = offset; }
    Vec2 clipCenter() const { return clipCenter_; }
    /// Zero in either direction: the panel does not clip.
    Vec2 clipSize() const { return clipSize_; }
    void setClipSize(Vec2 size) { clipSize_ = size; }
    bool clips() const { return clipSize_.x > 0 && clipSize_.y > 0; }

    float alpha() const { return alpha_; }
    void setAlpha(float alpha) { alpha_ = alpha; }
    /// Its alpha, clamped to 0..1, times the alpha of the panels above it.
    float finalAlpha();

    /// Centre of the clipping region in UI units.
    Vec2 regionCenter() const;
    /// The rectangle widgets below it are cut to (its own region within those of the panels
    /// above); false when neither it nor a panel above it clips.
    bool clipRect(UIRect& out);
    /// Whether a point in UI units lies in what the panels let through.
    bool lets(Vec2 uiPoint);

    UIPanel* parentPanel() { return parent_.get(gameObject(), false); }

    void onEnable() override;
    void onDisable() override;
    void onDestroy() override;

private:
    friend void registerUiComponents(ComponentRegistry&);

    Vec2 clipOffset_;
    Vec2 clipCenter_;
    Vec2 clipSize_;
    float alpha_ = 1;
    ui_detail::AncestorLink<UIPanel> parent_;
};

} // namespace gloam
