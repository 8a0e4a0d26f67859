#pragma once
// Something that shows and hides on a timer, running TriggerOn as each shown phase begins and
// TriggerOff as each hidden phase begins; the first shown phase is shortened by fStartShowTime.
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

public:
    void awake() override;
    void update() override;
    void init();

    bool isShown() const { return bShow; }
};

void registerCBlinkObject(ComponentRegistry& registry);

} // namespace gloam
