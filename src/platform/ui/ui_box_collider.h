#pragma once
// The touch area of a UI object: a box of size UI units around center, both in the object's own
// space (so it scales and moves with the object). A zero size takes the rectangle of the widget
// on the same object. The UISystem tests fingers against the enabled colliders of active objects
// and tells the button, event trigger and slider on the same object what the finger did.
#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/ui/ui_links.h"

#include <cstdint>

namespace gloam {

class ComponentRegistry;
class UIButton;
class UIEventTrigger;
class UIPanel;
class UIScrollView;
class UISlider;
class UIWidget;

class UIBoxCollider : public Component {
public:
    Vec3 center() const { return center_; }
    void setCenter(Vec3 center) { center_ = center; }
    Vec3 size() const { return size_; }
    void setSize(Vec3 size) { size_ = size; }

    /// Whether a point in UI units lies in the box and in what the panels above let through.
    bool contains(Vec2 uiPoint);
    /// The depth of the widget on the same object (0 without one): the highest takes the touch.
    int depth() const;

    // What a touch on it reaches, on the same object (null when absent or disabled).
    UIButton* button() const;
    UIEventTrigger* trigger() const;
    UISlider* slider() const;
    UIWidget* widget() const { return widget_; }
    /// The scroll view that a drag starting on it moves: the nearest one on or above its object.
    UIScrollView* scrollView();

    /// A component of its object going away.
    void forget(const Component& component);

    void onEnable() override;
    void onDisable() override;
    void onDestroy() override;

private:
    friend void registerUiComponents(ComponentRegistry&);
    void detach();

    Vec3 center_;
    Vec3 size_;
    UIButton* button_ = nullptr;
    UIEventTrigger* trigger_ = nullptr;
    UISlider* slider_ = nullptr;
    UIWidget* widget_ = nullptr;
    ui_detail::AncestorLink<UIPanel> panel_;
    ui_detail::AncestorLink<UIScrollView> scrollView_;
    Mat4 worldToLocal_;
    std::uint64_t inverseVersion_ = 0;
    bool attached_ = false;
};

} // namespace gloam
