#pragma once
// The root of the user interface, on the object "UI Root". Its children are placed in UI units:
// origin at the screen centre, y up, the screen activeHeight units high whatever its pixels, so
// one UI unit is (screen height in pixels / activeHeight) pixels. The root itself stands at the
// origin with scale 1: a widget's world placement is its placement in UI units.
#include "platform/core/component.h"

namespace gloam {

class ComponentRegistry;

class UIRoot : public Component {
public:
    static constexpr int kDefaultActiveHeight = 720;

    /// Height of the UI's virtual canvas in UI units for the current screen.
    int activeHeight() const { return activeHeight_; }
    /// A height of 0 or less is refused (logged).
    void setActiveHeight(int height);

    void onEnable() override;
    void onDisable() override;
    void onDestroy() override;

private:
    friend void registerUiComponents(ComponentRegistry&);
    void detach();

    int activeHeight_ = kDefaultActiveHeight;
    bool attached_ = false;
};

} // namespace gloam
