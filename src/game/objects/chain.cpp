#include "game/objects/chain.h"

#include "platform/core/game_object.h"
#include "platform/data/schema.h"

#include <cmath>

namespace gloam {

float spanAngle(Vec3 from, Vec3 to)
{
    Vec3 d = to - from;
    return std::atan2(d.y, d.x) * kRad2Deg;
}

void spanChain(Transform& chain, Vec3 from, Vec3 to, float angle)
{
    Vec3 euler = chain.localEulerAngles();
    chain.setLocalEulerAngles({euler.x, euler.y, angle});
    chain.setPosition(from + (to - from) * 0.5f);
}

void CChain::update()
{
    if (!baseObj || !TargetObj)
        return;
    Vec3 from = baseObj->transform().position();
    Vec3 to = TargetObj->transform().position();
    // The chain art runs along its card's y, and the angle is taken in the base's frame.
    float angle = spanAngle(from, to) - 270.0f - baseObj->transform().localEulerAngles().z;
    spanChain(transform(), from, to, angle);
}

void registerCChain(ComponentRegistry& registry)
{
    registry.add(Schema<CChain>("CChain").field("baseObj", &CChain::baseObj).field("TargetObj", &CChain::TargetObj));
}

} // namespace gloam
