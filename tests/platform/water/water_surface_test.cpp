// The water surface: its columns over the water's box, how its parameters settle or keep a
// splash, the spreading to neighbours, and the waves of bodies falling in.
#include "platform/physics/physics.h"
#include "platform/water/water_surface.h"
#include "support/test_engine.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>

namespace gloam::test {
namespace {

struct WaterTest : ::testing::Test {
    TestEngine te;

    WaterTest() { te.engine().addSystem(std::make_unique<PhysicsWorld>()); }

    void load(const std::string& objectsJson) { te.load("{\"objects\": " + objectsJson + "}"); }
    GameObject& object(const std::string& name) { return *te.engine().find(name); }
    WaterSurface& water() { return *object("Water").getComponent<WaterSurface>(); }
    /// Physics steps of 0.02 s, one a frame.
    void steps(int n) { te.frames(n, 0.02); }

    /// The largest displacement among columns whose x lies in [from, to].
    float waveIn(float from, float to)
    {
        float most = 0;
        for (int i = 0; i < water().columnCount(); ++i)
            if (water().columnX(i) >= from && water().columnX(i) <= to)
                most = std::max(most, std::fabs(water().columnHeight(i)));
        return most;
    }
    float wave() { return waveIn(-1e9f, 1e9f); }
};

// A pool 4 wide and 2 deep centred on the origin: its top is at y = 1. The trigger on layer 4
// is what the stages give a water volume.
const char* kPool = R"([
  {"name": "Water", "layer": 4, "tag": "WATER", "components": [
    {"type": "BoxCollider2D", "isTrigger": true, "size": [4, 2]},
    {"type": "WaterSurface"}]}
])";

TEST_F(WaterTest, ColumnsSpanTheTopOfTheTriggerBoxAndFollowIt)
{
    load(kPool);
    EXPECT_EQ(water().columnCount(), 81); // every 0.05 across 4 units
    EXPECT_NEAR(water().columnX(0), -2, 1e-5f);
    EXPECT_NEAR(water().columnX(80), 2, 1e-5f);
    EXPECT_NEAR(water().restLevel(), 1, 1e-5f);
    // Rising water, as its mover lifts it.
    object("Water").transform().setPosition({0, 3, 0});
    EXPECT_NEAR(water().restLevel(), 4, 1e-5f);
    EXPECT_EQ(water().columnAt(0.51f), 50);
    EXPECT_EQ(water().columnAt(-7), 0);
}

TEST_F(WaterTest, WithoutAColliderTheSizeFieldMakesTheBox)
{
    load(R"([{"name": "Water", "position": [1, 0, 0], "scale": [2, 1, 1], "components": [
      {"type": "WaterSurface", "size": [1, 0.5]}]}])");
    EXPECT_EQ(water().columnCount(), 41);
    EXPECT_NEAR(water().columnX(0), 0, 1e-5f);
    EXPECT_NEAR(water().restLevel(), 0.25f, 1e-5f);
}

TEST_F(WaterTest, SoftSurfaceKeepsWavingUntilMadeStiff)
{
    load(kPool);
    water().setDamping(0.02f);
    water().setSpringConstant(0.02f);
    water().splash(0, -3);
    steps(100);
    EXPECT_GT(wave(), 0.01f) << "two seconds on, a soft surface still moves";

    // What the water's re-initialisation does: damping 1, spring constant 1.
    water().setDamping(1);
    water().setSpringConstant(1);
    steps(1);
    EXPECT_LT(wave(), 1e-6f);
}

TEST_F(WaterTest, StiffSurfaceTakesASplashOutAtOnce)
{
    load(kPool);
    water().setDamping(1);
    water().setSpringConstant(1);
    // However strongly the neighbours pull, a fully damped surface does not ring.
    water().setSpread(WaterSurface::kMaxSpread);
    water().splash(0, -3);
    steps(1);
    EXPECT_LT(wave(), 1e-6f);
    steps(50);
    EXPECT_LT(wave(), 1e-6f);
}

