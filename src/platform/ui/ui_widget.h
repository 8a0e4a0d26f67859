#pragma once
// The base of everything the UI draws: a rectangle of width x height UI units centred on its
// object, a colour whose alpha the game fades, and a depth that orders drawing and touches.
// Widgets below a UIPanel are clipped to it and take on its alpha. Clips can drive the colour
// ("color.a" fades a caption in and out).
#include "platform/anim/animatable.h"
#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/render/draw.h"
#include "platform/ui/ui_links.h"
#include "platform/ui/ui_rect.h"

namespace gloam {

class ComponentRegistry;
class UIPanel;

class UIWidget : public Component, public UiDrawable, public ColorTarget {
public:
    Color animColor() const override { return color_; }
    void setAnimColor(Color color) override { color_ = color; }
    Color color() const { return color_; }
    void setColor(Color color) { color_ = color; }
    float alpha() const { return color_.a; }
    void setAlpha(float alpha) { color_.a = alpha; }
    /// The alpha it is drawn with: its own, clamped to 0..1, times the alpha of the panels above.
    float finalAlpha();

    int depth() const { return depth_; }
    void setDepth(int depth) { depth_ = depth; }
    float width() const { return size_.x; }
    float height() const { return size_.y; }
    Vec2 size() const { return size_; }
    void setSize(Vec2 size) { size_ = size; }

    /// The nearest enabled panel on this object or above it.
    UIPanel* panel();

    // UiDrawable.
    void drawUi(DrawContext& ctx) final;
    int uiDepth() const override { return depth_; }

    void onEnable() override;
    void onDisable() override;
    void onDestroy() override;

protected:
    /// Draws with the final colour; clip is the panels' rectangle in UI units, or null.
    virtual void drawWidget(DrawContext& ctx, Color tint, const UIRect* clip) = 0;
    /// The unit quad placed as a rectangle of this widget's space: centre and size in UI units.
    Mat4 quadModel(Vec2 centre, Vec2 size) const;

private:
    friend void registerUiComponents(ComponentRegistry&);
    void leaveRenderer();

    Color color_ = Color::white();
    int depth_ = 0;
    Vec2 size_{100, 100};
    ui_detail::AncestorLink<UIPanel> panel_;
    bool inRenderer_ = false;
};

} // namespace gloam
