#include "game/player/player.h"

#include "game/player/character_controller_2d.h"
#include "platform/data/schema.h"

namespace gloam {

void CPlayer::awake() {}
void CPlayer::update() {}
void CPlayer::fixedUpdate() {}
void CPlayer::lateUpdate() {}
void CPlayer::init() {}
void CPlayer::setMove(bool) {}
void CPlayer::setMoveCancel() {}
void CPlayer::setJump() {}
void CPlayer::setAction() {}
void CPlayer::ButtonUncatchObject() {}
void CPlayer::Ani_StartRun() {}
void CPlayer::Ani_Jump() {}
void CPlayer::Ani_JumpMotionFinish() {}
void CPlayer::Ani_UseSwitch() {}
void CPlayer::onDie() {}
bool CPlayer::processDieAnimation() { return false; }
void CPlayer::registerLightEvent(const std::vector<Light2D*>&) {}
void CPlayer::onEnter(GameObject&, Light2D&) {}
void CPlayer::onExit(GameObject&, Light2D&) {}
bool CPlayer::isCameraShowMe() const { return true; }
void CPlayer::UncatchObject(bool) {}
void CPlayer::onControllerCollider(const RaycastHit2D&) {}
void CPlayer::onTriggerEnterEvent(Collider2D&) {}
void CPlayer::onTriggerStayEvent(Collider2D&) {}
void CPlayer::onTriggerExitEvent(Collider2D&) {}
void CPlayer::checkGroundType() {}
void CPlayer::setGroundType(const std::string&) {}
void CPlayer::createFootStepEffect(int) {}
int CPlayer::state() const { return 0; }

void registerCPlayer(ComponentRegistry& registry)
{
    registry.add(Schema<CPlayer>("CPlayer"));
}

} // namespace gloam
