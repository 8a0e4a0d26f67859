#pragma once
// A horizontal scroll view, on the object of the panel it scrolls. A finger that drags across the
// panel's region (or starts on a collider below it and goes past the drag threshold) slides the
// content: the object moves by the drag and the panel's clip offset by the opposite amount, so
// the region stays put on screen. There is no momentum: when the drag ends, a centre-on-child
// below snaps the row, and without one the content stays where the finger left it.
#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/ui/ui_links.h"

namespace gloam {

class ComponentRegistry;
class UIPanel;

class UIScrollView : public Component {
public:
    /// The panel on the same object, or null.
    UIPanel* panel();
    /// Slides the content by dx UI units (positive: to the right).
    void scroll(float dx);
    /// Whether a point in UI units lies in the panel's region (false when the panel does not clip).
    bool regionContains(Vec2 uiPoint);

    /// A finger started or stopped dragging the content (the UISystem).
    void beginDrag() { ++fingers_; }
    void endDrag();
    bool dragging() const { return fingers_ > 0; }
    /// Counts the drags that have ended, so that a watcher notices one begun and ended in a frame.
    unsigned dragsEnded() const { return dragsEnded_; }

    void awake() override;
    void onEnable() override;
    void onDisable() override;
    void onDestroy() override;

private:
    friend void registerUiComponents(ComponentRegistry&);
    void detach();

    ui_detail::AncestorLink<UIPanel> panel_;
    int fingers_ = 0;
    unsigned dragsEnded_ = 0;
    bool attached_ = false;
};

} // namespace gloam
