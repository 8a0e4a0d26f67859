/*
 * Turns JSON into animation clips, ties them to scene objects and applies them at a given time.
 * Reading checks the data and queues a deferred bind, which resolves each curve's path and
 * property to a target and each event's operation name to component calls. After that, sample()
 * writes curve values into the targets and fire() runs an event's calls. Both rely on the pointers
 * that bind() stored, so a curve or event that failed to resolve does nothing.
 */
#include "platform/anim/animatable.h"
#include "platform/anim/animation.h"
#include "platform/core/game_object.h"
#include "platform/data/schema.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace gloam {
namespace {

using Channel = AnimationCurve::Channel;

// %g drops trailing zeros, so 1.5 prints as "1.5 s" and 2 as "2 s". Six significant digits at most
// fit easily in the buffer.
std::string seconds(float t)
{
    char text[32];
    std::snprintf(text, sizeof text, "%g s", static_cast<double>(t));
    return text;
}

std::string clipPrefix(const AnimationClip& clip) { return "clip \"" + clip.name + "\": "; }

std::string curvePrefix(const AnimationClip& clip, std::size_t index)
{
    return clipPrefix(clip) + "curve " + std::to_string(index) + " (\"" + clip.curves[index].property + "\"): ";
}

/// "localPosition.x" -> LocalPosition, 0; false for a name nothing can take.
bool parseProperty(const std::string& property, Channel& channel, std::uint8_t& axis)
{
    // "active" and "material." are tested before the dot rule below, because the first has no dot
    // and a material name may be longer than one character.
    if (property == "active") {
        channel = Channel::Active;
        axis = 0;
        return true;
    }
    if (property.starts_with("material.")) {
        channel = Channel::Material;
        axis = 0;
        // The prefix "material." is 9 characters, so this demands a name after it. sample() cuts
        // the same 9 characters off to get that name.
        return property.size() > 9;
    }
    std::size_t dot = property.find('.');
    // Exactly one character must follow the first dot. "localPosition.y" has its dot at 13 and
    // size 15, so it passes with tail 'y' and axis 1; "color.rg" is refused.
    if (dot == std::string::npos || dot + 2 != property.size())
        return false;
    std::string_view head(property.data(), dot);
    char tail = property[dot + 1];
    if (head == "color") {
        const char* channels = "rgba";
        // The explicit length of 4 keeps the string's terminator out of the search. The offset
        // found is the axis, so "color.a" gives 3.
        const char* at = std::char_traits<char>::find(channels, 4, tail);
        if (!at)
            return false;
        channel = Channel::Color;
        axis = static_cast<std::uint8_t>(at - channels);
        return true;
    }
    if (tail < 'x' || tail > 'z')
        return false;
    axis = static_cast<std::uint8_t>(tail - 'x');
    if (head == "localPosition")
        channel = Channel::LocalPosition;
    else if (head == "localEulerAngles")
        channel = Channel::LocalEulerAngles;
    else if (head == "localScale")
        channel = Channel::LocalScale;
    else
        return false;
    return true;
}

// Walks the path one child name at a time and returns null as soon as a name has no match. An
// empty path yields the owner itself, and empty segments are skipped, so "arm//hand" equals
// "arm/hand".
GameObject* childAt(GameObject& owner, const std::string& path)
{
    GameObject* at = &owner;
    std::size_t pos = 0;
    while (at && pos < path.size()) {
        // Without a further slash find() returns npos, and min() turns that into the end of the
        // path. For "arm/hand" the segments are 0 to 3 and 4 to 8; pos then becomes 9 and the loop
        // ends.
        std::size_t end = std::min(path.find('/', pos), path.size());
        std::string_view segment(path.data() + pos, end - pos);
        pos = end + 1;
        if (segment.empty())
            continue;
        GameObject* next = nullptr;
        // Among siblings with the same name the first one not destroyed wins.
        for (GameObject* child : at->children())
            if (!child->destroyed() && child->name() == segment) {
                next = child;
                break;
            }
        at = next;
    }
    return at;
}

// Returns the first live component, in component order, that also implements Interface, or null.
// The dynamic_cast tests the object's real type, so the interface need not be named in the
// component's registration.
template <class Interface>
Interface* findInterface(GameObject& object)
{
    for (const auto& c : object.components())
        if (!c->destroyed())
            if (auto* found = dynamic_cast<Interface*>(c.get()))
                return found;
    return nullptr;
}

// Returns a reference into the caller's vector so that one axis can be overwritten in place. Any
// axis other than 0 or 1 means z.
float& axisOf(Vec3& v, std::uint8_t axis) { return axis == 0 ? v.x : axis == 1 ? v.y : v.z; }

float& channelOf(Color& c, std::uint8_t axis) { return axis == 0 ? c.r : axis == 1 ? c.g : axis == 2 ? c.b : c.a; }

} // namespace

