#pragma once
// A battery: a hand-operated switch that starts powered. The player's use toggles it; it goes
// dead by itself in water (a collider on layer 4 overlapping it). Its clips' events call the
// power steps, which run the lists.
#include "game/objects/trigger_object.h"

namespace gloam {

class Animation;
class BoxCollider2D;
class PhysicsWorld;

class CBattery : public CTriggerObject {
public:
    /// Layer 4: the water volumes.
    static constexpr int kWaterLayerMask = 16;

private:
    Animation* _animation = nullptr;
    /// Its own box collider, for the water test.
    BoxCollider2D* box = nullptr;
    RoutineHandle routine_;

public:
    /// Look when the power-on step runs with a delay.
    bool use_ON_ShowConnection = false;
    /// Look when the power-off step runs with a delay.
    bool use_OFF_ShowConnection = false;

    void awake() override;
    void update() override;
    void onTriggerEnter2D(Collider2D& other) override { touchPlayer(other, true); }
    void onTriggerExit2D(Collider2D& other) override { touchPlayer(other, false); }

    void useSwitch() override;
    int getTriggerType() const override { return TYPE_BUTTON; }
    int getObjectType() const override { return OBJ_BATTERY; }
    /// Powered again, the delayed run stopped, the on-idle clip.
    void init();

    // For action lists and the clips' events.
    void PowerOn();
    void PowerOff();
    void onBatteryPower();
    void offBatteryPower();
    void onBatteryIdle();
    void offBatteryIdle();

private:
    void play(const char* clip);
    PhysicsWorld* physics_ = nullptr;
};

void registerCBattery(ComponentRegistry& registry);

} // namespace gloam
