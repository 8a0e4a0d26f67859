#pragma once
// An ordered list of calls, each a target object and one of its components' operations, bound
// when the scene loads. Running it calls the entries in order; a one-shot entry is removed after
// its call; a call that shrinks the list past the run's position ends the run; a call that fails
// is logged and the run goes on.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace gloam {

class Component;
class GameObject;

struct ActionEntry {
    GameObject* target = nullptr;
    /// Expires with the target; add() takes it from the target when it is empty.
    std::weak_ptr<const void> targetLife;
    Component* component = nullptr;
    /// Calls the bound operation on the component.
    void (*invoke)(Component&) = nullptr;
    bool oneShot = false;
    /// Names for messages; they point into the component registry, which lives for the process.
    std::string_view typeName;
    std::string_view operation;
    std::uint32_t id = 0;
};

class ActionList {
public:
    void add(ActionEntry entry);
    void removeAt(std::size_t index);
    void clear() { entries_.clear(); }
    std::size_t size() const { return entries_.size(); }
    bool empty() const { return entries_.empty(); }
    const ActionEntry& operator[](std::size_t i) const { return entries_[i]; }

    /// Runs the list; it may change while it runs.
    void run();

private:
    std::vector<ActionEntry> entries_;
    std::uint32_t nextId_ = 1;
};

} // namespace gloam
