/*
 * Switches a box collider and the pictures below it on and off together, and acts on what the
 * trigger callbacks report. As useGravity decides, a tagged body either gets the area's gravity
 * scale once on entry or has its velocity set for as long as it stays. The player is handled
 * apart, through its own enter and leave calls, and is not pushed by forceDir.
 */
#include "game/objects/force_area.h"

#include "game/player/player.h"
#include "platform/core/game_object.h"
#include "platform/data/schema.h"
#include "platform/physics/collider2d.h"
#include "platform/physics/box_collider2d.h"
#include "platform/physics/rigidbody2d.h"
#include "platform/render/sprite_renderer.h"

namespace gloam {

namespace {

/// What the area moves: boxes, floating objects and carriers.
bool isMovedBody(const GameObject& o)
{
    return o.compareTag("BOX") || o.compareTag("WATER_OBJECT") || o.compareTag("TRANSPORT");
}

CPlayer* playerOf(const GameObject& o) { return o.compareTag("Player") ? o.getComponent<CPlayer>() : nullptr; }

/// How high the player jumps inside an area that changes its gravity.
constexpr float kAreaJumpHeight = 1;

} // namespace

void CForceArea::awake()
{
    area_ = gameObject().getComponent<BoxCollider2D>();
    gameObject().getComponentsInChildren(pictures_, true);
    // The lookups come first because setOn works on area_ and pictures_; run earlier, it would
    // find neither and change nothing.
    init();
}

// Goes back to the authored isOn. enable and disable do not write that field, so a reset undoes
// them.
void CForceArea::init() { setOn(isOn); }

void CForceArea::enable() { setOn(true); }

void CForceArea::disable() { setOn(false); }

void CForceArea::setOn(bool on)
{
    if (area_)
        area_->setEnabled(on);
    for (SpriteRenderer* picture : pictures_)
        picture->setEnabled(on);
}

void CForceArea::onTriggerEnter2D(Collider2D& other)
{
    GameObject& o = other.gameObject();
    if (useGravity && isMovedBody(o))
        if (auto* body = o.getComponent<Rigidbody2D>())
            body->setGravityScale(GravityScale);
    if (usePlayerGravity)
        if (CPlayer* player = playerOf(o))
            player->enterGravityArea(PlayerGravityScale, kAreaJumpHeight);
}

void CForceArea::onTriggerStay2D(Collider2D& other)
{
    GameObject& o = other.gameObject();
    // The velocity is set, not added, so it replaces the body's own motion: with forceDir (0, 3),
    // a box moving at (2, -5) goes on at (0, 3).
    if (!useGravity && isMovedBody(o))
        if (auto* body = o.getComponent<Rigidbody2D>())
            body->setVelocity(forceDir);
}

void CForceArea::onTriggerExit2D(Collider2D& other)
{
    GameObject& o = other.gameObject();
    // Whatever scale the body had before it came in, it leaves with the normal one.
    if (isMovedBody(o))
        if (auto* body = o.getComponent<Rigidbody2D>())
            body->setGravityScale(1);
    // Tests the same flag as the entry did, so the player's enter and leave calls stay paired
    // while the flag is unchanged.
    if (usePlayerGravity)
        if (CPlayer* player = playerOf(o))
            player->leaveGravityArea();
}

void registerCForceArea(ComponentRegistry& registry)
{
    registry.add(Schema<CForceArea>("CForceArea")
                     .field("forceDir", &CForceArea::forceDir)
                     .field("isOn", &CForceArea::isOn)
                     .field("useGravity", &CForceArea::useGravity)
                     .field("GravityScale", &CForceArea::GravityScale)
                     .field("usePlayerGravity", &CForceArea::usePlayerGravity)
                     .field("PlayerGravityScale", &CForceArea::PlayerGravityScale)
                     .op<&CForceArea::enable>("enable")
                     .op<&CForceArea::disable>("disable")
                     .op<&CForceArea::init>("init"));
}

} // namespace gloam
