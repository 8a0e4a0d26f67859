#pragma once
// A button: onClick runs on a tap (a finger pressed and lifted inside its UIBoxCollider without
// having left it or dragged a scroll view). While pressed it tints the widget of its tween target
// (its own object unless the scene names another): red, green and blue go to the colour the
// target had at start times pressedColor, and back on release. Alpha is left alone, since fades
// own it. Touch screens have no hover, so there is no hover tint.
#include "platform/core/action_list.h"
#include "platform/core/component.h"
#include "platform/core/math.h"

namespace gloam {

class ComponentRegistry;
class GameObject;
class UIWidget;

class UIButton : public Component {
public:
    ActionList& onClick() { return onClick_; }
    /// Runs the click list (the UISystem on a tap).
    void click() { onClick_.run(); }

    /// The tint can be switched off so that only the game sets the target's colour; switching it
    /// off while tinted puts the target's colours back.
    void setTintEnabled(bool enabled);
    bool tintEnabled() const { return tintEnabled_; }
    /// Drops the tween target: the button no longer changes any colour.
    void clearTweenTarget();
    GameObject* tweenTarget() const { return tweenTarget_; }

    /// A finger is on it, or no longer (the UISystem).
    void setPressed(bool pressed);
    bool pressed() const { return pressed_; }

    void awake() override;
    void update() override;
    void onDisable() override;

private:
    friend void registerUiComponents(ComponentRegistry&);
    UIWidget* targetWidget() const;
    void tintTowards(Color goal);

    ActionList onClick_;
    GameObject* tweenTarget_ = nullptr;
    bool tweenTargetSet_ = false;
    /// Multiplies the target's own colour while pressed.
    Color pressedColor_{0.7f, 0.7f, 0.7f, 1};
    /// Seconds of real time of a tint change.
    float duration_ = 0.1f;
    bool tintEnabled_ = true;
    bool pressed_ = false;
    Color normal_ = Color::white();
    Color from_;
    Color to_;
    float progress_ = 1;
};

} // namespace gloam
