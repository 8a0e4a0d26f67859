#include "game/objects/trigger_button.h"

#include "game/etc.h"
#include "platform/core/game_object.h"
#include "platform/data/schema.h"

namespace gloam {

namespace {

/// Height of the button's top above its rest when nothing holds it down.
constexpr float kUpHeight = 0.15f;

void placeTop(GameObject* top, float y)
{
    if (!top)
        return;
    Vec3 p = top->transform().localPosition();
    top->transform().setLocalPosition({0, y, p.z});
}

} // namespace

void CTriggerButton::awake() { button1 = Etc::getChildGameObject(&gameObject(), "button1"); }

void CTriggerButton::onTriggerEnter2D(Collider2D& /*other*/)
{
    // Any collider presses it, and each one that enters runs the list again.
    placeTop(button1, 0);
    ShowConnectionObject();
    keepRoutine(routine_, runWithDelay(TriggerOn, fTriggerOnDelay));
    ++iCount;
}

void CTriggerButton::onTriggerExit2D(Collider2D& /*other*/)
{
    --iCount;
    if (iCount > 0)
        return;
    placeTop(button1, kUpHeight);
    keepRoutine(routine_, runWithDelay(TriggerOff, fTriggerOffDelay));
}

void CTriggerButton::init()
{
    isUsedCamera = false;
    stopRoutine(routine_);
}

void registerCTriggerButton(ComponentRegistry& registry)
{
    registry.add(Schema<CTriggerButton>("CTriggerButton")
                     .inherit<CTriggerObject>()
                     .op<&CTriggerButton::init>("init"));
}

} // namespace gloam
