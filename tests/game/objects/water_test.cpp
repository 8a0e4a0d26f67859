// Rising water: countUP counts to three, onTrigger sets it going and softens the surface, and a
// reset calms the surface and the count.
#include "game/objects/move_object.h"
#include "game/objects/water.h"
#include "platform/physics/physics.h"
#include "platform/water/water_surface.h"
#include "support/test_engine.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace gloam::test {
namespace {

class Water : public ::testing::Test {
protected:
    // The default extra adds a mover with its destination at y = 2 and its return point at y = -1.
    // It begins with a comma because it is spliced into the component list after CWater; an empty
    // string gives an object with no mover.
    void load(const std::string& extra = R"(, {"type": "CMoveObject", "destination": [0, 2, 0], "returnPosition": [0, -1, 0]})")
    {
        t.engine().addSystem(std::make_unique<PhysicsWorld>());
        t.load(R"({"objects": [{"name": "Water", "layer": 4, "tag": "WATER", "components": [
            {"type": "BoxCollider2D", "isTrigger": true, "size": [4, 2]},
            {"type": "WaterSurface", "damping": 0.1, "springConstant": 0.3},
            {"type": "CWater"})" + extra + "]}]}");
        GameObject* object = t.engine().find("Water");
        water = object->getComponent<CWater>();
        mover = object->getComponent<CMoveObject>();
        surface = object->getComponent<WaterSurface>();
        t.frames(1);
    }
    float level() { return t.engine().find("Water")->transform().position().y; }

    TestEngine t;
    CWater* water = nullptr;
    CMoveObject* mover = nullptr;
    WaterSurface* surface = nullptr;
};

TEST_F(Water, TheThirdCountSetsItRising)
{
    load();
    // Calls 1 and 2 must leave the mover still, call 3 starts it, and call 4 shows that the count
    // runs on past three without stopping the rise.
    for (int call = 1; call <= 4; ++call) {
        water->countUP();
        EXPECT_EQ(water->iCount, call);
        t.frames(10);
        bool rising = call >= 3;
        EXPECT_EQ(mover->bMove, rising) << call;
        EXPECT_EQ(level() > 0, rising) << call;
    }
    // Counting does not touch the surface.
    EXPECT_FLOAT_EQ(surface->damping(), 0.1f);
    EXPECT_FLOAT_EQ(surface->springConstant(), 0.3f);
}

TEST_F(Water, ItKeepsItsSceneSurfaceUntilTheFirstReset)
{
    load();
    EXPECT_FLOAT_EQ(surface->damping(), 0.1f);
    EXPECT_FLOAT_EQ(surface->springConstant(), 0.3f);

    // Two counts before the reset and two after it make four in all, so the mover would already be
    // rising if init() had not cleared iCount.
    water->countUP();
    water->countUP();
    water->init();
    EXPECT_EQ(water->iCount, 0);
    EXPECT_FLOAT_EQ(surface->damping(), 1);
    EXPECT_FLOAT_EQ(surface->springConstant(), 1);
    water->countUP();
    water->countUP();
    EXPECT_FALSE(mover->bMove); // the count started again

    // The count stands at 2 here, so it is onTrigger() alone that starts the mover.
    water->onTrigger();
    EXPECT_TRUE(mover->bMove);
    EXPECT_FLOAT_EQ(surface->damping(), 0.1f);
    EXPECT_FLOAT_EQ(surface->springConstant(), 0.02f);
}

TEST_F(Water, WithoutCalmingTheResetOnlyClearsTheCount)
{
    load();
    // With bNeedInit off, init() leaves damping at 0.1 and the spring constant at 0.3 instead of
    // raising both to 1.
    water->bNeedInit = false;
    water->countUP();
    water->init();
    EXPECT_EQ(water->iCount, 0);
    EXPECT_FLOAT_EQ(surface->damping(), 0.1f);
    EXPECT_FLOAT_EQ(surface->springConstant(), 0.3f);
}

TEST_F(Water, ItCanBeSentBackToItsReturnPosition)
{
    load(R"(, {"type": "CMoveObject", "destination": [0, 2, 0], "returnPosition": [0, -1, 0], "isRepeatMoving": false})");
    water->ChangePositionToReturnPosition();
    // The move ends at -1 and not at the destination of 2, because the return position was chosen
    // before the trigger.
    water->onTrigger();
    t.frames(100);
    EXPECT_NEAR(level(), -1, 1e-4);
}

TEST_F(Water, WithoutAMoverOnlyTheSurfaceChanges)
{
    load("");
    water->init();
    water->onTrigger();
    EXPECT_FLOAT_EQ(surface->springConstant(), 0.02f);
    // Three counts reach the number that would start a mover, so this runs the starting path with
    // none attached.
    for (int i = 0; i < 3; ++i)
        water->countUP();
    water->ChangePositionToReturnPosition();
    t.frames(10);
    EXPECT_FLOAT_EQ(level(), 0);
}

} // namespace
} // namespace gloam::test
