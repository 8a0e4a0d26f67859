#pragma once
// A component for the animation tests: a colour and a material for curves to drive, and
// operations for clip events that note which fired in which frame.
#include "platform/anim/animatable.h"
#include "platform/anim/animation.h"
#include "platform/anim/animation_system.h"
#include "platform/core/engine.h"
#include "platform/data/schema.h"
#include "support/test_engine.h"

#include <string>
#include <vector>

namespace gloam::test {

class AnimProbe : public Component, public ColorTarget, public MaterialTarget {
public:
    /// Plays this clip of the object's Animation in awake, as switches do in their init.
    std::string playOnAwake;
    Color color{1, 1, 1, 1};
    float cut = 0;

    static std::vector<std::string>& fired()
    {
        static std::vector<std::string> names;
        return names;
    }
    static std::string firedText()
    {
        std::string text;
        for (const std::string& n : fired())
            text += (text.empty() ? "" : " ") + n;
        return text;
    }

    void awake() override
    {
        if (!playOnAwake.empty())
            gameObject().getComponent<Animation>()->play(playOnAwake);
    }
    Color animColor() const override { return color; }
    void setAnimColor(Color c) override { color = c; }
    void setMaterialFloat(std::string_view name, float value) override
    {
        if (name == "_Cut")
            cut = value;
    }

    void onStart() { note("start"); }
    void onMid() { note("mid"); }
    void onEnd() { note("end"); }
    void onB() { note("b"); }
    void playB()
    {
        note("playB");
        gameObject().getComponent<Animation>()->play("b");
    }
    void toFall()
    {
        note("toFall");
        gameObject().getComponent<Animator>()->setInteger("State", 4);
    }

    static void registerOnce()
    {
        if (ComponentRegistry::global().find("AnimProbe"))
            return;
        ComponentRegistry::global().add(Schema<AnimProbe>("AnimProbe")
                                            .field("playOnAwake", &AnimProbe::playOnAwake)
                                            .op<&AnimProbe::onStart>("onStart")
                                            .op<&AnimProbe::onMid>("onMid")
                                            .op<&AnimProbe::onEnd>("onEnd")
                                            .op<&AnimProbe::onB>("onB")
                                            .op<&AnimProbe::playB>("playB")
                                            .op<&AnimProbe::toFall>("toFall"));
    }

private:
    void note(const char* what) { fired().push_back(std::string(what) + "@" + std::to_string(engine().time().frameCount())); }
};

/// A headless engine with the animation pass and the probe type.
class AnimEngine : public TestEngine {
public:
    AnimEngine()
    {
        AnimProbe::registerOnce();
        engine().addSystem(std::make_unique<AnimationSystem>(engine()));
        AnimProbe::fired().clear();
    }
    /// One object "/Thing" with the given components (JSON text of the list).
    void loadThing(const std::string& components, const std::string& children = "[]")
    {
        load(R"({"objects": [{"name": "Thing", "components": )" + components + R"(, "children": )" + children + "}]}");
    }
    GameObject& thing() { return *scene().find("Thing"); }
    /// Frames of dt seconds of game time each (a quarter second of real time, scaled).
    void gameFrames(int n, float dt)
    {
        engine().time().setTimeScale(dt / 0.25f);
        frames(n, 0.25);
    }
};

} // namespace gloam::test
