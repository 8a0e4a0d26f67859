#pragma once
// Small worlds for the controller and player tests: a headless engine with a physics world, and
// JSON pieces for ground, walls, slopes and the moving box.
#include "game/player/character_controller_2d.h"
#include "game/player/player.h"
#include "game/player/register.h"
#include "game/view/register.h"
#include "platform/data/schema.h"
#include "platform/physics/physics.h"
#include "support/test_engine.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <memory>
#include <string>

namespace gloam::test {

/// Layer of the moving box in these worlds; not part of any mask, so its own rays pass it.
constexpr int kMoverLayer = 9;

inline void ensurePlayerTypes()
{
    // Until the game's registration lists them.
    if (!ComponentRegistry::global().find("CPlayer"))
        registerPlayerComponents(ComponentRegistry::global());
    if (!ComponentRegistry::global().find("SmoothFollow"))
        registerViewComponents(ComponentRegistry::global());
}

inline std::string num(float v)
{
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.6f", static_cast<double>(v));
    return buf;
}

inline std::string vec(float x, float y, float z = 0)
{
    return "[" + num(x) + ", " + num(y) + ", " + num(z) + "]";
}

/// A static box on a layer, centred at (x, y), turned by degrees about z.
inline std::string staticBox(const std::string& name, float x, float y, float w, float h, int layer = 0,
                             float degrees = 0, const std::string& tag = "Untagged")
{
    return R"({"name": ")" + name + R"(", "tag": ")" + tag + R"(", "layer": )" + std::to_string(layer) +
           R"(, "position": )" + vec(x, y) + R"(, "rotation": )" + vec(0, 0, degrees) +
           R"(, "components": [{"type": "BoxCollider2D", "size": [)" + num(w) + ", " + num(h) + "]}]}";
}

/// Flat ground whose top is y = 0.
inline std::string flatGround(float left = -10, float right = 10)
{
    return staticBox("Ground", (left + right) / 2, -0.5f, right - left, 1);
}

/// A slope of the given angle whose surface leaves y = 0 at x = foot and rises to the right
/// (or to the left when risingRight is false): the top face of a turned 6 x 2 box.
inline std::string slope(float degrees, float foot, bool risingRight = true, int layer = 0)
{
    float r = degrees * kDeg2Rad;
    float dx = std::sin(r) + 3 * std::cos(r);
    float cy = -std::cos(r) + 3 * std::sin(r);
    return staticBox("Slope", risingRight ? foot + dx : foot - dx, cy, 6, 2, layer, risingRight ? degrees : -degrees);
}

/// Height of that slope's surface at x.
inline float slopeHeight(float degrees, float foot, float x, bool risingRight = true)
{
    float run = risingRight ? x - foot : foot - x;
    return run * std::tan(degrees * kDeg2Rad);
}

/// The moving box: 0.5 x 0.5 with its pivot at the bottom centre, a kinematic body and the
/// controller on ground layer 0 (plus extra controller fields, ", "-led JSON).
inline std::string mover(float x, float y, const std::string& controllerFields = "")
{
    return R"({"name": "Mover", "layer": 9, "position": )" + vec(x, y) + R"(, "components": [
        {"type": "Rigidbody2D", "bodyType": "kinematic"},
        {"type": "BoxCollider2D", "size": [0.5, 0.5], "offset": [0, 0.25]},
        {"type": "CharacterController2D", "platformMask": [0])" +
           controllerFields + "}]}";
}

class PhysicsTestEngine : public TestEngine {
public:
    explicit PhysicsTestEngine(std::string assetsDir = {}) : TestEngine(std::move(assetsDir))
    {
        ensurePlayerTypes();
        engine().addSystem(std::make_unique<PhysicsWorld>());
    }

    PhysicsWorld& physics() { return *engine().system<PhysicsWorld>(); }

    /// Loads the objects (a JSON list body) and runs one frame so that time and bodies settle.
    void world(const std::string& objects)
    {
        load(R"({"objects": [)" + objects + "]}");
        frames(1);
    }

    GameObject& object(const char* name)
    {
        GameObject* o = engine().find(name);
        EXPECT_NE(o, nullptr) << name;
        return *o;
    }
};

} // namespace gloam::test
