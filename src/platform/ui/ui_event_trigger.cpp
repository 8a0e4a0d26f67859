/*
 * Each event has one slot in two arrays, indexed by the enum's value: an action list and a vector
 * of callbacks kept in the order they were appended. appendCall fills such a list by operation
 * name. It resolves the name once, when the entry is added, and stores the invoke function it
 * found together with the target.
 */
#include "platform/ui/ui_event_trigger.h"

#include "platform/data/schema.h"

#include <typeindex>

namespace gloam {

void UIEventTrigger::append(UITriggerEvent event, std::function<void()> callback)
{
    if (callback)
        callbacks_[index(event)].push_back(std::move(callback));
}

void UIEventTrigger::fire(UITriggerEvent event)
{
    lists_[index(event)].run();
    std::vector<std::function<void()>>& callbacks = callbacks_[index(event)];
    // A callback may append to the list it runs from: by index, and called from a copy.
    for (std::size_t i = 0; i < callbacks.size(); ++i) {
        std::function<void()> call = callbacks[i];
        call();
    }
}

bool appendCall(ActionList& list, Component& target, std::string_view operation, bool oneShot)
{
    const ComponentRegistry& registry = ComponentRegistry::global();
    const ComponentType* type = registry.find(std::type_index(typeid(target)));
    // The C++ type is tried first; the component's own type name serves only when that finds
    // nothing.
    if (!type && !target.typeName().empty())
        type = registry.find(target.typeName());
    const OperationDesc* op = type ? type->findOperation(operation) : nullptr;
    if (!op)
        return false;
    ActionEntry entry;
    entry.target = &target.gameObject();
    entry.component = &target;
    entry.invoke = op->invoke;
    entry.oneShot = oneShot;
    entry.typeName = type->name;
    entry.operation = op->name;
    list.add(entry);
    return true;
}

} // namespace gloam
