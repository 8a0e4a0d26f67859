/*
 * Turns parsed JSON into numbers, float arrays, layer masks, curves and action lists, checking
 * types and limits on the way. A rejected value is reported through the LoadContext with what was
 * expected and what was found, and the result of that report becomes the reader's own. Most
 * readers stop at the first problem; readActionList carries on so that one load reports the
 * problems of many entries. Its targets go through ctx.refer, whose callback completes each entry.
 */
#include "platform/data/field_traits.h"

#include "platform/data/schema.h"

#include <cmath>
#include <cstdio>

namespace gloam {

// Gives a short form of a value for error messages: containers by kind only, other values as JSON
// text of at most 40 bytes. Invalid UTF-8 is replaced, because dump would otherwise throw while an
// error is being reported.
std::string describeJson(const nlohmann::ordered_json& j)
{
    switch (j.type()) {
    case nlohmann::ordered_json::value_t::object: return "an object";
    case nlohmann::ordered_json::value_t::array: return "a list";
    case nlohmann::ordered_json::value_t::null: return "null";
    default: {
        // Long strings are cut before they are quoted, not after.
        std::string s = j.is_string() && j.get_ref<const std::string&>().size() > 40
                            ? nlohmann::ordered_json(j.get_ref<const std::string&>().substr(0, 40)).dump(
                                  -1, ' ', false, nlohmann::ordered_json::error_handler_t::replace)
                            : j.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
        // A string of 50 letters is first cut to 40, grows to 42 with its quotes, and ends as 37
        // characters plus three dots, without the closing quote.
        if (s.size() > 40)
            s = s.substr(0, 37) + "...";
        return s;
    }
    }
}

namespace {

std::string shortNumber(double v)
{
    char buf[32];
    // Nine significant digits are enough to tell any two floats apart, and %g drops trailing
    // zeros, so 0.5 prints as 0.5.
    std::snprintf(buf, sizeof buf, "%.9g", v);
    return buf;
}

} // namespace

// Closed limits read "0..1". With an open minimum the text is "above 0 up to 1", with an open
// maximum "from 0 below 1".
std::string Range::text() const
{
    if (!minOpen && !maxOpen)
        return shortNumber(min) + ".." + shortNumber(max);
    return std::string(minOpen ? "above " : "from ") + shortNumber(min) + (maxOpen ? " below " : " up to ") +
           shortNumber(max);
}

// Leaves out untouched when the value is rejected, so a default set by the caller survives.
bool readNumber(const nlohmann::ordered_json& j, double& out, LoadContext& ctx, const Range& range)
{
    if (!j.is_number())
        return ctx.error("expected a number, got " + describeJson(j));
    double v = j.get<double>();
    // "in" is added only before the dotted form: "a number in 0..1", but "a number above 0 up to
    // 1".
    if (!std::isfinite(v) || !range.contains(v))
        return ctx.error("expected a number " + std::string(range.minOpen || range.maxOpen ? "" : "in ") + range.text() +
                         ", got " + describeJson(j));
    out = v;
    return true;
}

// Reads a list of minCount to maxCount numbers, both included, into out, which must have room for
// maxCount. Slots beyond the list's length keep what the caller put there. Values are written as
// they pass, so after a failure the earlier slots may already have changed.
bool readFloats(const nlohmann::ordered_json& j, float* out, std::size_t minCount, std::size_t maxCount, LoadContext& ctx,
                const char* what, const Range& range)
{
    if (!j.is_array() || j.size() < minCount || j.size() > maxCount)
        return ctx.error(std::string("expected ") + what + ", got " + describeJson(j));
    for (std::size_t i = 0; i < j.size(); ++i) {
        if (!j[i].is_number())
            return ctx.error(std::string("expected ") + what + " of numbers, got " + describeJson(j[i]) + " in it");
        double v = j[i].get<double>();
        // Checked as a double, before narrowing could round a value just outside the range onto
        // its limit.
        if (!std::isfinite(v) || !range.contains(v))
            return ctx.error(std::string("expected ") + what + " of numbers " +
                             (range.minOpen || range.maxOpen ? "" : "in ") + range.text() + ", got " +
                             describeJson(j[i]) + " in it");
        out[i] = static_cast<float>(v);
    }
    return true;
}

bool FieldTraits<LayerMask>::read(const nlohmann::ordered_json& j, LayerMask& out, LoadContext& ctx)
{
    // Only whole-number JSON values count as a mask; 3.0 is stored as a float and ends at the last
    // error below.
    if (j.is_number_integer() || j.is_number_unsigned()) {
        long long v = j.get<long long>();
        if (v < 0 || v > 0xffffffffLL || (j.is_number_unsigned() && j.get<unsigned long long>() > 0xffffffffULL))
            return ctx.error("a layer mask must lie in 0..4294967295, got " + describeJson(j));
        out = LayerMask(static_cast<std::uint32_t>(v));
        return true;
    }
    if (j.is_array()) {
        // The list [0, 3] gives 1 | 8 = 9. An empty list gives an empty mask, and a repeated layer
        // sets the same bit again.
        std::uint32_t bits = 0;
        for (const auto& layer : j) {
            // Compared wide: 2^32 must not pass as layer 0.
            if (!layer.is_number_integer() || layer.get<long long>() < 0 || layer.get<long long>() > 31 ||
                (layer.is_number_unsigned() && layer.get<unsigned long long>() > 31))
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
        // Zeroed anew for each key, so the tangents are optional: [1, 5] becomes time 1, value 5
        // and both tangents 0.
        float f[4] = {0, 0, 0, 0};
        if (!readFloats(k, f, 2, 4, ctx, "a key [time, value, inTangent, outTangent]"))
            return false;
        keys.push_back({f[0], f[1], f[2], f[3]});
    }
    // Assigned only once every key has been read, so a bad key leaves the previous curve in place.
    out = Curve(std::move(keys));
    return true;
}

// Checks each entry as far as it can without its target, then leaves the rest to a callback given
// to ctx.refer. A problem in one entry does not keep the following ones from being checked.
bool readActionList(const nlohmann::ordered_json& j, ActionList& out, LoadContext& ctx)
{
    if (!j.is_array())
        return ctx.error("expected an action list [{\"target\", \"component\", \"op\"}, ...], got " + describeJson(j));
    // Old entries go only after the list check, so a value of the wrong kind leaves them alone,
    // while a bad entry does not bring them back.
    out.clear();
    bool ok = true;
    for (std::size_t i = 0; i < j.size(); ++i) {
        const auto& e = j[i];
        std::string where = "entry " + std::to_string(i) + ": ";
        if (!e.is_object()) {
            ok = ctx.error(where + "expected an object, got " + describeJson(e));
            continue;
        }
        // An unknown key does not end the entry: a misspelled "component" is reported here and
        // again as missing below.
        for (const auto& [key, value] : e.items())
            if (key != "target" && key != "component" && key != "op" && key != "once")
                ok = ctx.error(where + "unknown key \"" + key + "\"");
        // The target is only checked for presence; its form is left to ctx.refer.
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
        // Type and operation are looked up before the target is known, so a wrong name is reported
        // even if the target cannot be found.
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
        // The call stands left of && so that it is made even when ok is already false. The
        // callback takes where by copy, as it belongs to this loop pass, but out by reference, so
        // the list must stay alive and in place until the callback has run.
        ok = ctx.refer(e["target"], [&out, type, op, once, where](GameObject* target, LoadContext& c) {
            if (!target)
                return c.error(where + "the target is null");
            // Whether the target really carries this component can only be asked here, once the
            // object itself is at hand.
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
            // Entries are appended as the callbacks run, so a target that fails leaves no
            // half-filled entry behind.
            out.add(std::move(entry));
            return true;
        }) && ok;
    }
    return ok;
}

} // namespace gloam
