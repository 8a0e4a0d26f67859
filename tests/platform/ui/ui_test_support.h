#pragma once
// A headless engine with the UISystem, fingers fed between frames in UI units, and a probe
// component whose operations record what the UI called.
#include "platform/data/schema.h"
#include "platform/ui/ui.h"
#include "support/test_engine.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace gloam::test {

/// Collects the operations that UI lists call on it, in order, as "press,release,click".
class UiProbe : public Component {
public:
    std::vector<std::string> calls;
    void press() { calls.push_back("press"); }
    void release() { calls.push_back("release"); }
    void dragOut() { calls.push_back("dragOut"); }
    void dragEnd() { calls.push_back("dragEnd"); }
    void click() { calls.push_back("click"); }
    void change() { calls.push_back("change"); }
    std::string joined() const
    {
        std::string s;
        for (const std::string& c : calls)
            s += (s.empty() ? "" : ",") + c;
        return s;
    }
};

inline void registerUiProbe()
{
    static bool done = false;
    if (done)
        return;
    done = true;
    ComponentRegistry::global().add(Schema<UiProbe>("TestUiProbe")
                                        .op<&UiProbe::press>("press")
                                        .op<&UiProbe::release>("release")
                                        .op<&UiProbe::dragOut>("dragOut")
                                        .op<&UiProbe::dragEnd>("dragEnd")
                                        .op<&UiProbe::click>("click")
                                        .op<&UiProbe::change>("change"));
}

/// One engine with the UI; table-driven tests make a fresh one per case.
class UiHarness {
public:
    TestEngine t;
    UISystem* ui = nullptr;

    UiHarness()
    {
        registerUiProbe();
        t.engine().screen() = {1280, 720};
        ui = &static_cast<UISystem&>(t.engine().addSystem(std::make_unique<UISystem>(t.engine())));
    }

    /// Queues a finger event at a point in UI units for the next frame.
    void finger(int id, TouchPhase phase, Vec2 uiPoint) { pending_.push_back({id, phase, ui->uiToScreen(uiPoint)}); }
    void fingerAtPixel(int id, TouchPhase phase, Vec2 pixels) { pending_.push_back({id, phase, pixels}); }
    /// One frame with the queued events.
    void frame(double realDt = 0.02)
    {
        Input& input = t.engine().input();
        input.beginFrame();
        for (const Event& e : pending_)
            input.touchEvent(e.id, e.phase, e.position);
        pending_.clear();
        t.engine().frame(realDt);
    }
    void frames(int n)
    {
        for (int i = 0; i < n; ++i)
            frame();
    }
    /// Down, a frame, up, a frame.
    void tap(Vec2 uiPoint, int id = 0)
    {
        finger(id, TouchPhase::Began, uiPoint);
        frame();
        finger(id, TouchPhase::Ended, uiPoint);
        frame();
    }
    /// Down at from, moved to `to` over `steps` frames, finger still down.
    void dragTo(Vec2 from, Vec2 to, int steps = 5, int id = 0)
    {
        finger(id, TouchPhase::Began, from);
        frame();
        for (int i = 1; i <= steps; ++i) {
            finger(id, TouchPhase::Moved, from + (to - from) * (static_cast<float>(i) / static_cast<float>(steps)));
            frame();
        }
    }

    GameObject& object(const std::string& name)
    {
        GameObject* o = t.engine().find(name);
        if (!o)
            ADD_FAILURE() << "no active object \"" << name << "\"";
        return *o;
    }
    template <class T>
    T& component(const std::string& name)
    {
        T* c = object(name).getComponent<T>();
        if (!c)
            ADD_FAILURE() << "\"" << name << "\" lacks the component";
        return *c;
    }
    UiProbe& probe() { return component<UiProbe>("Probe"); }

private:
    struct Event {
        int id;
        TouchPhase phase;
        Vec2 position;
    };
    std::vector<Event> pending_;
};

class UiTest : public ::testing::Test, public UiHarness {};

/// The calls of every list of an event trigger and a button, wired to the probe.
inline std::string probeLists()
{
    return R"("onPress": [{"target": "/Probe", "component": "TestUiProbe", "op": "press"}],
              "onRelease": [{"target": "/Probe", "component": "TestUiProbe", "op": "release"}],
              "onDragOut": [{"target": "/Probe", "component": "TestUiProbe", "op": "dragOut"}],
              "onDragEnd": [{"target": "/Probe", "component": "TestUiProbe", "op": "dragEnd"}])";
}

inline std::string probeClick()
{
    return R"("onClick": [{"target": "/Probe", "component": "TestUiProbe", "op": "click"}])";
}

} // namespace gloam::test
