#include "game/objects/blink_tell.h"

#include "game/objects/blink_object.h"
#include "platform/audio/audio.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/data/schema.h"
#include "platform/render/sprite_renderer.h"

#include <algorithm>
#include <cmath>

namespace gloam {

namespace {

/// Of each flash's share of the warning, the part it is lit.
constexpr float kFlashLit = 0.45f;
/// How fast the shivering part goes from side to side, in radians a second.
constexpr float kShiverRate = 90;

} // namespace

void CBlinkTell::awake()
{
    blink_ = gameObject().getComponent<CBlinkObject>();
    sound_ = gameObject().getComponent<AudioSource>();
    flashPictures_.clear();
    flashColors_.clear();
    for (GameObject* object : Flash)
        if (auto* picture = object ? object->getComponent<SpriteRenderer>() : nullptr) {
            flashPictures_.push_back(picture);
            flashColors_.push_back(picture->color);
        }
    if (Shiver)
        shiverRest_ = Shiver->transform().localPosition();
    iTicks = std::max(iTicks, 1);
    rest();
}

void CBlinkTell::lateUpdate()
{
    if (!blink_ || fWarnTime <= 0)
        return;
    float left = blink_->timeToChange();
    // The phase that ends in the strike: the hidden one for a blade, the shown one for a wall.
    bool warning = !blink_->isStopped() && blink_->isShown() != bStrikeOnShow && left <= fWarnTime;
    if (!warning) {
        if (warning_)
            rest();
        return;
    }
    warning_ = true;

    float gone = 1 - left / fWarnTime; // 0 as the warning begins, 1 at the strike
    float share = gone * static_cast<float>(iTicks);
    int flash = std::min(static_cast<int>(share), iTicks - 1);
    if (flash >= ticked_) {
        ticked_ = flash + 1;
        if (sound_ && tickClip)
            sound_->playOneShot(tickClip, 0.5f + 0.5f * static_cast<float>(ticked_) / static_cast<float>(iTicks));
    }
    bool lit = share - static_cast<float>(flash) < kFlashLit;
    // Each flash brighter than the one before.
    float strength = lit ? 0.4f + 0.6f * static_cast<float>(flash + 1) / static_cast<float>(iTicks) : 0.0f;
    for (std::size_t i = 0; i < flashPictures_.size(); ++i) {
        Color c = flashColors_[i];
        c.a *= strength;
        flashPictures_[i]->color = c;
    }
    if (Shiver) {
        Vec3 p = shiverRest_;
        p.x += fShiverSize * gone * std::sin(kShiverRate * left);
        Shiver->transform().setLocalPosition(p);
    }
}

void CBlinkTell::rest()
{
    warning_ = false;
    ticked_ = 0;
    for (std::size_t i = 0; i < flashPictures_.size(); ++i) {
        Color c = flashColors_[i];
        c.a = 0;
        flashPictures_[i]->color = c;
    }
    if (Shiver)
        Shiver->transform().setLocalPosition(shiverRest_);
}

void registerCBlinkTell(ComponentRegistry& registry)
{
    registry.add(Schema<CBlinkTell>("CBlinkTell")
                     .field("fWarnTime", &CBlinkTell::fWarnTime, Range::between(0, 10))
                     .field("iTicks", &CBlinkTell::iTicks, Range::between(1, 20))
                     .field("bStrikeOnShow", &CBlinkTell::bStrikeOnShow)
                     .field("Flash", &CBlinkTell::Flash)
                     .field("Shiver", &CBlinkTell::Shiver)
                     .field("fShiverSize", &CBlinkTell::fShiverSize, Range::between(0, 1))
                     .field("tickClip", &CBlinkTell::tickClip));
}

} // namespace gloam
