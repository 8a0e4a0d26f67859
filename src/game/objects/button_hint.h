#pragma once
// One of the on-screen buttons drawn in the world at the moment its press would work, so that a
// stage teaches a button without words. Its object carries the picture (a SpriteRenderer of the
// button's sprite, "action" or "jump"), which fades in while the moment lasts and out after:
//  - "act": over a box, while a fresh press of the hand would take it: the player stands on the
//    ground beside it, faces it, is within the hand's reach, holds nothing and is at no switch;
//  - "jump": beside a presser, while its head is down and the player stands on the ground just
//    before it, where a jump carries the player in without being crushed.
#include "platform/core/component.h"

#include <string>

namespace gloam {

class CCompressionTrap;
class CPlayer;
class CharacterController2D;
class Collider2D;
class ComponentRegistry;
class SpriteRenderer;

class CButtonHint : public Component {
public:
    /// The box to take, or the presser to jump into.
    GameObject* Target = nullptr;
    /// "act" or "jump".
    std::string strButton = "act";
    /// "jump": how far before the head, in units, the player is shown the jump.
    float fNear = 0.9f;

    void awake() override;
    void start() override;
    void lateUpdate() override;

    /// The moment holds: the picture is fading in or shown.
    bool isShowing() const { return showing_; }

private:
    bool handWouldTake() const;
    bool jumpWouldCarryIn() const;

    CPlayer* player_ = nullptr;
    CharacterController2D* controller_ = nullptr;
    SpriteRenderer* picture_ = nullptr;
    /// The box's collider, or the presser's head's.
    Collider2D* targetCollider_ = nullptr;
    CCompressionTrap* press_ = nullptr;
    float alpha_ = 0;
    /// The picture's alpha as the scene gave it: fully shown.
    float shownAlpha_ = 1;
    bool showing_ = false;
};

void registerCButtonHint(ComponentRegistry& registry);

} // namespace gloam
