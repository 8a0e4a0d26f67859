#pragma once
// Something that shows and hides on a timer, running TriggerOn as each shown phase begins and
// TriggerOff as each hidden phase begins; the first shown phase is shortened by fStartShowTime.
// What a frame runs past a phase's end counts towards the next phase, so the beat keeps to game
// time at every frame rate instead of running a frame long each phase.
#include "platform/core/action_list.h"
#include "platform/core/component.h"

namespace gloam {

class ComponentRegistry;

class CBlinkObject : public Component {
public:
    ActionList TriggerOn;
    ActionList TriggerOff;
    float fShowTime = 1;
    float fCloseTime = 1;
    /// Head start of the first shown phase.
    float fStartShowTime = 0;

private:
    float fShowTimer = 0;
    float fCloseTimer = 0;
    bool bShow = true;
    /// The beat is held: the current phase lasts until it runs again.
    bool bStopped = false;

public:
    void awake() override;
    void update() override;
    /// The first shown phase again, the beat running.
    void init();
    /// Holds the current phase (a crate on a button jams the clock); isBlinkOn lets it run on
    /// from where it stopped.
    void isBlinkStop() { bStopped = true; }
    void isBlinkOn() { bStopped = false; }
    bool isStopped() const { return bStopped; }

    bool isShown() const { return bShow; }
    /// Game seconds left until the current phase ends.
    float timeToChange() const;
};

void registerCBlinkObject(ComponentRegistry& registry);

} // namespace gloam
