/*
 * Gathers, per object, the range of factors by which its x and y size may come to differ from its
 * present local scale. collect() reads the scale and tilt curves of a scene's clips, and add()
 * takes a range stated by code; both widen the one entry that of() finds or makes for the object.
 * factors() then multiplies the entries up the parent chain. Entries start at 1 and only widen, so
 * each keeps 0 <= lo <= 1 <= hi, and the order of collect() and add() calls does not matter.
 */
#include "platform/render/scale_reach.h"

#include "platform/anim/animation.h"
#include "platform/core/game_object.h"
#include "platform/core/scene.h"
#include "platform/core/transform.h"

#include <algorithm>
#include <cmath>

namespace gloam {

namespace {

float axisOf(Vec3 v, int axis) { return axis == 0 ? v.x : axis == 1 ? v.y : v.z; }

void widen(float& lo, float& hi, float value)
{
    lo = std::min(lo, value);
    hi = std::max(hi, value);
}

} // namespace

ScaleReach::Reach& ScaleReach::of(const GameObject& object)
{
    for (Reach& r : reach_)
        if (r.object == &object)
            return r;
    // push_back may move the entries, so a returned reference holds only until the next call of
    // of().
    reach_.push_back({&object});
    return reach_.back();
}

void ScaleReach::collect(const Scene& scene)
{
    auto read = [&](const AnimationClip& clip) {
        for (const AnimationCurve& curve : clip.curves) {
            // Curves on z are left out, and front() below needs at least one key.
            if (!curve.target || curve.keys.empty() || curve.axis > 1)
                continue;
            if (curve.channel == AnimationCurve::Channel::LocalScale) {
                // Keys are joined by straight lines and held beyond the ends, so the scale stays
                // within them; a range that crosses zero reaches it.
                float now = std::fabs(axisOf(curve.target->transform().localScale(), curve.axis));
                if (now < 1e-6f)
                    continue; // drawn at no size now: nothing to stretch from
                float lo = INFINITY, hi = 0, before = curve.keys.front().value;
                for (const AnimationKey& k : curve.keys) {
                    if ((before < 0) != (k.value < 0))
                        lo = 0;
                    widen(lo, hi, std::fabs(k.value));
                    before = k.value;
                }
                Reach& r = of(*curve.target);
                float& rlo = curve.axis == 0 ? r.lo.x : r.lo.y;
                float& rhi = curve.axis == 0 ? r.hi.x : r.hi.y;
                // Factors are relative to the present scale: keys 1 and 3 on an object now at 2
                // give 0.5 to 1.5.
                widen(rlo, rhi, lo / now);
                widen(rlo, rhi, hi / now);
            } else if (curve.channel == AnimationCurve::Channel::LocalEulerAngles) {
                // A tilt about y narrows a card across, one about x narrows it up and down.
                float lo = 1, hi = 1;
                for (std::size_t i = 0; i < curve.keys.size(); ++i) {
                    float a = curve.keys[i].value;
                    widen(lo, hi, std::fabs(std::cos(a * kDeg2Rad)));
                    // The cosine is zero at 90, 270 and so on, where this floor steps: keys 80 and
                    // 100 give -1 and 0, so lo becomes 0 though both keys have a cosine of about
                    // 0.17 in size.
                    if (i > 0 && std::floor(curve.keys[i - 1].value / 180.0f - 0.5f) != std::floor(a / 180.0f - 0.5f))
                        lo = 0; // passes edge-on between the keys
                }
                Reach& r = of(*curve.target);
                if (curve.axis == 1)
                    r.lo.x = std::min(r.lo.x, lo);
                else
                    r.lo.y = std::min(r.lo.y, lo);
            }
        }
    };
    for (const auto& object : scene.objects())
        for (const auto& component : object->components()) {
            if (const auto* animation = dynamic_cast<const Animation*>(component.get()))
                for (const AnimationClip& clip : animation->clips)
                    read(clip);
            else if (const auto* animator = dynamic_cast<const Animator*>(component.get()))
                for (const AnimatorState& state : animator->states)
                    read(state.clip);
        }
}

void ScaleReach::add(const GameObject& object, Vec2 lo, Vec2 hi)
{
    Vec3 now = object.transform().localScale();
    Reach& r = of(object);
    auto put = [](float& rlo, float& rhi, float now, float a, float b) {
        now = std::fabs(now);
        if (now < 1e-6f)
            return;
        widen(rlo, rhi, std::fabs(a) / now);
        widen(rlo, rhi, std::fabs(b) / now);
        // A range from -1 to 1 has both ends at size 1, yet passes through zero.
        if ((a < 0) != (b < 0))
            rlo = 0;
    };
    put(r.lo.x, r.hi.x, now.x, lo.x, hi.x);
    put(r.lo.y, r.hi.y, now.y, lo.y, hi.y);
}

void ScaleReach::factors(const GameObject& object, Vec2& lo, Vec2& hi) const
{
    lo = hi = {1, 1};
    if (reach_.empty())
        return;
    // A parent at 0.5 to 2 and a child at 1 to 1.5 give 0.5 to 3.
    for (const GameObject* o = &object; o; o = o->parent())
        for (const Reach& r : reach_)
            if (r.object == o) {
                lo = {lo.x * r.lo.x, lo.y * r.lo.y};
                hi = {hi.x * r.hi.x, hi.y * r.hi.y};
            }
}

} // namespace gloam
