#include "game/objects/trigger_button.h"

#include "game/helpers.h"
#include "platform/core/game_object.h"
#include "platform/data/schema.h"

#include <algorithm>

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

void CTriggerButton::awake()
{
    button1 = Etc::getChildGameObject(&gameObject(), "button1");
    inside_.reserve(8); // contact reports allocate nothing
}

void CTriggerButton::onTriggerEnter2D(Collider2D& other)
{
    // Anything presses it, and each thing that enters runs the list again; a second collider
    // of a thing already on it does not.
    const void* load = loadOf(other);
    if (!load)
        return;
    bool pressed = holds(load);
    inside_.push_back({&other, load});
    if (pressed)
        return;
    placeTop(button1, 0);
    ShowConnectionObject();
    keepRoutine(routine_, runWithDelay(TriggerOn, fTriggerOnDelay));
    ++iCount;
}

void CTriggerButton::onTriggerExit2D(Collider2D& other)
{
    auto in = std::find_if(inside_.begin(), inside_.end(), [&other](const Inside& i) { return i.collider == &other; });
    if (in == inside_.end())
        return;
    const void* load = in->load;
    inside_.erase(in);
    if (holds(load))
        return; // another collider of the same thing still stands on it
    --iCount;
    if (iCount > 0)
        return;
    placeTop(button1, kUpHeight);
    keepRoutine(routine_, runWithDelay(TriggerOff, fTriggerOffDelay));
}

bool CTriggerButton::holds(const void* load) const
{
    return std::any_of(inside_.begin(), inside_.end(), [load](const Inside& i) { return i.load == load; });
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
