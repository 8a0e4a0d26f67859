#pragma once
// Lists run when a finger presses the UIBoxCollider of the object, lifts (wherever it is then),
// slides out of the area (once per press) or ends a drag. Scene files fill the lists; the game
// appends entries at run time, or plain callbacks that run after a list's entries.
#include "platform/core/action_list.h"
#include "platform/core/component.h"

#include <array>
#include <functional>
#include <string_view>
#include <vector>

namespace gloam {

class ComponentRegistry;

enum class UITriggerEvent { Press, Release, DragOut, DragEnd };

class UIEventTrigger : public Component {
public:
    ActionList& list(UITriggerEvent event) { return lists_[index(event)]; }
    ActionList& onPress() { return list(UITriggerEvent::Press); }
    ActionList& onRelease() { return list(UITriggerEvent::Release); }
    ActionList& onDragOut() { return list(UITriggerEvent::DragOut); }
    ActionList& onDragEnd() { return list(UITriggerEvent::DragEnd); }

    /// Appends a callback that runs after the event's list entries.
    void append(UITriggerEvent event, std::function<void()> callback);
    /// Runs the event's list, then its callbacks (the UISystem).
    void fire(UITriggerEvent event);

private:
    friend void registerUiComponents(ComponentRegistry&);
    static std::size_t index(UITriggerEvent event) { return static_cast<std::size_t>(event); }

    std::array<ActionList, 4> lists_;
    std::array<std::vector<std::function<void()>>, 4> callbacks_;
};

/// Appends to the list a call of the named operation of target's registered type; false (and the
/// list unchanged) when the type is not registered or has no such operation.
bool appendCall(ActionList& list, Component& target, std::string_view operation, bool oneShot = false);

} // namespace gloam
