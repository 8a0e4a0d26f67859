// What lies underfoot, and the water splashes of footsteps and landings, pooled at creation.
#include "game/player/player.h"

#include "platform/anim/animation.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/transform.h"
#include "platform/data/scene_library.h"
#include "platform/physics/physics.h"

namespace gloam {

// Fills the slots with inactive copies that createFootStepEffect switches on later. A failed copy
// ends the loop and leaves a null slot, which that method skips.
void CPlayer::buildFootStepEffects()
{
    if (!WaterFootStepEffect_prefab)
        return;
    auto* library = engine().system<SceneLibrary>();
    if (!library) {
        log::warning("CPlayer on " + gameObject().path() + ": no scene library to make the splash effects with");
        return;
    }
    Vec3 at = transform().position();
    for (GameObject*& effect : footStepEffect) {
        effect = library->instantiate(WaterFootStepEffect_prefab, scene());
        if (!effect)
            return; // the library has logged why
        effect->transform().setPosition(at);
        effect->transform().setRotation(Quat::identity());
        effect->setActive(false);
    }
}

// Casts two rays down, 0.03 to either side of the player. Both must hit within 1 unit and at least
// one closer than 0.15, or the previous ground type stays. With BRIDGE at 0.05 and WATER at 0.4,
// the nearer BRIDGE decides.
void CPlayer::checkGroundType()
{
    if (!physics_)
        return;
    Vec3 p = transform().position();
    LayerMask ground(static_cast<std::uint32_t>(isPlatformMask()));
    RaycastHit2D leftHit = physics_->raycast({p.x - 0.03f, p.y}, {0, -1}, 1, ground);
    RaycastHit2D rightHit = physics_->raycast({p.x + 0.03f, p.y}, {0, -1}, 1, ground);
    if (!leftHit || !rightHit)
        return;
    if (!(leftHit.distance < 0.15f || rightHit.distance < 0.15f))
        return;
    const std::string& leftTag = leftHit.gameObject()->tag();
    const std::string& rightTag = rightHit.gameObject()->tag();
    // On differing tags at equal distances the right one wins, as the comparison is strict.
    if (leftTag == rightTag)
        setGroundType(leftTag);
    else
        setGroundType(leftHit.distance < rightHit.distance ? leftTag : rightTag);
}

// The stored type also picks the sound: steps play 2 * type, landings 2 * type + 1. Tags not named
// here count as LAND.
void CPlayer::setGroundType(const std::string& tag)
{
    if (tag == "ELEVATOR")
        iGroundType = GroundType::METAL;
    else if (tag == "WATER")
        iGroundType = GroundType::WATER;
    else if (tag == "BRIDGE")
        iGroundType = GroundType::WOOD;
    else
        iGroundType = GroundType::LAND;
}

void CPlayer::createFootStepEffect(int groundType)
{
    // A splash is free again once its effect has played out.
    for (GameObject* effect : footStepEffect) {
        // Runs before the water check, so finished splashes are switched off on dry ground too.
        if (!effect || !effect->activeSelf())
            continue;
        auto* animation = effect->getComponent<Animation>();
        if (!animation || !animation->isPlaying())
            effect->setActive(false);
    }

    if (groundType != GroundType::WATER)
        return;
    // Starts at most one splash per call; while every slot is still playing, the step shows none.
    for (GameObject* effect : footStepEffect) {
        if (!effect || effect->activeSelf())
            continue;
        Vec3 p = transform().position();
        effect->transform().setPosition({p.x - 0.07f, p.y - 0.05f, p.z});
        effect->setActive(true);
        if (auto* animation = effect->getComponent<Animation>())
            animation->playDefault();
        return;
    }
}

} // namespace gloam
