#pragma once
// The closing credits after the last stage and the final choice: the roll of names rises over
// the screen and, at its end, the game returns to the title. A tap, Return or the back key
// skips to the title at once.
#include "platform/core/component.h"

namespace gloam {

class ComponentRegistry;
class GameObject;

class CCredits : public Component {
public:
    /// What rises: the object holding the credit lines.
    GameObject* Roll = nullptr;
    /// Real seconds the roll takes.
    float fDuration = 14;
    /// UI units the roll rises over that time.
    float fDistance = 1100;

    void start() override;
    void update() override;

    /// Loads the title, or the first scene of the build list while the game has no title.
    void returnToTitle();

private:
    float fTime_ = 0;
    float startY_ = 0;
    bool leaving_ = false;
};

void registerCCredits(ComponentRegistry& registry);

} // namespace gloam
