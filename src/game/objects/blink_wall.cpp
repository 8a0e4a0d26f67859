/*
 * Collects the colliders and sprites of its object's hierarchy once, in awake, then switches them
 * together through setShown, which show, hide and init all use.
 */
#include "game/objects/blink_wall.h"

#include "platform/core/game_object.h"
#include "platform/data/schema.h"
#include "platform/physics/collider2d.h"
#include "platform/render/sprite_renderer.h"

namespace gloam {

void CBlinkWall::awake()
{
    gameObject().getComponentsInChildren(colliders_, true);
    gameObject().getComponentsInChildren(pictures_, true);
    // colors_ runs parallel to pictures_ and is filled before setShown, which reads it by the same
    // index.
    colors_.clear();
    for (SpriteRenderer* picture : pictures_)
        colors_.push_back(picture->color);
    setShown(true);
}

void CBlinkWall::show() { setShown(true); }

void CBlinkWall::hide() { setShown(false); }

void CBlinkWall::init() { setShown(true); }

void CBlinkWall::setShown(bool shown)
{
    shown_ = shown;
    for (Collider2D* collider : colliders_)
        collider->setEnabled(shown);
    for (std::size_t i = 0; i < pictures_.size(); ++i) {
        // Starts from the colour stored in awake, so repeated hides do not fade further: alpha 0.5
        // with fHiddenAlpha 0.2 gives 0.1 each time.
        Color c = colors_[i];
        if (!shown)
            c.a *= fHiddenAlpha;
        pictures_[i]->color = c;
    }
}

void registerCBlinkWall(ComponentRegistry& registry)
{
    registry.add(Schema<CBlinkWall>("CBlinkWall")
                     .field("fHiddenAlpha", &CBlinkWall::fHiddenAlpha, Range::between(0, 1))
                     .op<&CBlinkWall::show>("show")
                     .op<&CBlinkWall::hide>("hide")
                     .op<&CBlinkWall::init>("init"));
}

} // namespace gloam
