#pragma once
// Base of every switch: two action lists, TriggerOn and TriggerOff, run when the switch turns on
// or off, at once or after a delay, and a camera look at the object the switch drives. Floor
// buttons and trigger areas react to colliders by themselves; the hand-operated kinds (battery,
// button box, gear stick, elevator) are worked by the player through useSwitch.
#include "game/player/hand_targets.h"
#include "platform/core/action_list.h"
#include "platform/core/component.h"
#include "platform/core/routines.h"

#include <vector>

namespace gloam {

class ComponentRegistry;
class GameObject;
class Collider2D;
class SmoothFollow;

class CTriggerObject : public Component, public HandSwitch {
public:
    CTriggerObject() { areaColliders_.reserve(kAreaCollidersReserved); }

    // Object types of the hand-operated kinds.
    static constexpr int OBJ_GEAR_STICK = 0;
    static constexpr int OBJ_BATTERY = 1;
    static constexpr int OBJ_ELEVATOR = 2;
    static constexpr int OBJ_BUTTON_BOX = 3;
    /// A delay up to this runs its list at once; only a longer one waits.
    static constexpr float kImmediateDelay = 0.1f;

    ActionList TriggerOn;
    ActionList TriggerOff;
    /// The stage camera's object; its follow component performs the look.
    GameObject* Camera = nullptr;
    /// What the camera looks at; none means no look.
    GameObject* ShowCameraTarget = nullptr;
    /// Seconds the camera stays on ShowCameraTarget.
    float fConnectionObjectShowTime = 1.5f;
    float fTriggerOnDelay = 0;
    float fTriggerOffDelay = 0;

protected:
    /// Where the player stands to use the switch (hand-operated kinds).
    GameObject* TargetPosition = nullptr;
    bool isOn = false;
    /// No camera look; the button box and gear stick then also skip their delays.
    bool isDontUseCamera = false;

public:
    /// Look only while isUsedCamera is clear.
    bool useOnlyOnceCameraShow = false;

protected:
    /// Set by every camera look of this switch.
    bool isUsedCamera = false;

public:
    /// The player's use, at the moment of its use animation.
    void useSwitch() override {}
    int getTriggerType() const override { return -1; }
    virtual int getObjectType() const { return -1; }
    /// Whether the player may work it now; an elevator's switch answers with its elevator's
    /// enabled flag, every other switch always may be worked.
    bool isSwitchEnabled() const override { return true; }
    bool isNextListEmpty() const override { return isOn ? TriggerOff.empty() : TriggerOn.empty(); }
    float nextListDelay() const override { return isOn ? fTriggerOffDelay : fTriggerOnDelay; }

    GameObject* getButtonTargetPosition() const override { return TargetPosition; }
    bool IsOn() const override { return isOn; }
    void ShowConnectionObject();
    void enableCamera() { isDontUseCamera = false; }
    void disableCamera() { isDontUseCamera = true; }
    /// The delayed run of list after fDelay seconds of game time.
    RoutineHandle DelayTrigger(ActionList& list, float fDelay);

    /// Read-outs for tests and tools.
    bool usedCamera() const { return isUsedCamera; }
    bool cameraDisabled() const { return isDontUseCamera; }

private:
    /// The switch's colliders, gathered at each touch report; room made where the switch is
    /// made, so that the first touch in play allocates nothing.
    static constexpr std::size_t kAreaCollidersReserved = 8;
    std::vector<Collider2D*> areaColliders_;

protected:
    /// Runs list at once when delay is not above kImmediateDelay, else starts DelayTrigger and
    /// returns its handle.
    RoutineHandle runWithDelay(ActionList& list, float delay);
    /// The hand-operated kinds: their descendant "TargetPosition".
    void findTargetPosition();
    /// The hand-operated kinds: a collider tagged "Player" entering or leaving the switch's area
    /// tells the player which switch it stands at.
    void touchPlayer(Collider2D& other, bool entering);
    /// Whether one of the switch's own trigger colliders overlaps other.
    bool areaOverlaps(const Collider2D& other);
    /// Whether the switch has a trigger collider of its own that is in the world.
    bool hasArea();
    /// Stops the delayed run held in handle, if any, and forgets it.
    void stopRoutine(RoutineHandle& handle);
    /// A new delayed run replaces the held handle without stopping the older run; a list run at
    /// once leaves the handle as it was.
    static void keepRoutine(RoutineHandle& held, RoutineHandle started)
    {
        if (started)
            held = started;
    }
};

/// What a collider in a floor button's or a scale's area stands for: its body, so that a thing
/// of several colliders (the player's) presses and weighs once; the collider itself when it has
/// no body; none for the player's light collider, which only the lights look for.
const void* loadOf(const Collider2D& collider);

/// The base's fields and operations, inherited by each kind's schema.
void registerCTriggerObject(ComponentRegistry& registry);

} // namespace gloam
