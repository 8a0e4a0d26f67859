#pragma once
// Switches on the stage template: a probe that counts the calls of the switches' lists, and
// JSON for a switch of each kind wired to it.
#include "game/objects/trigger_object.h"
#include "platform/data/schema.h"
#include "game/player/player_fixture.h"
#include "game/stage/stage_fixture.h"

#include <string>

namespace gloam::test {

/// Counts the calls its operations get from action lists.
struct SwitchProbe : Component {
    int ons = 0;
    int offs = 0;
    void on() { ++ons; }
    void off() { ++offs; }
};

inline void ensureSwitchProbe()
{
    if (!ComponentRegistry::global().find("SwitchProbe"))
        ComponentRegistry::global().add(
            Schema<SwitchProbe>("SwitchProbe").op<&SwitchProbe::on>("on").op<&SwitchProbe::off>("off"));
}

/// The lists of a switch, calling the probe on "/Probe".
inline std::string probeLists()
{
    return R"("TriggerOn": [{"target": "/Probe", "component": "SwitchProbe", "op": "on"}],
              "TriggerOff": [{"target": "/Probe", "component": "SwitchProbe", "op": "off"}])";
}

template <class Base = StageTest>
class SwitchTestOn : public Base {
protected:
    SwitchTestOn() { ensureSwitchProbe(); }

    /// The stage with the probe, a camera target and the given objects (each followed by a comma).
    void loadSwitches(const std::string& objects)
    {
        this->loadStage("{}", R"({"name": "Probe", "components": [{"type": "SwitchProbe"}]},
                           {"name": "Sight", "position": [3, 1, 0]},)" +
                            objects);
        probe = this->engine().find("Probe")->template getComponent<SwitchProbe>();
    }

    template <class T>
    T& component(const char* object)
    {
        GameObject* o = this->engine().find(object);
        EXPECT_NE(o, nullptr) << object;
        T* c = o ? o->template getComponent<T>() : nullptr;
        EXPECT_NE(c, nullptr) << object;
        return *c;
    }

    /// A collider of the named object, to report as entering or leaving.
    Collider2D& collider(const char* object) { return component<Collider2D>(object); }

    /// Runs frames until this much game time has passed.
    void runGameSeconds(double seconds)
    {
        double until = this->engine().time().timeAsDouble() + seconds;
        for (int i = 0; i < 2000 && this->engine().time().timeAsDouble() < until; ++i)
            this->frame();
    }

    SwitchProbe* probe = nullptr;
};

using SwitchTest = SwitchTestOn<>;
/// A switch test over a table of rows.
template <class Row>
using SwitchTableTest = SwitchTestOn<StageTestWithParam<Row>>;

} // namespace gloam::test
