/*
 * Turns the playing clip's head curve into a warning level that drives the alpha of the telltale
 * and the shadow. When the clip changes, readBeat caches its drop times and height range. Each
 * lateUpdate then compares the head's real height with that range: at the top the level comes from
 * the time to the next drop, below it from whether the curve is climbing.
 */
#include "game/objects/compression_trap.h"

#include "game/helpers.h"
#include "platform/anim/animation.h"
#include "platform/audio/audio_source.h"
#include "platform/core/game_object.h"
#include "platform/data/schema.h"
#include "platform/render/sprite_renderer.h"

#include <algorithm>
#include <cmath>

namespace gloam {

namespace {

/// Heights closer than this count as the same resting height.
constexpr float kRestSlack = 0.001f;
/// Seconds ahead that tell a head that climbs from one that falls or rests.
constexpr float kLookAhead = 0.02f;

// Accepts null so that awake can chain child lookups; a missing part leaves a null pointer, which
// later code skips.
SpriteRenderer* spriteOf(GameObject* object) { return object ? object->getComponent<SpriteRenderer>() : nullptr; }

} // namespace

void CCompressionTrap::awake()
{
    GameObject& self = gameObject();
    sounder = self.getComponent<AudioSource>();
    _animation = self.getComponent<Animation>();
    GameObject* head = Etc::getChildGameObject(&self, "Head");
    head_ = head ? &head->transform() : nullptr;
    telltale_ = spriteOf(head ? Etc::getChildGameObject(head, "Telltale") : nullptr);
    shadow_ = spriteOf(Etc::getChildGameObject(&self, "Shadow"));
    // The warning spans the head's own width, whatever size a stage gives it.
    if (SpriteRenderer* picture = spriteOf(head ? Etc::getChildGameObject(head, "Picture") : nullptr)) {
        if (telltale_)
            telltale_->size.x = picture->size.x * 1.5f;
        if (shadow_)
            shadow_->size.x = picture->size.x * 1.4f;
    }
    // Read before zeroing, since full warning restores this alpha.
    if (telltale_) {
        telltaleAlpha_ = telltale_->color.a;
        telltale_->color.a = 0;
    }
    if (shadow_) {
        shadowAlpha_ = shadow_->color.a;
        shadow_->color.a = 0;
    }
}

void CCompressionTrap::readBeat(const AnimationClip& clip)
{
    beat_ = Beat{};
    // Set before the early return, so a clip without a usable head curve is not searched again
    // every frame.
    beat_.clip = &clip;
    const AnimationCurve* curve = nullptr;
    for (const AnimationCurve& c : clip.curves)
        if (c.path == "Head" && c.property == "localPosition.y")
            curve = &c;
    if (!curve || curve->keys.size() < 2)
        return;
    beat_.head = curve;
    auto [lo, hi] = std::minmax_element(curve->keys.begin(), curve->keys.end(),
                                        [](const AnimationKey& a, const AnimationKey& b) { return a.value < b.value; });
    beat_.bottom = lo->value;
    beat_.top = hi->value;
    for (std::size_t i = 0; i + 1 < curve->keys.size() && beat_.count < static_cast<int>(beat_.drops.size()); ++i) {
        const AnimationKey& a = curve->keys[i];
        const AnimationKey& b = curve->keys[i + 1];
        // A drop is a key at the top followed by a lower one. Heights 1, 1, 0, 1 at times 0, 1,
        // 1.2 and 2 give a single drop, at time 1.
        if (a.value >= beat_.top - kRestSlack && b.value < a.value - kRestSlack)
            beat_.drops[static_cast<std::size_t>(beat_.count++)] = a.time;
    }
}

float CCompressionTrap::secondsToNextDrop(float t) const
{
    float best = INFINITY;
    bool loops = beat_.clip->wrap == WrapMode::Loop && beat_.clip->length > 0;
    for (int i = 0; i < beat_.count; ++i) {
        float d = beat_.drops[static_cast<std::size_t>(i)] - t;
        // In a loop of length 2 with a drop at 1, time 1.5 gives -0.5, which becomes 1.5 seconds.
        // Only one length is added, so t must lie within the loop. Without a loop, past drops are
        // passed over.
        if (d < 0 && loops)
            d += beat_.clip->length;
        if (d >= 0)
            best = std::min(best, d);
    }
    // Infinity when no drop is ahead, which the caller's clamp turns into level 0.
    return best;
}

bool CCompressionTrap::rising(float t) const
{
    // A moment on along the clip, wrapped round a loop.
    float later = t + kLookAhead;
    if (beat_.clip->wrap == WrapMode::Loop && beat_.clip->length > 0)
        later = std::fmod(later, beat_.clip->length);
    // Scaled by the look-ahead, the slack asks for a climb of more than 0.001 units a second, so a
    // resting head does not count as rising.
    return beat_.head->evaluate(later) > beat_.head->evaluate(t) + kRestSlack * kLookAhead;
}

void CCompressionTrap::lateUpdate()
{
    const AnimationClip* clip = _animation ? _animation->currentClip() : nullptr;
    if (clip && clip != beat_.clip)
        readBeat(*clip);
    float level = 0;
    down_ = false;
    // The range check also keeps the division by top minus bottom below from dividing by zero.
    if (clip && head_ && beat_.head && beat_.top - beat_.bottom > kRestSlack) {
        float y = head_->localPosition().y;
        float t = _animation->time();
        down_ = y <= beat_.bottom + kRestSlack;
        if (y < beat_.top - kRestSlack) {
            // Full from the moment it leaves the top until it climbs again, then fading as it lifts.
            level = rising(t) ? (beat_.top - y) / (beat_.top - beat_.bottom) : 1;
        } else if (fWarnTime > 0) {
            // With fWarnTime 0.8 and a drop 0.2 seconds away, the level is 0.75. Drops further off
            // than fWarnTime go negative and clamp to 0.
            level = 1 - secondsToNextDrop(t) / fWarnTime;
        }
        level = std::clamp(level, 0.0f, 1.0f);
    }
    warning_ = level;
    if (telltale_)
        telltale_->color.a = telltaleAlpha_ * level;
    if (shadow_)
        shadow_->color.a = shadowAlpha_ * level;
}

void CCompressionTrap::playSound()
{
    if (sounder)
        sounder->play();
}

void registerCCompressionTrap(ComponentRegistry& registry)
{
    registry.add(Schema<CCompressionTrap>("CCompressionTrap")
                     .field("fWarnTime", &CCompressionTrap::fWarnTime, Range::atLeast(0))
                     .op<&CCompressionTrap::playSound>("playSound"));
}

} // namespace gloam
