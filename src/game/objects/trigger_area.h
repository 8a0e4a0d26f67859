#pragma once
// An invisible trigger area: a collider whose tag is in its list runs TriggerOn on entering and
// TriggerOff on leaving; with onlyOnce each list runs at most once until the next init.
#include "game/objects/trigger_object.h"

#include <string>
#include <vector>

namespace gloam {

class CTriggerArea : public CTriggerObject {
public:
    bool onlyOnce = false;

private:
    // TriggerOn and TriggerOff have run under onlyOnce.
    bool useOnEvent = false;
    bool useOffEvent = false;

public:
    /// Tags of the colliders the area reacts to.
    std::vector<std::string> TriggerObjectTags;

    void onTriggerEnter2D(Collider2D& other) override;
    void onTriggerExit2D(Collider2D& other) override;
    /// Lets both lists run again; a pending delayed run still runs.
    void init();

private:
    bool reactsTo(const Collider2D& other) const;
};

void registerCTriggerArea(ComponentRegistry& registry);

} // namespace gloam
