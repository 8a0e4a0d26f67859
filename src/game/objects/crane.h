#pragma once
// The crane: a trolley ("BaseLink", driven by its CMoveObject) with a hook ("ConnectionLink")
// below it and the chain sprite ("chain") between them. With UseWeight the trolley runs only
// while the scale on the hook ("WeightChecker") weighs less than its limit, one frame late.
#include "platform/core/component.h"

namespace gloam {

class CChildWeightChecker;
class CMoveObject;
class ComponentRegistry;
class GameObject;

class CCrane : public Component {
public:
    bool UseWeight = false;

    void CraneOn();
    void CraneOff();
    /// Stops the trolley and its turning around, and switches the scale as UseWeight says.
    void init();

    void awake() override;
    void update() override;

private:
    GameObject* BaseLink = nullptr;
    GameObject* ConnectionLink = nullptr;
    CChildWeightChecker* ConnectionLinkWeight = nullptr;
    GameObject* chain = nullptr;
    CMoveObject* obj = nullptr;
};

void registerCCrane(ComponentRegistry& registry);

} // namespace gloam
