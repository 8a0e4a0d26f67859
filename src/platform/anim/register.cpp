/*
 * Describes the Animation and Animator components to the registry: their JSON fields and, for
 * Animation, two operations. The custom readers load whole lists first and then check what a
 * single entry cannot know, such as duplicates. The default clip's name is checked in a deferred
 * step that needs the finished clip list.
 */
#include "platform/anim/animation.h"
#include "platform/data/schema.h"
#include "platform/register.h"

#include <set>

namespace gloam {
namespace {

bool readClips(Animation& a, const Json& j, LoadContext& ctx)
{
    if (!FieldTraits<std::vector<AnimationClip>>::read(j, a.clips, ctx))
        return false;
    std::set<std::string> seen;
    // insert() reports false in second when the name is already there, so the first repeat ends
    // the read.
    for (const AnimationClip& c : a.clips)
        if (!c.name.empty() && !seen.insert(c.name).second)
            return ctx.error("two clips are named \"" + c.name + "\"");
    return true;
}

bool readDefaultClip(Animation& a, const Json& j, LoadContext& ctx)
{
    if (!FieldTraits<std::string>::read(j, a.defaultClip, ctx))
        return false;
    // The clip list may come later in the file.
    ctx.later([&a](LoadContext& c) {
        // An empty name is accepted and means no lookup. The callback refers to the component
        // itself, which must therefore still exist when deferred work runs.
        if (!a.defaultClip.empty() && !a.clip(a.defaultClip))
            c.error("no clip named \"" + a.defaultClip + "\" among the clips");
    });
    return true;
}

bool readStates(Animator& a, const Json& j, LoadContext& ctx)
{
    if (!FieldTraits<std::vector<AnimatorState>>::read(j, a.states, ctx))
        return false;
    std::set<int> seen;
    // Animator::findState() returns the first match, so a second state with the same value could
    // never be played.
    for (const AnimatorState& s : a.states)
        if (!seen.insert(s.state).second)
            return ctx.error("two states have the value " + std::to_string(s.state));
    return true;
}

} // namespace

bool FieldTraits<AnimatorState>::read(const Json& j, AnimatorState& out, LoadContext& ctx)
{
    if (!j.is_object() || !j.contains("state") || !j.contains("clip"))
        return ctx.error("expected a state {\"state\": value, \"clip\": {...}}, got " + describeJson(j));
    bool ok = true;
    for (const auto& [key, value] : j.items())
        if (key != "state" && key != "clip")
            ok = ctx.error("unknown key \"" + key + "\" in a state");
    // The state value is read before the clip, and a failure there skips the clip. An unknown key
    // still lets both be read, and ok fails the result at the end.
    return FieldTraits<int>::read(j["state"], out.state, ctx) && FieldTraits<AnimationClip>::read(j["clip"], out.clip, ctx) && ok;
}

void registerAnimationComponents(ComponentRegistry& registry)
{
    // Fields with a reader function get the checks above; those given as member pointers are read
    // by their type alone.
    registry.add(Schema<Animation>("Animation")
                     .field("clips", std::function<bool(Animation&, const Json&, LoadContext&)>(readClips))
                     .field("defaultClip", std::function<bool(Animation&, const Json&, LoadContext&)>(readDefaultClip))
                     .field("playAutomatically", &Animation::playAutomatically)
                     .op<&Animation::playDefault>("play")
                     .op<&Animation::stop>("stop"));
    registry.add(Schema<Animator>("Animator")
                     .field("states", std::function<bool(Animator&, const Json&, LoadContext&)>(readStates))
                     .field("parameter", &Animator::parameter));
}

} // namespace gloam
