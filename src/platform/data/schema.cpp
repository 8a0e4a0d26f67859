/*
 * Keeps the component types and looks up their fields, operations and instances by name or type.
 * Schema tables enter through add; a loader can then find a type, create a component from it and
 * look up its fields. Lookups that match nothing return nullptr.
 */
#include "platform/data/schema.h"

#include <algorithm>
#include <cassert>

namespace gloam {

const FieldDesc* ComponentType::findField(std::string_view n) const
{
    // Later entries win, so a derived type can replace an inherited field.
    for (auto it = fields.rbegin(); it != fields.rend(); ++it)
        if (it->name == n)
            return &*it;
    return nullptr;
}

const OperationDesc* ComponentType::findOperation(std::string_view n) const
{
    // Searched backwards like the fields: inherit() appends base entries, so operations added
    // after it win.
    for (auto it = operations.rbegin(); it != operations.rend(); ++it)
        if (it->name == n)
            return &*it;
    return nullptr;
}

ComponentRegistry& ComponentRegistry::global()
{
    // Built on first use, so registration during static initialisation finds it ready.
    static ComponentRegistry registry;
    return registry;
}

void ComponentRegistry::add(ComponentType type)
{
    assert(!find(type.name) && "component type registered twice");
    // With asserts compiled out, a duplicate is dropped and the first registration stays.
    if (find(type.name))
        return;
    // Each type has its own allocation, so pointers from find() survive growth of the vector.
    types_.push_back(std::make_unique<ComponentType>(std::move(type)));
}

const ComponentType* ComponentRegistry::find(std::string_view name) const
{
    for (const auto& t : types_)
        if (t->name == name)
            return t.get();
    return nullptr;
}

const ComponentType* ComponentRegistry::find(std::type_index type) const
{
    for (const auto& t : types_)
        if (t->type == type)
            return t.get();
    return nullptr;
}

std::unique_ptr<Component> ComponentRegistry::create(const ComponentType& type) const
{
    // Schema leaves create empty for abstract or non-default-constructible types.
    if (!type.create)
        return nullptr;
    std::unique_ptr<Component> c = type.create();
    c->typeName_ = type.name;
    return c;
}

Component* ComponentRegistry::componentOf(GameObject& object, const ComponentType& type) const
{
    // isInstance is a dynamic_cast in Schema, so a component derived from the type matches too.
    for (const auto& c : object.components())
        if (!c->destroyed() && type.isInstance(*c))
            return c.get();
    return nullptr;
}

} // namespace gloam
