#pragma once
// The subscribers of one kind of light report (something entered or left a light's field of
// view). They are called in the order they subscribed; a subscriber may subscribe or
// unsubscribe others while a report goes out: new ones hear from the next report on, removed
// ones are not called again.
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace gloam {

class GameObject;
class Light2D;

using LightListener = std::function<void(GameObject& caster, Light2D& light)>;

class LightEvent {
public:
    using Handle = std::uint32_t;

    /// Returns a handle for unsubscribe; an empty listener is ignored (handle 0).
    Handle subscribe(LightListener listener);
    void unsubscribe(Handle handle);
    std::size_t subscriberCount() const;

    /// Called by the light.
    void invoke(GameObject& caster, Light2D& light);

private:
    struct Entry {
        Handle handle = 0;
        LightListener listener;
    };
    // Boxed so that a subscribe from inside a listener never moves the one that is running.
    std::vector<std::unique_ptr<Entry>> entries_;
    Handle nextHandle_ = 1;
    int dispatching_ = 0;
    bool holes_ = false;
};

} // namespace gloam