TEST_F(WaterTest, ParametersAreKeptInTheirRange)
{
    load(kPool);
    water().setDamping(3);
    water().setSpringConstant(-1);
    water().setSpread(1);
    EXPECT_EQ(water().damping(), 1);
    EXPECT_EQ(water().springConstant(), 0);
    EXPECT_EQ(water().spread(), WaterSurface::kMaxSpread);
}

struct SpreadCase {
    float spread;
    bool reachesFar;
};

class WaterSpreadTest : public WaterTest, public ::testing::WithParamInterface<SpreadCase> {};

TEST_P(WaterSpreadTest, SplashSpreadsToTheNeighboursOnlyWithSpread)
{
    load(kPool);
    water().setSpread(GetParam().spread);
    water().splash(-1, -3);
    steps(1);
    EXPECT_LT(water().columnHeight(water().columnAt(-1)), 0) << "pushed down where it splashed";
    // The splash itself pushes only around its x.
    EXPECT_EQ(waveIn(-0.5f, 2), 0);
    steps(30);
    float far = waveIn(-0.3f, 0.3f);
    if (GetParam().reachesFar)
        EXPECT_GT(far, 1e-3f);
    else
        EXPECT_EQ(far, 0);
}

INSTANTIATE_TEST_SUITE_P(Spreads, WaterSpreadTest, ::testing::Values(SpreadCase{0.25f, true}, SpreadCase{0, false}));

std::string poolWith(const std::string& object)
{
    std::string s = kPool;
    return s.insert(s.rfind(']'), ",\n" + object);
}

TEST_F(WaterTest, FallingBodyMakesWavesWhereItEnters)
{
    load(poolWith(R"({"name": "Crate", "position": [1, 2.5, 0], "components": [
        {"type": "Rigidbody2D"},
        {"type": "BoxCollider2D", "size": [0.3, 0.3]}]})"));
    int step = 0;
    while (wave() == 0 && step < 100) {
        steps(1);
        ++step;
    }
    ASSERT_LT(step, 100) << "the crate never made a wave";
    // Down where it came in, nothing yet at the far end.
    EXPECT_LT(water().columnHeight(water().columnAt(1)), 0);
    EXPECT_EQ(waveIn(-2, -1), 0);
}

class WaterBodyTest : public WaterTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(WaterBodyTest, KinematicOrStaticBodiesMakeNoWaves)
{
    // The player's body is kinematic: its steps in shallow water splash through effects instead.
    load(poolWith(std::string(R"({"name": "Walker", "position": [1, 3, 0], "components": [)") + GetParam() +
                  R"({"type": "BoxCollider2D", "size": [0.3, 0.3]}]})"));
    steps(1);
    object("Walker").transform().setPosition({1, 0.8f, 0});
    steps(3);
    EXPECT_EQ(wave(), 0);
}

INSTANTIATE_TEST_SUITE_P(Bodies, WaterBodyTest,
                         ::testing::Values(R"({"type": "Rigidbody2D", "bodyType": "kinematic"},)", ""),
                         [](const auto& info) { return std::string(info.index == 0 ? "Kinematic" : "NoBody"); });

TEST_F(WaterTest, BadFieldsAreLoadErrorsWithThePlace)
{
    struct Case {
        const char* field;
        const char* value;
    };
    const Case cases[] = {{"damping", "1.5"}, {"springConstant", "-0.1"}, {"spread", "0.6"},
                          {"size", "[-1, 2]"}, {"splashWidth", "-1"},    {"damping", "\"soft\""}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.field + std::string(" = ") + c.value);
        std::string text = std::string(R"({"objects": [{"name": "Pool", "components": [{"type": "WaterSurface", ")") +
                           c.field + "\": " + c.value + "}]}]}";
        std::vector<LoadError> errors = te.library().buildText(text, "pool.json", te.scene());
        ASSERT_EQ(errors.size(), 1u);
        EXPECT_EQ(errors[0].file, "pool.json");
        EXPECT_EQ(errors[0].objectPath, "/Pool");
        EXPECT_NE(errors[0].field.find(c.field), std::string::npos) << errors[0].text();
    }
}

} // namespace
} // namespace gloam::test
