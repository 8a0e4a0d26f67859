#pragma once
// A headless engine with a physics world and the lights' look, a lamp above the floor that
// shines down, and a record of every report its lights send.
#include "platform/light/light2d.h"
#include "platform/light/light_system.h"
#include "platform/physics/physics.h"
#include "support/test_engine.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace gloam::test {

using Reports = std::vector<std::string>;

struct LightTest : ::testing::Test {
    TestEngine te;

    LightTest()
    {
        te.engine().addSystem(std::make_unique<PhysicsWorld>());
        te.engine().addSystem(std::make_unique<LightSystem>(te.engine()));
    }

    /// The objects of a scene file ({"objects": [...]}).
    void load(const std::string& objectsJson) { te.load("{\"objects\": " + objectsJson + "}"); }
    GameObject& object(const std::string& name)
    {
        GameObject* o = te.engine().find(name);
        if (!o)
            ADD_FAILURE() << "no active object " << name;
        return *o;
    }
    Light2D& light(const std::string& name = "Lamp") { return *object(name).getComponent<Light2D>(); }
    void moveTo(const std::string& name, Vec2 p) { object(name).transform().setPosition(Vec3(p)); }

    /// Writes "enter Eye" and "exit Eye" for the light's reports.
    void record(Light2D& l)
    {
        l.onEnterEvent.subscribe([this](GameObject& caster, Light2D&) { reports.push_back("enter " + caster.name()); });
        l.onExitEvent.subscribe([this](GameObject& caster, Light2D&) { reports.push_back("exit " + caster.name()); });
    }
    /// Runs a frame and returns the reports sent in it.
    Reports frame()
    {
        reports.clear();
        te.frames(1, 0.02);
        return reports;
    }

    Reports reports;
};

/// The lamp at (0, 5) shines down: a 60 degree cone reaching 10 units, looking for layer 8 and
/// blocked by layer 0. "Eye" is a small kinematic trigger on layer 8, moved by its transform
/// as the player's light collider is.
inline std::string lampAndEye(const std::string& more = "", const std::string& lampFields = "")
{
    return R"([
      {"name": "Lamp", "position": [0, 5, 0], "components": [
        {"type": "Light2D", "coneAngle": 60, "range": 10, "casterLayers": [8], "occluderLayers": [0])" +
           lampFields + R"(}]},
      {"name": "Eye", "layer": 8, "position": [-8, 0, 0], "components": [
        {"type": "Rigidbody2D", "bodyType": "kinematic"},
        {"type": "BoxCollider2D", "isTrigger": true, "size": [0.4, 0.4]}]})" +
           more + "]";
}

} // namespace gloam::test
