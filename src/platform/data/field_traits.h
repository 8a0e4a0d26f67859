#pragma once
// JSON forms of scene fields. Numbers, bools, strings; [x, y] and [x, y, z] vectors; [r, g, b, a]
// colours; layer masks as an integer or a list of layer numbers; curves as [[time, value], ...]
// (optionally [time, value, inTangent, outTangent]); object references as paths (see
// LoadContext::refer); component references as the path of the object that carries it; action
// lists as [{"target": path, "component": type, "op": name, "once": bool}, ...].
#include "platform/core/action_list.h"
#include "platform/core/curve.h"
#include "platform/core/layer_mask.h"
#include "platform/core/math.h"
#include "platform/data/load_context.h"

#include <nlohmann/json.hpp>

#include <string>
#include <type_traits>
#include <vector>

namespace gloam {

/// A short form of a JSON value for messages: "abc" -> "\"abc\"", objects -> "an object".
std::string describeJson(const nlohmann::ordered_json& j);
bool readNumber(const nlohmann::ordered_json& j, double& out, LoadContext& ctx);
bool readFloats(const nlohmann::ordered_json& j, float* out, std::size_t minCount, std::size_t maxCount, LoadContext& ctx,
                const char* what);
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
        double v;
        if (!readNumber(j, v, ctx))
            return false;
        if constexpr (std::is_integral_v<M>) {
            if (v != static_cast<double>(static_cast<long long>(v)))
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
    static bool read(const nlohmann::ordered_json& j, Vec2& out, LoadContext& ctx)
    {
        float f[2];
        if (!readFloats(j, f, 2, 2, ctx, "[x, y]"))
            return false;
        out = {f[0], f[1]};
        return true;
    }
};

template <>
struct FieldTraits<Vec3> {
    static bool read(const nlohmann::ordered_json& j, Vec3& out, LoadContext& ctx)
    {
        float f[3] = {0, 0, 0};
        if (!readFloats(j, f, 2, 3, ctx, "[x, y, z]"))
            return false;
        out = {f[0], f[1], f[2]};
        return true;
    }
};

template <>
struct FieldTraits<Color> {
    static bool read(const nlohmann::ordered_json& j, Color& out, LoadContext& ctx)
    {
        float f[4] = {1, 1, 1, 1};
        if (!readFloats(j, f, 3, 4, ctx, "[r, g, b, a]"))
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

template <class M>
struct FieldTraits<std::vector<M>> {
    static bool read(const nlohmann::ordered_json& j, std::vector<M>& out, LoadContext& ctx)
    {
        if (!j.is_array())
            return ctx.error("expected a list, got " + describeJson(j));
        // Sized first: references into the elements are filled in after the file is read.
        out.clear();
        out.resize(j.size());
        bool ok = true;
        for (std::size_t i = 0; i < j.size(); ++i)
            ok = FieldTraits<M>::read(j[i], out[i], ctx) && ok;
        return ok;
    }
};

} // namespace gloam