float AnimationCurve::evaluate(float t) const
{
    // Without this test an empty curve would reach keys.front() below, since begin() equals end().
    if (keys.empty())
        return 0;
    // The first key later than t.
    auto next = std::upper_bound(keys.begin(), keys.end(), t, [](float time, const AnimationKey& k) { return time < k.time; });
    // Before the first key the curve holds that key's value.
    if (next == keys.begin())
        return keys.front().value;
    auto prev = next - 1;
    // Past the last key the value holds. An Active curve also holds between keys, stepping at each
    // key instead of blending.
    if (next == keys.end() || channel == Channel::Active)
        return prev->value;
    float span = next->time - prev->time;
    // Linear blend: keys (1, 0) and (3, 10) at t = 1.5 give f = 0.25 and the value 2.5. When two
    // keys share a time, upper_bound has passed both at that moment, so the later one in the list
    // counts and the curve jumps there.
    float f = span > 0 ? (t - prev->time) / span : 1.0f;
    return prev->value + (next->value - prev->value) * f;
}

// Errors are appended and the loop goes on, so one call reports every curve and event that cannot
// be resolved. It may be called again: each curve's targets and each event's calls are reset
// first.
void AnimationClip::bind(GameObject& owner, std::vector<std::string>& errors)
{
    boundTo_ = &owner;
    for (std::size_t i = 0; i < curves.size(); ++i) {
        AnimationCurve& curve = curves[i];
        // Cleared before anything can fail, so a curve that no longer resolves keeps no pointer
        // from an earlier bind.
        curve.target = nullptr;
        curve.colorTarget = nullptr;
        curve.materialTarget = nullptr;
        curve.channel = Channel::None;
        Channel channel = Channel::None;
        std::uint8_t axis = 0;
        if (!parseProperty(curve.property, channel, axis)) {
            errors.push_back(curvePrefix(*this, i) +
                             "unknown property; expected localPosition.x/y/z, localEulerAngles.x/y/z, "
                             "localScale.x/y/z, color.r/g/b/a, active or material.NAME");
            continue;
        }
        GameObject* target = childAt(owner, curve.path);
        if (!target) {
            errors.push_back(curvePrefix(*this, i) + "no object \"" + curve.path + "\" below \"" + owner.path() + "\"");
            continue;
        }
        if (channel == Channel::Color) {
            curve.colorTarget = findInterface<ColorTarget>(*target);
            if (!curve.colorTarget) {
                errors.push_back(curvePrefix(*this, i) + "\"" + target->path() + "\" has no component with a colour");
                continue;
            }
        } else if (channel == Channel::Material) {
            curve.materialTarget = findInterface<MaterialTarget>(*target);
            if (!curve.materialTarget) {
                errors.push_back(curvePrefix(*this, i) + "\"" + target->path() + "\" has no component with a material");
                continue;
            }
        }
        // Set only after every lookup has succeeded. sample() takes a non-null target as proof
        // that the pointer belonging to the channel is set too.
        curve.channel = channel;
        curve.axis = axis;
        curve.target = target;
    }

    const ComponentRegistry& registry = ComponentRegistry::global();
    for (AnimationEvent& event : events) {
        event.calls.clear();
        // Only the owner's own components are searched, not those of its children. Each one that
        // offers the operation gets a call, in component order, so one event may invoke several.
        for (const auto& c : owner.components()) {
            if (c->destroyed())
                continue;
            const Component& component = *c;
            // Components added in code carry no type name; their registered type still counts.
            const ComponentType* type =
                component.typeName().empty() ? registry.find(typeid(component)) : registry.find(component.typeName());
            if (!type)
                continue;
            if (const OperationDesc* op = type->findOperation(event.operation))
                event.calls.push_back({c.get(), op->invoke});
        }
        if (event.calls.empty())
            errors.push_back(clipPrefix(*this) + "event \"" + event.operation + "\" at " + seconds(event.time) +
                             ": no component of \"" + owner.path() + "\" offers that operation");
    }
}

