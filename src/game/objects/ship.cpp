#include "game/objects/ship.h"

#include "platform/audio/audio_source.h"
#include "platform/core/game_object.h"
#include "platform/data/schema.h"
#include "platform/physics/rigidbody2d.h"

#include <cmath>

namespace gloam {

namespace {
constexpr float kDrivenSpeedLimit = 0.5f;
// Below this sideways speed the engine is not heard.
constexpr float kEngineHeardSpeed = 0.2f;
} // namespace

void CShip::awake()
{
    body = gameObject().getComponent<Rigidbody2D>();
    position = transform().localPosition();
    rotation = transform().localEulerAngles();
    scale = transform().localScale();
    sounder = gameObject().getComponent<AudioSource>();
    // Runs last, because init writes the recorded placement back to the transform.
    init();
}

void CShip::init()
{
    if (body) {
        body->setVelocity({0, 0});
        body->setAngularVelocity(0);
    }
    iMoveState = MOVE_NONE;
    transform().setLocalPosition(position);
    transform().setLocalEulerAngles(rotation);
    transform().setLocalScale(scale);
    // The transform was set directly, so the bodies are brought along after it.
    teleportBodies(gameObject());
}

void CShip::update()
{
    if (!body)
        return;
    if (sounder) {
        float vx = body->velocity().x;
        sounder->setMute(!(vx > kEngineHeardSpeed || vx < -kEngineHeardSpeed));
    }
}

void CShip::fixedUpdate()
{
    if (!body || (iMoveState != MOVE_LEFT && iMoveState != MOVE_RIGHT))
        return;
    Vec2 v = body->velocity();
    float speed = v.length();
    if (speed > kDrivenSpeedLimit)
        body->setVelocity(v * (kDrivenSpeedLimit / speed));
    // Pushed in every physics step, not every frame: a frame tick's push would land in the steps
    // unevenly, so that the boat, and what rides it, went otherwise at every frame rate.
    body->addForce({iMoveState == MOVE_LEFT ? -fMoveSpeed : fMoveSpeed, 0});
}

void registerCShip(ComponentRegistry& registry)
{
    registry.add(Schema<CShip>("CShip")
                     .field("fMoveSpeed", &CShip::fMoveSpeed)
                     .op<&CShip::moveLeft>("moveLeft")
                     .op<&CShip::moveRight>("moveRight")
                     .op<&CShip::moveCancel>("moveCancel")
                     .op<&CShip::init>("init"));
}

} // namespace gloam
