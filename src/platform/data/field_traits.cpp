#include "platform/data/field_traits.h"

#include "platform/data/schema.h"

#include <cmath>

namespace gloam {

std::string describeJson(const nlohmann::ordered_json& j)
{
    switch (j.type()) {
    case nlohmann::ordered_json::value_t::object: return "an object";
    case nlohmann::ordered_json::value_t::array: return "a list";
    case nlohmann::ordered_json::value_t::null: return "null";
    default: {
        std::string s = j.dump();
        if (s.size() > 40)
            s = s.substr(0, 37) + "...";
        return s;
    }
    }
}

bool readNumber(const nlohmann::ordered_json& j, double& out, LoadContext& ctx)
{
    if (!j.is_number())
        return ctx.error("expected a number, got " + describeJson(j));
    out = j.get<double>();
    if (!std::isfinite(out))
        return ctx.error("expected a finite number");
    return true;
}

bool readFloats(const nlohmann::ordered_json& j, float* out, std::size_t minCount, std::size_t maxCount, LoadContext& ctx,
                const char* what)
{
    if (!j.is_array() || j.size() < minCount || j.size() > maxCount)
        return ctx.error(std::string("expected ") + what + ", got " + describeJson(j));
    for (std::size_t i = 0; i < j.size(); ++i) {
        if (!j[i].is_number())
            return ctx.error(std::string("expected ") + what + " of numbers, got " + describeJson(j[i]) + " in it");
        out[i] = j[i].get<float>();
    }
    return true;
}

bool FieldTraits<LayerMask>::read(const nlohmann::ordered_json& j, LayerMask& out, LoadContext& ctx)
{
    if (j.is_number_integer() || j.is_number_unsigned()) {
        long long v = j.get<long long>();
        if (v < 0 || v > 0xffffffffLL)
            return ctx.error("a layer mask must lie in 0..4294967295, got " + describeJson(j));
        out = LayerMask(static_cast<std::uint32_t>(v));
        return true;
    }
    if (j.is_array()) {
        std::uint32_t bits = 0;
        for (const auto& layer : j) {
            if (!layer.is_number_integer() || layer.get<int>() < 0 || layer.get<int>() > 31)
                return ctx.error("expected layer numbers 0..31, got " + describeJson(layer));
            bits |= 1u << layer.get<int>();
        }
        out = LayerMask(bits);
        return true;
    }
    return ctx.error("expected a layer mask (a number or a list of layers), got " + describeJson(j));
}

bool FieldTraits<Curve>::read(const nlohmann::ordered_json& j, Curve& out, LoadContext& ctx)
{
    if (!j.is_array())
        return ctx.error("expected a curve [[time, value], ...], got " + describeJson(j));
    std::vector<CurveKey> keys;
    for (const auto& k : j) {
        float f[4] = {0, 0, 0, 0};
        if (!readFloats(k, f, 2, 4, ctx, "a key [time, value, inTangent, outTangent]"))
            return false;
        keys.push_back({f[0], f[1], f[2], f[3]});
    }
    out = Curve(std::move(keys));
    return true;
}

bool readActionList(const nlohmann::ordered_json& j, ActionList& out, LoadContext& ctx)
{
    if (!j.is_array())
        return ctx.error("expected an action list [{\"target\", \"component\", \"op\"}, ...], got " + describeJson(j));
    out.clear();
    bool ok = true;
    for (std::size_t i = 0; i < j.size(); ++i) {
        const auto& e = j[i];
        std::string where = "entry " + std::to_string(i) + ": ";
        if (!e.is_object()) {
            ok = ctx.error(where + "expected an object, got " + describeJson(e));
            continue;
        }
        for (const auto& [key, value] : e.items())
            if (key != "target" && key != "component" && key != "op" && key != "once")
                ok = ctx.error(where + "unknown key \"" + key + "\"");
        if (!e.contains("target") || !e.contains("component") || !e.contains("op") || !e["component"].is_string() ||
            !e["op"].is_string()) {
            ok = ctx.error(where + "needs \"target\", \"component\" and \"op\"");
            continue;
        }
        bool once = false;
        if (e.contains("once")) {
            if (!e["once"].is_boolean()) {
                ok = ctx.error(where + "\"once\" must be true or false");
                continue;
            }
            once = e["once"].get<bool>();
        }
        std::string typeName = e["component"].get<std::string>();
        std::string opName = e["op"].get<std::string>();
        const ComponentType* type = ComponentRegistry::global().find(typeName);
        if (!type) {
            ok = ctx.error(where + "unknown component type \"" + typeName + "\"");
            continue;
        }
        const OperationDesc* op = type->findOperation(opName);
        if (!op) {
            ok = ctx.error(where + "unknown operation \"" + opName + "\" of " + typeName);
            continue;
        }
        ok = ctx.refer(e["target"], [&out, type, op, once, where](GameObject* target, LoadContext& c) {
            if (!target)
                return c.error(where + "the target is null");
            Component* component = ComponentRegistry::global().componentOf(*target, *type);
            if (!component)
                return c.error(where + "\"" + target->path() + "\" has no " + type->name);
            ActionEntry entry;
            entry.target = target;
            entry.component = component;
            entry.invoke = op->invoke;
            entry.oneShot = once;
            entry.typeName = type->name;
            entry.operation = op->name;
            out.add(std::move(entry));
            return true;
        }) && ok;
    }
    return ok;
}

} // namespace gloam