// Curves are applied in list order, and when two drive the same channel and axis of one object,
// the later one wins.
void AnimationClip::sample(float t) const
{
    for (const AnimationCurve& curve : curves) {
        if (!curve.target)
            continue;
        float v = curve.evaluate(t);
        Transform& transform = curve.target->transform();
        switch (curve.channel) {
        case Channel::LocalPosition: {
            // Each curve drives a single axis, so the current vector is read, changed in one place
            // and written back. Separate x, y and z curves thus combine, and an axis without a
            // curve keeps its value.
            Vec3 p = transform.localPosition();
            axisOf(p, curve.axis) = v;
            transform.setLocalPosition(p);
            break;
        }
        case Channel::LocalEulerAngles: {
            Vec3 e = transform.localEulerAngles();
            axisOf(e, curve.axis) = v;
            transform.setLocalEulerAngles(e);
            break;
        }
        case Channel::LocalScale: {
            Vec3 s = transform.localScale();
            axisOf(s, curve.axis) = v;
            transform.setLocalScale(s);
            break;
        }
        case Channel::Color: {
            Color c = curve.colorTarget->animColor();
            channelOf(c, curve.axis) = v;
            curve.colorTarget->setAnimColor(c);
            break;
        }
        case Channel::Active:
            // The numeric curve value becomes a switch at one half: 1 turns the object on, 0 and
            // exactly 0.5 turn it off.
            curve.target->setActive(v > 0.5f);
            break;
        case Channel::Material:
            curve.materialTarget->setMaterialFloat(std::string_view(curve.property).substr(9), v);
            break;
        case Channel::None:
            break;
        }
    }
}

// The check is repeated for each call because an earlier call may have destroyed a later
// component. hasComponent() comes before the dereference, and an unbound clip fires nothing.
void AnimationClip::fire(const AnimationEvent& event) const
{
    for (const AnimationEvent::Call& call : event.calls) {
        // A component destroyed since the load may already be gone: check before touching it.
        if (!boundTo_ || !boundTo_->hasComponent(call.component) || call.component->destroyed())
            continue;
        call.invoke(*call.component);
    }
}

namespace {

// Writes out only for a known word, so after an error the clip keeps its previous wrap mode.
bool readWrap(const Json& j, WrapMode& out, LoadContext& ctx, const std::string& where)
{
    if (j.is_string()) {
        const std::string& s = j.get_ref<const std::string&>();
        if (s == "once")
            out = WrapMode::Once;
        else if (s == "loop")
            out = WrapMode::Loop;
        else if (s == "clamp")
            out = WrapMode::Clamp;
        else
            return ctx.error(where + "unknown wrap \"" + s + "\"; expected \"once\", \"loop\" or \"clamp\"");
        return true;
    }
    return ctx.error(where + "\"wrap\" must be \"once\", \"loop\" or \"clamp\", got " + describeJson(j));
}

// Unknown keys and a bad path are noted in ok and reading continues, while a missing property or a
// bad key list ends it at once. Without "path" the curve's path stays empty, which childAt()
// resolves to the owner.
bool readCurve(const Json& j, AnimationCurve& out, LoadContext& ctx, const std::string& where)
{
    if (!j.is_object())
        return ctx.error(where + "expected {\"path\", \"property\", \"keys\"}, got " + describeJson(j));
    bool ok = true;
    for (const auto& [key, value] : j.items())
        if (key != "path" && key != "property" && key != "keys")
            ok = ctx.error(where + "unknown key \"" + key + "\"");
    if (j.contains("path")) {
        if (!j["path"].is_string())
            ok = ctx.error(where + "\"path\" must be a string, got " + describeJson(j["path"]));
        else
            out.path = j["path"].get<std::string>();
    }
    if (!j.contains("property") || !j["property"].is_string())
        return ctx.error(where + "needs a \"property\" string");
    out.property = j["property"].get<std::string>();
    if (!j.contains("keys") || !j["keys"].is_array() || j["keys"].empty())
        return ctx.error(where + "needs \"keys\": [[time, value], ...] with at least one key");
    for (const Json& k : j["keys"]) {
        float f[2];
        if (!readFloats(k, f, 2, 2, ctx, "a key [time, value]"))
            return false;
        if (f[0] < 0)
            return ctx.error(where + "a key at " + seconds(f[0]) + " lies before the start");
        // evaluate() searches by halving and needs times that never decrease. Equal times are
        // allowed and make a jump. The empty() test guards back() on the first key.
        if (!out.keys.empty() && f[0] < out.keys.back().time)
            return ctx.error(where + "keys must be in time order (" + seconds(f[0]) + " after " +
                             seconds(out.keys.back().time) + ")");
        out.keys.push_back({f[0], f[1]});
    }
    return ok;
}

bool readEvent(const Json& j, AnimationEvent& out, LoadContext& ctx, const std::string& where)
{
    // The size and type tests run before get_ref, which needs a string at index 1.
    if (!j.is_array() || j.size() != 2 || !j[0].is_number() || !j[1].is_string() || j[1].get_ref<const std::string&>().empty())
        return ctx.error(where + "expected an event [time, operationName], got " + describeJson(j));
    double t;
    if (!readNumber(j[0], t, ctx))
        return false;
    if (t < 0)
        return ctx.error(where + "an event at " + seconds(static_cast<float>(t)) + " lies before the start");
    out.time = static_cast<float>(t);
    out.operation = j[1].get<std::string>();
    return true;
}

} // namespace

