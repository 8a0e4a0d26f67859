#pragma once
// What the widgets share behind the scenes: cached links to the nearest panel or scroll view
// above an object, and the hook-up with the renderer.
#include "platform/core/game_object.h"

#include <cstdint>

namespace gloam {

class Engine;
class UiDrawable;

namespace ui_detail {

/// Changes whenever a panel or scroll view is enabled or disabled anywhere, so that cached links
/// to them are looked up again instead of pointing at something that went away.
std::uint64_t hierarchyEpoch();
void hierarchyChanged();

/// The nearest enabled T on the object (when includeSelf) or above it, looked up again only
/// after the hierarchy epoch has moved on. Re-parenting an object does not move the epoch.
template <class T>
class AncestorLink {
public:
    T* get(const GameObject& from, bool includeSelf)
    {
        std::uint64_t now = hierarchyEpoch();
        if (epoch_ != now) {
            cached_ = find(from, includeSelf);
            epoch_ = now;
        }
        return cached_;
    }
    void reset() { epoch_ = 0; }

private:
    static T* find(const GameObject& from, bool includeSelf)
    {
        for (const GameObject* o = includeSelf ? &from : from.parent(); o; o = o->parent())
            if (T* t = o->getComponent<T>(); t && t->enabled())
                return t;
        return nullptr;
    }

    T* cached_ = nullptr;
    std::uint64_t epoch_ = 0; // the epoch starts at 1, so the first get looks up
};

/// Registers a drawable with the engine's renderer; false when there is none.
bool addToRenderer(Engine& engine, UiDrawable& drawable);
void removeFromRenderer(Engine& engine, UiDrawable& drawable);
/// Tells the renderer how many UI units the screen is high.
void setRendererActiveHeight(Engine& engine, int activeHeight);

} // namespace ui_detail
} // namespace gloam
