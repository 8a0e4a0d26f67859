// What the player runs into: carriers, boxes underfoot, trees and bridges; the hazards, the key
// and the lights; the death and its dissolve.
#include "game/player/player.h"

#include "game/player/character_controller_2d.h"
#include "game/progress/progress_keeper.h"
#include "game/view/smooth_follow.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/transform.h"
#include "platform/light/light2d.h"
#include "platform/physics/physics.h"

namespace gloam {

namespace {

/// Layer of the light collider; lights kill what they see on it.
constexpr int kPlayerLightLayer = 8;
constexpr int kWaterLayer = 4;
constexpr int kKillerLayer = 12;
constexpr int kKeyLayer = 14;
constexpr int kKeySound = 8;

} // namespace

// ---- Controller reports ----

void CPlayer::onControllerCollider(const RaycastHit2D& hit)
{
    GameObject* other = hit.gameObject();
    if (!other)
        return;
    const std::string& tag = other->tag();

    // Carriers, and boxes underfoot.
    if (isTransport(tag)) {
        // The player stays upright on a tilted carrier.
        transform().setLocalEulerAngles(-other->transform().localEulerAngles());
        if (hit.normal.y > 0.5f && !bDie)
            gameObject().setParent(other);
    } else if (tag == "BOX" && hit.normal.y > 0.5f) {
        GameObject* carrier = other->parent();
        if (!carrier) {
            detach();
        } else if (isTransport(carrier->tag()) && !bDie) {
            gameObject().setParent(carrier);
        }
    }

    Rigidbody2D* body = hit.rigidbody;
    if (!body || tag == "WATER_OBJECT" || tag == "WOOD_WATER_OBJECT" || tag == "CAR")
        return;
    if (tag == "TREE") {
        Vec3 p = transform().position();
        body->addForceAtPosition(hit.normal * -5.0f, {p.x, p.y});
    } else if (tag == "BRIDGE") {
        if (hit.normal.y > 0)
            body->setVelocity({0, -0.5f * body->mass()});
    }
}

void CPlayer::onTriggerEnterEvent(Collider2D& col)
{
    GameObject& other = col.gameObject();
    // Three separate checks: one collider can be more than one hazard.
    if (other.compareTag("KILLER") || other.layer() == kKillerLayer) {
        // A killer with a kinematic or static body of its own does not kill.
        auto* body = other.getComponent<Rigidbody2D>();
        if (!body || body->bodyType() == BodyType::Dynamic)
            onDie();
    }
    if (_controller && _controller->isGrounded() && other.compareTag("PRESSER"))
        onDie();
    if (other.compareTag("KEY") || other.layer() == kKeyLayer) {
        hasKey = true;
        other.setActive(false);
        playOnce(kKeySound);
    }
}

void CPlayer::onTriggerStayEvent(Collider2D& col)
{
    if (col.layer() != kWaterLayer || !PlayerBoxCollider)
        return;
    auto* water = col.gameObject().getComponent<BoxCollider2D>();
    if (!water)
        return;
    // The water's own size, unscaled; the player's height scaled by its own scale.
    float waterTop = water->bounds().center.y + water->size().y * 0.5f;
    float headLine = PlayerBoxCollider->bounds().center.y +
                     (PlayerBoxCollider->size().y * transform().localScale().y - 0.025f) * 0.5f;
    if (headLine < waterTop)
        onDie();
}

void CPlayer::onTriggerExitEvent(Collider2D& col)
{
    const std::string& tag = col.gameObject().tag();
    if (isTransport(tag) || tag == "WATER_OBJECT" || tag == "BOX") {
        detach();
        transform().setLocalRotation(Quat::identity());
    }
}

bool CPlayer::isTransport(const std::string& tag) { return tag == "TRANSPORT" || tag == "ELEVATOR" || tag == "CAR"; }

void CPlayer::detach()
{
    gameObject().setParent(nullptr);
    transform().setLocalScale(_scale);
}

void CPlayer::setPlayerStun(float Time)
{
    fPlayerMoveStunDelay = -Time;
    _velocity = {};
    setMoveCancel();
}

// ---- Death ----

void CPlayer::setDie(bool die)
{
    bDie = die;
    if (_camFollow)
        _camFollow->setPlayerDead(die);
}

void CPlayer::onDie()
{
    if (bDie)
        return;

    setDie(true);
    isRequestHpUI = true;

    detach();

    UncatchObject(false);

    DiePlayerPosition = transform().localPosition();

    if (PlayerBoxCollider)
        PlayerBoxCollider->setEnabled(false);
    if (PlayerBaseBody)
        PlayerBaseBody->setEnabled(false);
    if (_lightFollow)
        _lightFollow->setEnabled(false);
    // Out of every light, so no light reports the dead player again.
    if (PlayerLightCollider)
        PlayerLightCollider->transform().setPosition({-10000, -10000, 0});

    _velocity = {};

    ++iDeathCount;
    if (MultiPlayMenuManager* keeper = MultiPlayMenuManager::Instance) {
        // The lifetime count, retries included.
        ++keeper->mProgress.data.iDeathCount;
        keeper->UnlockAchievement();
    }
}

bool CPlayer::processDieAnimation()
{
    if (!bDie)
        return false;
    // The body stays where it died, whatever carried it.
    transform().setLocalPosition(DiePlayerPosition);
    if (fPlayerAlphaCut < 0.3f) {
        fPlayerAlphaCut += engine().time().deltaTime();
        setCut(fPlayerAlphaCut);
        return false;
    }
    return true;
}

void CPlayer::registerLightEvent(const std::vector<Light2D*>& lights)
{
    // Lights switched off at stage creation are never watched.
    for (Light2D* light : lights) {
        if (!light || !light->lightEnabled())
            continue;
        light->onEnterEvent.subscribe([this](GameObject& caster, Light2D& l) { onEnter(caster, l); });
        light->onExitEvent.subscribe([this](GameObject& caster, Light2D& l) { onExit(caster, l); });
    }
}

void CPlayer::onEnter(GameObject& caster, Light2D& /*light*/)
{
    if (!bDie && caster.layer() == kPlayerLightLayer)
        onDie();
}

void CPlayer::onExit(GameObject& /*caster*/, Light2D& /*light*/) {}

} // namespace gloam