bool FieldTraits<AnimationClip>::read(const Json& j, AnimationClip& out, LoadContext& ctx)
{
    if (!j.is_object())
        return ctx.error("expected a clip {\"name\", \"length\", \"wrap\", \"curves\", \"events\"}, got " + describeJson(j));
    if (!j.contains("name") || !j["name"].is_string() || j["name"].get_ref<const std::string&>().empty())
        return ctx.error("every clip needs a \"name\"");
    // Starts from a fresh clip so that nothing from an earlier read survives. The name is read
    // first because every later message is prefixed with it.
    out = AnimationClip();
    out.name = j["name"].get<std::string>();
    const std::string where = clipPrefix(out);
    bool ok = true;
    for (const auto& [key, value] : j.items())
        if (key != "name" && key != "length" && key != "wrap" && key != "curves" && key != "events")
            ok = ctx.error(where + "unknown key \"" + key + "\"");
    if (j.contains("wrap"))
        ok = readWrap(j["wrap"], out.wrap, ctx, where) && ok;

    if (j.contains("curves")) {
        if (!j["curves"].is_array()) {
            ok = ctx.error(where + "\"curves\" must be a list, got " + describeJson(j["curves"]));
        } else {
            out.curves.resize(j["curves"].size());
            for (std::size_t i = 0; i < out.curves.size(); ++i)
                ok = readCurve(j["curves"][i], out.curves[i], ctx, where + "curve " + std::to_string(i) + ": ") && ok;
        }
    }
    if (j.contains("events")) {
        if (!j["events"].is_array()) {
            ok = ctx.error(where + "\"events\" must be a list, got " + describeJson(j["events"]));
        } else {
            out.events.resize(j["events"].size());
            for (std::size_t i = 0; i < out.events.size(); ++i)
                ok = readEvent(j["events"][i], out.events[i], ctx, where + "event " + std::to_string(i) + ": ") && ok;
            // Playback stops at the first event not yet reached, so events must be in time order.
            // The stable sort keeps file order for equal times, and sorting after the loop lets
            // error messages use the file's own indices.
            std::stable_sort(out.events.begin(), out.events.end(),
                             [](const AnimationEvent& a, const AnimationEvent& b) { return a.time < b.time; });
        }
    }

    // Key times are in order, so the last key of a curve is its latest. With a last key at 1.5 and
    // an event at 2, latest is 2, which becomes the length if none is given.
    float latest = 0;
    for (const AnimationCurve& c : out.curves)
        if (!c.keys.empty())
            latest = std::max(latest, c.keys.back().time);
    for (const AnimationEvent& e : out.events)
        latest = std::max(latest, e.time);
    if (j.contains("length")) {
        const Json& length = j["length"];
        if (!length.is_number() || !std::isfinite(length.get<double>()) || !Range::atLeast(0).contains(length.get<double>()))
            return ctx.error(where + "\"length\" must be a number of seconds from 0 up to 100000, got " + describeJson(length));
        out.length = static_cast<float>(length.get<double>());
        // Both sides are floats, so a key at 0.1 matches a length of 0.1. Against the double it
        // would seem late, as 0.1f is slightly larger than 0.1.
        if (latest > out.length)
            ok = ctx.error(where + "a key or event at " + seconds(latest) + " lies past the length " + seconds(out.length));
    } else {
        out.length = latest;
    }
    // Looping playback subtracts the length on each wrap and takes a remainder by it, so zero
    // would never advance. Other wrap modes accept a length of 0.
    if (out.wrap == WrapMode::Loop && out.length <= 0)
        ok = ctx.error(where + "a looping clip needs a length above 0");
    if (!ok)
        return false;

    // Bound once the whole file is read, so that every component of the object exists.
    AnimationClip* clip = &out;
    // The callback keeps a raw pointer, so the clip must stay at this address until the deferred
    // work runs. Binding errors are reported then, after this read has already returned true.
    ctx.later([clip](LoadContext& c) {
        if (!c.object())
            return;
        std::vector<std::string> errors;
        clip->bind(*c.object(), errors);
        for (std::string& e : errors)
            c.error(std::move(e));
    });
    return true;
}

} // namespace gloam
