#pragma once
// On the grid object below a scroll view (the row of its children): when a drag of the scroll
// view ends it picks the active child nearest the middle of the panel's region and slides the
// row with a spring until that child stands in the middle. The spring runs on real time, so it
// also settles while the game is paused; a finger taking the row again stops it.
#include "platform/core/action_list.h"
#include "platform/core/component.h"
#include "platform/ui/ui_links.h"

namespace gloam {

class ComponentRegistry;
class GameObject;
class Transform;
class UIScrollView;

class UICenterOnChild : public Component {
public:
    /// The child that is (or is being) centred; null before the first centring.
    GameObject* centeredObject() const { return centered_; }
    /// Centres on the active child nearest the middle of the panel.
    void recenter();
    /// Centres on the given object (normally one of the children); null is ignored.
    void centerOn(Transform* target);
    bool snapping() const { return snapping_; }
    /// Runs each time a child is chosen, after centeredObject has changed.
    ActionList& onCenter() { return onCenter_; }

    UIScrollView* scrollView();

    void update() override;
    void onDisable() override { snapping_ = false; }

private:
    friend void registerUiComponents(ComponentRegistry&);

    /// Seconds of real time until the spring has covered all but 1 % of the way.
    float springTime_ = 0.2f;
    ActionList onCenter_;
    GameObject* centered_ = nullptr;
    bool snapping_ = false;
    unsigned dragsSeen_ = 0;
    ui_detail::AncestorLink<UIScrollView> scrollView_;
};

} // namespace gloam
