/*
 * Registers clip players with the animation system while they are enabled, and implements the
 * player that picks clips by name. play() finds and binds a clip and hands it to the playback; the
 * system's pass then calls sample(), which advances it. The playback refers to the clip inside the
 * clips vector, so that vector must stay unchanged while something plays.
 */
#include "platform/anim/animation.h"

#include "platform/anim/animation_system.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"

namespace gloam {

void AnimationPlayer::onEnable()
{
    system_ = engine().system<AnimationSystem>();
    if (system_)
        system_->add(*this);
}

void AnimationPlayer::onDisable()
{
    if (system_)
        system_->remove(*this);
    // Clearing the pointer makes a second call harmless, as when onDestroy() follows an ordinary
    // disable.
    system_ = nullptr;
}

// A scene unload destroys without disabling first.
void AnimationPlayer::onDestroy() { AnimationPlayer::onDisable(); }

void AnimationPlayer::bindIfNeeded(AnimationClip& clip)
{
    // Binding is skipped for a clip already bound to this object, so play() can ask every time.
    if (clip.boundTo(gameObject()))
        return;
    std::vector<std::string> errors;
    clip.bind(gameObject(), errors);
    for (const std::string& e : errors)
        log::error(std::string(typeName().empty() ? "animation" : typeName()) + " on \"" + gameObject().path() + "\": " + e);
}

void Animation::awake()
{
    for (AnimationClip& c : clips)
        bindIfNeeded(c);
}

void Animation::start()
{
    // A clip played before start (by another component's awake) wins over the default.
    if (playAutomatically && !playedOnce_ && !defaultClip.empty())
        play(defaultClip);
}

void Animation::sample(float dt) { playback_.advance(dt, *this); }

const AnimationClip* Animation::clip(std::string_view name) const
{
    for (const AnimationClip& c : clips)
        if (c.name == name)
            return &c;
    return nullptr;
}

bool Animation::play(std::string_view name)
{
    // The first clip with the name wins; a later duplicate is never reached.
    for (AnimationClip& c : clips) {
        if (c.name != name)
            continue;
        bindIfNeeded(c); // a clip added in code after awake
        // Set for any successful play, so a call made before start() keeps the default clip from
        // replacing it.
        playedOnce_ = true;
        playback_.start(c);
        return true;
    }
    // An unknown name leaves the current clip playing.
    log::error("Animation on \"" + gameObject().path() + "\": no clip named \"" + std::string(name) + "\"");
    return false;
}

void Animation::playDefault()
{
    if (defaultClip.empty()) {
        log::error("Animation on \"" + gameObject().path() + "\": no default clip to play");
        return;
    }
    play(defaultClip);
}

void Animation::stop() { playback_.stop(); }

bool Animation::isPlaying(std::string_view name) const
{
    const AnimationClip* c = playback_.clip();
    // A clip that was stopped or has run out is not matched, because playback_.clip() is null
    // unless something plays.
    return c && c->name == name;
}

} // namespace gloam
