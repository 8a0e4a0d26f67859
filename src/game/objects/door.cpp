/*
 * Waits for the player's contact with the key, then starts the door's clip and tells the player
 * through onFinishPoint. The rest is driven by calls back into onPlayerAnimation, the two sound
 * methods and onFinishAnimation, which runs GameClear. isOn marks the door as used until init
 * clears it.
 */
#include "game/objects/door.h"

#include "game/player/player.h"
#include "platform/anim/animation.h"
#include "platform/audio/audio_clip.h"
#include "platform/audio/audio_source.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/data/schema.h"
#include "platform/physics/collider2d.h"

namespace gloam {

void CDoor::awake()
{
    sounder = gameObject().getComponent<AudioSource>();
    _animation = gameObject().getComponent<Animation>();
    GameObject* player = engine().find("Player");
    p = player ? player->getComponent<CPlayer>() : nullptr;
    if (!p)
        log::warning("CDoor on " + gameObject().path() + ": no player \"Player\"; the door stays shut");
}

// The key is tested only on entry, so one picked up inside the area counts at the next enter
// report.
void CDoor::onTriggerEnter2D(Collider2D& other)
{
    // Without the key the door ignores the player; it opens once.
    if (isOn || !p || !other.gameObject().compareTag("Player") || !p->hasKey)
        return;
    // Set first, so further contacts are ignored while the clip runs.
    isOn = true;
    if (_animation)
        _animation->playDefault();
    p->onFinishPoint();
}

void CDoor::onFinishAnimation() { GameClear.run(); }

void CDoor::onPlayerAnimation()
{
    if (p)
        p->onInDoorPlayerAnimation();
}

// An index past the end of clips or an empty slot stays silent.
void CDoor::playClip(std::size_t index)
{
    if (sounder && index < clips.size() && clips[index])
        sounder->playOneShot(clips[index]);
}

void registerCDoor(ComponentRegistry& registry)
{
    registry.add(Schema<CDoor>("CDoor")
                     .field("clips", &CDoor::clips)
                     .field("GameClear", &CDoor::GameClear)
                     .op<&CDoor::onFinishAnimation>("onFinishAnimation")
                     .op<&CDoor::onPlayerAnimation>("onPlayerAnimation")
                     .op<&CDoor::Ani_playOpenSound>("Ani_playOpenSound")
                     .op<&CDoor::Ani_playCloseSound>("Ani_playCloseSound")
                     .op<&CDoor::playSound>("playSound")
                     .op<&CDoor::init>("init"));
}

} // namespace gloam
