#pragma once
// Component schemas: one explicit table per component type of its scene-settable fields and its
// callable operations. The loader, action lists and animation events bind through it by name,
// once, when a scene loads.
//
//   registry.add(Schema<CMoveObject>("CMoveObject")
//       .field("fMoveSpeed", &CMoveObject::fMoveSpeed)
//       .op("isMoveOn", &CMoveObject::isMoveOn));
//
// A field's JSON form comes from FieldTraits<M> for its member type M; modules add traits for
// their own types (clips, curves, ...). Numbers lie in -100000..100000 unless the field declares
// a Range of its own: .field("fMass", &CBox::fMass, Range::above(0)).
#include "platform/core/action_list.h"
#include "platform/core/component.h"
#include "platform/core/game_object.h"
#include "platform/core/math.h"
#include "platform/data/field_traits.h"
#include "platform/data/load_context.h"

#include <nlohmann/json.hpp>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

namespace gloam {

using Json = nlohmann::ordered_json;

class Engine;
class LoadContext;

struct FieldDesc {
    std::string name;
    std::function<bool(Component&, const Json&, LoadContext&)> read;
};

struct OperationDesc {
    std::string name;
    void (*invoke)(Component&) = nullptr;
};

class ComponentType {
public:
    std::string name;
    std::type_index type = typeid(void);
    std::function<std::unique_ptr<Component>()> create;
    std::function<bool(const Component&)> isInstance;
    std::vector<FieldDesc> fields;
    std::vector<OperationDesc> operations;

    const FieldDesc* findField(std::string_view n) const;
    const OperationDesc* findOperation(std::string_view n) const;
};

class ComponentRegistry {
public:
    /// The registry of every component type of the engine and the game.
    static ComponentRegistry& global();

    void add(ComponentType type);
    const ComponentType* find(std::string_view name) const;
    const ComponentType* find(std::type_index type) const;
    /// Creates a registered component and stamps its type name.
    std::unique_ptr<Component> create(const ComponentType& type) const;
    const std::vector<std::unique_ptr<ComponentType>>& types() const { return types_; }

    /// The component on object that the named type describes (first match), or nullptr.
    Component* componentOf(GameObject& object, const ComponentType& type) const;

private:
    std::vector<std::unique_ptr<ComponentType>> types_;
};

template <class T>
class Schema {
public:
    explicit Schema(std::string name)
    {
        type_.name = std::move(name);
        type_.type = typeid(T);
        if constexpr (std::is_default_constructible_v<T> && !std::is_abstract_v<T>)
            type_.create = [] {
                auto made = std::make_unique<T>();
                made->template madeAs<T>();
                return std::unique_ptr<Component>(std::move(made));
            };
        type_.isInstance = [](const Component& c) { return dynamic_cast<const T*>(&c) != nullptr; };
    }

    /// Takes over the fields and operations of a registered base type.
    template <class Base>
    Schema& inherit()
    {
        static_assert(std::is_base_of_v<Base, T>);
        if (const ComponentType* base = ComponentRegistry::global().find(typeid(Base))) {
            type_.fields.insert(type_.fields.end(), base->fields.begin(), base->fields.end());
            type_.operations.insert(type_.operations.end(), base->operations.begin(), base->operations.end());
        }
        return *this;
    }

    template <class M>
    Schema& field(std::string name, M T::*member)
    {
        type_.fields.push_back({std::move(name), [member](Component& c, const Json& j, LoadContext& ctx) {
                                    return FieldTraits<M>::read(j, static_cast<T&>(c).*member, ctx);
                                }});
        return *this;
    }

    /// A number, vector or colour field whose values must lie in range (instead of the default
    /// -100000..100000): .field("mass", &CBox::mass, Range::above(0)).
    template <class M>
        requires RangedField<M>
    Schema& field(std::string name, M T::*member, Range range)
    {
        type_.fields.push_back({std::move(name), [member, range](Component& c, const Json& j, LoadContext& ctx) {
                                    return FieldTraits<M>::read(j, static_cast<T&>(c).*member, ctx, range);
                                }});
        return *this;
    }

    /// A field with its own reader, for values that need more than the member's type.
    Schema& field(std::string name, std::function<bool(T&, const Json&, LoadContext&)> read)
    {
        type_.fields.push_back({std::move(name), [read = std::move(read)](Component& c, const Json& j, LoadContext& ctx) {
                                    return read(static_cast<T&>(c), j, ctx);
                                }});
        return *this;
    }

    template <auto Fn>
    Schema& op(std::string name)
    {
        type_.operations.push_back({std::move(name), [](Component& c) { (void)(static_cast<T&>(c).*Fn)(); }});
        return *this;
    }

    operator ComponentType() const { return type_; }

private:
    ComponentType type_;
};

} // namespace gloam

