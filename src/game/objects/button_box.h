#pragma once
// A button box: the player presses its button to switch it on, and again to switch it off.
// Switching on makes the camera look; with looks switched off it also skips its delays.
#include "game/objects/trigger_object.h"

namespace gloam {

class Animation;

class CButtonBox : public CTriggerObject {
private:
    Animation* _animation = nullptr;
    RoutineHandle routine_;

public:
    /// Kept for scenes; the box looks on every switch-on and never on switch-off whatever they say.
    bool use_ON_ShowConnection = false;
    bool use_OFF_ShowConnection = false;

    void awake() override;
    void onTriggerEnter2D(Collider2D& other) override { touchPlayer(other, true); }
    void onTriggerExit2D(Collider2D& other) override { touchPlayer(other, false); }

    void useSwitch() override;
    int getTriggerType() const override { return TYPE_BUTTON; }
    int getObjectType() const override { return OBJ_BUTTON_BOX; }
    /// Off, the delayed run stopped.
    void init();
    void onSwitch();
    void offSwitch();

private:
    void play(const char* clip);
};

void registerCButtonBox(ComponentRegistry& registry);

} // namespace gloam
