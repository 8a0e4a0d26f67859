#pragma once
// The cross-promotion banner: shows one of the four promotion entries of the settings, switches
// to another every 5 seconds of real time (on while the game is paused), and opens the store
// page of the one shown when tapped. It hides itself at creation; a screen that carries it
// shows it when it wants.
#include "platform/core/component.h"

#include <cstdint>

namespace gloam {

class ComponentRegistry;
class GameObject;
class UISprite;

class CHouseAD : public Component {
public:
    /// Entry shown, 0 to 3.
    std::int32_t iADIdx = 0;
    /// Kept as the banner has always had it; the rotation does not use it.
    std::int32_t iPreADIdx = 0;
    /// Real seconds since the last switch.
    float fTimer = 0;
    /// The object whose UI sprite shows the banner; set in the scene.
    GameObject* spr_AD = nullptr;
    /// Real time since start-up at the previous tick.
    float fStartTime = 0;

    void awake() override;
    void update() override;
    /// Opens the store page of the entry shown.
    void onClickAD();

private:
    UISprite* sprite_ = nullptr;
};

void registerCHouseAD(ComponentRegistry& registry);

} // namespace gloam
