#pragma once
// JSON forms of scene fields. Numbers, bools, strings; [x, y] and [x, y, z] vectors; [r, g, b, a]
// colours; layer masks as an integer or a list of layer numbers; curves as [[time, value], ...]
// (optionally [time, value, inTangent, outTangent]); object references as paths (see
// LoadContext::refer); component references as the path of the object that carries it; action
// lists as [{"target": path, "component": type, "op": name, "once": bool}, ...].
//
// Every number read from data lies in a range: -100000..100000 unless the field declares its
// own (see Range), and within what its member type holds. Nothing huge, infinite or out of its
// meaning gets past the loader to the physics or the drawing.
#include "platform/core/action_list.h"
#include "platform/core/curve.h"
#include "platform/core/layer_mask.h"
#include "platform/core/math.h"
#include "platform/data/load_context.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <concepts>
#include <limits>
#include <string>
#include <type_traits>
#include <vector>

namespace gloam {

/// Data numbers (world units, seconds, speeds, counts) lie within this unless a field says more.
inline constexpr double kDataLimit = 1e5;

/// The values a number field accepts: from min to max, each end in or out.
///   .field("mass", &CBox::mass, Range::above(0))          // (0, 100000]
///   .field("iSteps", &CChain::iSteps, Range::between(1, 64))
struct Range {
    double min = -kDataLimit;
    double max = kDataLimit;
    bool minOpen = false;
    bool maxOpen = false;

    static constexpr Range between(double lo, double hi) { return {lo, hi, false, false}; }
    static constexpr Range atLeast(double lo, double hi = kDataLimit) { return {lo, hi, false, false}; }
    static constexpr Range above(double lo, double hi = kDataLimit) { return {lo, hi, true, false}; }

