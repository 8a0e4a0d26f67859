/*
 * Connects two on-screen buttons to the player when the component starts. start looks up the
 * button objects among the children and the player by name in the scene, then appends handlers
 * that call straight into the player; after that the component itself does no work.
 */
#include "game/stage/touch_buttons.h"

#include "game/helpers.h"
#include "game/player/player.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/data/schema.h"
#include "platform/ui/ui_event_trigger.h"

namespace gloam {

void CController::start()
{
    ActionButton = Etc::getChildGameObject(&gameObject(), "ActionButton");
    JumpButton = Etc::getChildGameObject(&gameObject(), "JumpButton");
    GameObject* playerObject = engine().find("Player");
    CPlayer* player = playerObject ? playerObject->getComponent<CPlayer>() : nullptr;
    // The button pointers are already set here, so actionButton and jumpButton still answer
    // without a player.
    if (!player) {
        log::warning("CController: no \"Player\" in the scene; the buttons do nothing");
        return;
    }
    if (auto* action = ActionButton ? ActionButton->getComponent<UIEventTrigger>() : nullptr) {
        // Holding lasts while the button is held: releasing or sliding off lets go.
        action->append(UITriggerEvent::Press, [player] { player->setAction(); });
        // All three ways of letting go make the same call, so a press that raises more than one of
        // them makes it again.
        action->append(UITriggerEvent::DragOut, [player] { player->ButtonUncatchObject(); });
        action->append(UITriggerEvent::DragEnd, [player] { player->ButtonUncatchObject(); });
        action->append(UITriggerEvent::Release, [player] { player->ButtonUncatchObject(); });
    }
    if (auto* jump = JumpButton ? JumpButton->getComponent<UIEventTrigger>() : nullptr)
        jump->append(UITriggerEvent::Press, [player] { player->setJump(); });
}

void registerCController(ComponentRegistry& registry) { registry.add(Schema<CController>("CController")); }

} // namespace gloam
