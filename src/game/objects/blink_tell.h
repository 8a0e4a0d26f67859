#pragma once
// The telltale of a blinking hazard: in the last moments before it strikes, a picture flashes and
// a tick sounds once a flash, faster and brighter towards the strike, and a part shivers. It
// reads the blinking object beside it, so it keeps its beat; it changes nothing a body touches.
#include "platform/core/component.h"
#include "platform/core/math.h"

#include <vector>

namespace gloam {

class AudioClip;
class AudioSource;
class CBlinkObject;
class ComponentRegistry;
class GameObject;
class SpriteRenderer;

class CBlinkTell : public Component {
public:
    /// Game seconds before the strike that the telltale begins.
    float fWarnTime = 0.9f;
    /// Flashes and ticks in that time.
    int iTicks = 3;
    /// The strike comes as a shown phase begins (a blade that drops); clear, as a shown phase
    /// ends (a wall that stops shading).
    bool bStrikeOnShow = true;
    /// Pictures that flash; hidden outside the warning.
    std::vector<GameObject*> Flash;
    /// Shivers from side to side; a picture, so that no collider moves.
    GameObject* Shiver = nullptr;
    float fShiverSize = 0.02f;
    /// Played through the AudioSource on this object at each flash.
    AudioClip* tickClip = nullptr;

    void awake() override;
    void lateUpdate() override;

    bool isWarning() const { return warning_; }

private:
    void rest();

    CBlinkObject* blink_ = nullptr;
    AudioSource* sound_ = nullptr;
    std::vector<SpriteRenderer*> flashPictures_;
    std::vector<Color> flashColors_;
    Vec3 shiverRest_;
    bool warning_ = false;
    int ticked_ = 0;
};

void registerCBlinkTell(ComponentRegistry& registry);

} // namespace gloam