    constexpr bool contains(double v) const
    {
        return (minOpen ? v > min : v >= min) && (maxOpen ? v < max : v <= max);
    }
    /// "-100000..100000", "above 0 up to 100000".
    std::string text() const;
};

/// A declared range, narrowed to what the member type can hold (no wrap-around or overflow).
template <class M>
constexpr Range fitRange(Range r)
{
    if constexpr (std::is_integral_v<M>) {
        // Past 2^53 a double no longer holds every whole number, and 2^63 itself does not convert.
        constexpr double exact = 9007199254740992.0;
        r.min = std::max({r.min, static_cast<double>(std::numeric_limits<M>::lowest()), -exact});
        r.max = std::min({r.max, static_cast<double>(std::numeric_limits<M>::max()), exact});
    } else if constexpr (std::is_same_v<M, float>) {
        r.min = std::max(r.min, static_cast<double>(-std::numeric_limits<float>::max()));
        r.max = std::min(r.max, static_cast<double>(std::numeric_limits<float>::max()));
    }
    return r;
}

/// The default range of a member type: kDataLimit, narrowed to what the type can hold.
template <class M>
constexpr Range defaultRange()
{
    return fitRange<M>(Range());
}

/// A short form of a JSON value for messages: "abc" -> "\"abc\"", objects -> "an object".
std::string describeJson(const nlohmann::ordered_json& j);
/// A finite number within range (the default one unless given).
bool readNumber(const nlohmann::ordered_json& j, double& out, LoadContext& ctx, const Range& range = Range());
/// A list of minCount..maxCount numbers, each within range.
bool readFloats(const nlohmann::ordered_json& j, float* out, std::size_t minCount, std::size_t maxCount, LoadContext& ctx,
                const char* what, const Range& range = Range());
bool readActionList(const nlohmann::ordered_json& j, ActionList& out, LoadContext& ctx);

/// Reads one field value of member type M; reports problems through the context and returns false.
template <class M, class Enable = void>
struct FieldTraits {
    static_assert(sizeof(M) == 0, "no FieldTraits for this member type");
};

template <>
struct FieldTraits<bool> {
    static bool read(const nlohmann::ordered_json& j, bool& out, LoadContext& ctx)
    {
        if (!j.is_boolean())
            return ctx.error("expected true or false, got " + describeJson(j));
        out = j.get<bool>();
        return true;
    }
};

template <class M>
struct FieldTraits<M, std::enable_if_t<std::is_arithmetic_v<M> && !std::is_same_v<M, bool>>> {
    static bool read(const nlohmann::ordered_json& j, M& out, LoadContext& ctx)
    {
        return read(j, out, ctx, defaultRange<M>());
    }
    static bool read(const nlohmann::ordered_json& j, M& out, LoadContext& ctx, const Range& range)
    {
        double v;
        if (!readNumber(j, v, ctx, fitRange<M>(range)))
            return false;
        if constexpr (std::is_integral_v<M>) {
            if (v != std::trunc(v))
                return ctx.error("expected a whole number, got " + describeJson(j));
        }
        out = static_cast<M>(v);
        return true;
    }
};

template <>
struct FieldTraits<std::string> {
    static bool read(const nlohmann::ordered_json& j, std::string& out, LoadContext& ctx)
    {
        if (!j.is_string())
            return ctx.error("expected a string, got " + describeJson(j));
        out = j.get<std::string>();
        return true;
    }
};

template <>
struct FieldTraits<Vec2> {
    static bool read(const nlohmann::ordered_json& j, Vec2& out, LoadContext& ctx, const Range& range = Range())
    {
        float f[2];
        if (!readFloats(j, f, 2, 2, ctx, "[x, y]", fitRange<float>(range)))
            return false;
        out = {f[0], f[1]};
        return true;
    }
};

template <>
struct FieldTraits<Vec3> {
    static bool read(const nlohmann::ordered_json& j, Vec3& out, LoadContext& ctx, const Range& range = Range())
    {
        float f[3] = {0, 0, 0};
        if (!readFloats(j, f, 2, 3, ctx, "[x, y, z]", fitRange<float>(range)))
            return false;
        out = {f[0], f[1], f[2]};
        return true;
    }
};

template <>
struct FieldTraits<Color> {
    static bool read(const nlohmann::ordered_json& j, Color& out, LoadContext& ctx, const Range& range = Range())
    {
        float f[4] = {1, 1, 1, 1};
        if (!readFloats(j, f, 3, 4, ctx, "[r, g, b, a]", fitRange<float>(range)))
            return false;
        out = {f[0], f[1], f[2], f[3]};
        return true;
    }
};

template <>
struct FieldTraits<LayerMask> {
    static bool read(const nlohmann::ordered_json& j, LayerMask& out, LoadContext& ctx);
};

template <>
struct FieldTraits<Curve> {
    static bool read(const nlohmann::ordered_json& j, Curve& out, LoadContext& ctx);
};

template <>
struct FieldTraits<ActionList> {
    static bool read(const nlohmann::ordered_json& j, ActionList& out, LoadContext& ctx)
    {
        return readActionList(j, out, ctx);
    }
};

template <>
struct FieldTraits<GameObject*> {
    static bool read(const nlohmann::ordered_json& j, GameObject*& out, LoadContext& ctx)
    {
        return ctx.refer(j, [&out](GameObject* o, LoadContext&) {
            out = o;
            return true;
        });
    }
};

/// A reference to a component: the path of the object that carries it.
template <class T>
struct FieldTraits<T*, std::enable_if_t<std::is_base_of_v<Component, T>>> {
    static bool read(const nlohmann::ordered_json& j, T*& out, LoadContext& ctx)
    {
        return ctx.refer(j, [&out](GameObject* o, LoadContext& c) {
            if (!o) {
                out = nullptr;
                return true;
            }
            out = o->getComponent<T>();
            if (!out)
                return c.error("the object \"" + o->path() + "\" has no component of the referenced type");
            return true;
        });
    }
};

/// Whether a member type's values can be given a declared Range.
template <class M>
concept RangedField = requires(const nlohmann::ordered_json& j, M& m, LoadContext& c, const Range& r) {
    { FieldTraits<M>::read(j, m, c, r) } -> std::same_as<bool>;
};

template <class M>
struct FieldTraits<std::vector<M>> {
    static bool read(const nlohmann::ordered_json& j, std::vector<M>& out, LoadContext& ctx)
    {
        return readAll(j, out, ctx, [&ctx](const nlohmann::ordered_json& e, M& m) { return FieldTraits<M>::read(e, m, ctx); });
    }
    /// Every element within range.
    static bool read(const nlohmann::ordered_json& j, std::vector<M>& out, LoadContext& ctx, const Range& range)
        requires RangedField<M>
    {
        return readAll(j, out, ctx,
                       [&ctx, &range](const nlohmann::ordered_json& e, M& m) { return FieldTraits<M>::read(e, m, ctx, range); });
    }

private:
    template <class ReadOne>
    static bool readAll(const nlohmann::ordered_json& j, std::vector<M>& out, LoadContext& ctx, ReadOne readOne)
    {
        if (!j.is_array())
            return ctx.error("expected a list, got " + describeJson(j));
        // Sized first: references into the elements are filled in after the file is read.
        out.clear();
        out.resize(j.size());
        bool ok = true;
        for (std::size_t i = 0; i < j.size(); ++i)
            ok = readOne(j[i], out[i]) && ok;
        return ok;
    }
};

} // namespace gloam
