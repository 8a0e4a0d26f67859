#pragma once
// Touches on the user interface. Before the frame ticks it reads the fingers of the engine's
// Input (the mouse is finger 0), tests them against the enabled UIBoxColliders of active objects
// in UI units, and tells what it found:
//   press     a finger goes down inside: UIEventTrigger.onPress, the button's press tint, the
//             slider's value;
//   drag out  the finger leaves the area (once per press): onDragOut, the tint goes;
//   release   the finger lifts, inside or not: onDragEnd when it had moved past the drag
//             threshold, then onRelease, then UIButton.onClick when it is inside, never left
//             the area and did not drag a scroll view. A cancelled touch never clicks.
// A finger that goes past the drag threshold inside a scroll view's region (starting on empty
// panel space or on a collider below the view, except a slider) drags the view instead, so taps
// on its buttons still click and drags do not. The topmost collider by widget depth takes the
// finger; on equal depth the one enabled last. The UI does not consume touches: the game still
// reads every raw touch from Input.
#include "platform/core/engine_system.h"
#include "platform/core/math.h"
#include "platform/input/input.h"

#include <array>
#include <vector>

namespace gloam {

class Engine;
class UIBoxCollider;
class UIRoot;
class UIScrollView;

class UISystem : public EngineSystem {
public:
    /// Picks up the UI components already enabled in the engine's scenes.
    explicit UISystem(Engine& engine);

    void preUpdate() override;

    /// The active height of the first enabled UI root, UIRoot::kDefaultActiveHeight without one.
    int activeHeight() const;
    /// Screen pixels (origin bottom left) to UI units (origin at the centre, y up), and back.
    Vec2 screenToUi(Vec2 pixels) const;
    Vec2 uiToScreen(Vec2 ui) const;
    /// The collider that a finger at this point would press: topmost by depth, null for none.
    UIBoxCollider* colliderAt(Vec2 uiPoint) const;

    /// UI units a finger must move from where it went down before it counts as a drag.
    float dragThreshold() const { return dragThreshold_; }
    void setDragThreshold(float units) { dragThreshold_ = units; }

    // Registration, by the components while they are enabled.
    void add(UIRoot& root);
    void remove(UIRoot& root);
    void add(UIBoxCollider& collider);
    void remove(UIBoxCollider& collider);
    void add(UIScrollView& view);
    void remove(UIScrollView& view);

private:
    struct Press {
        bool active = false;
        int finger = 0;
        UIBoxCollider* target = nullptr;
        UIScrollView* view = nullptr;
        Vec2 start;
        Vec2 last;
        bool inside = false;
        bool draggedOut = false;
        bool dragging = false;
        bool scrolling = false;
    };

    Press* pressOf(int finger);
    Press* freePress();
    void press(Press& p, int finger, Vec2 point);
    void move(Press& p, Vec2 point);
    void release(Press& p, bool clickAllowed);
    UIScrollView* scrollViewAt(Vec2 uiPoint) const;

    Engine* engine_;
    std::vector<UIRoot*> roots_;
    std::vector<UIBoxCollider*> colliders_;
    std::vector<UIScrollView*> views_;
    std::array<Press, Input::kMaxTouches> presses_{};
    float dragThreshold_ = 16;
};

/// The whole view in UI units: the active height (the default one without a UI system) and the
/// width the screen's shape gives it (16:9 before the screen has a size).
Vec2 uiViewSize(Engine& engine);

} // namespace gloam
