#pragma once
// A floor button: anything that enters its trigger area presses it down and runs TriggerOn;
// it comes up and runs TriggerOff only when the last thing has left. A thing is a body with
// all its colliders (the player counts once), or a collider without a body.
#include "game/objects/trigger_object.h"

#include <vector>

namespace gloam {

class CTriggerButton : public CTriggerObject {
public:
    /// The movable top, the descendant "button1".
    GameObject* button1 = nullptr;

private:
    /// The delayed run it started last.
    RoutineHandle routine_;
    /// Things inside its trigger area.
    int iCount = 0;
    /// Each collider inside, with the thing it stood for when it entered.
    struct Inside {
        const Collider2D* collider;
        const void* load;
    };
    std::vector<Inside> inside_;

    bool holds(const void* load) const;

public:
    void awake() override;
    void onTriggerEnter2D(Collider2D& other) override;
    void onTriggerExit2D(Collider2D& other) override;
    /// Clears the look mark and stops its delayed run; the count and the top stay as they are.
    void init();

    int count() const { return iCount; }
};

void registerCTriggerButton(ComponentRegistry& registry);

} // namespace gloam
