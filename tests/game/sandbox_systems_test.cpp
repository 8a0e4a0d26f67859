// The systems sandbox plays: every engine system does its part in one scene.
#include "game/sandbox/systems_probes.h"
#include "platform/anim/animation_system.h"
#include "platform/audio/audio_system.h"
#include "platform/light/light_system.h"
#include "platform/physics/physics.h"
#include "platform/render/render_system.h"
#include "platform/ui/ui_system.h"
#include "platform/water/water_surface.h"
#include "support/test_engine.h"

#include <gtest/gtest.h>

#include <cmath>

namespace gloam {
namespace {

struct SandboxSystemsTest : ::testing::Test {
    test::TestEngine t;
    void SetUp() override
    {
        Engine& e = t.engine();
        e.addSystem(std::make_unique<PhysicsWorld>());
        e.addSystem(std::make_unique<UISystem>(e));
        e.addSystem(std::make_unique<AnimationSystem>(e));
        e.addSystem(std::make_unique<LightSystem>(e));
        e.addSystem(AudioSystem::createSilent(e));
        auto renderer = RenderSystem::createHeadless(1280, 720);
        renderer->attach(e);
        renderer->setDrawEnabled(false);
        e.addSystem(std::move(renderer));
        e.setBuildList({"sandbox-systems"});
        ASSERT_TRUE(e.loadSceneNow("sandbox-systems"));
    }
    GameObject& find(const char* name)
    {
        GameObject* o = t.engine().find(name);
        EXPECT_NE(o, nullptr) << name;
        return *o;
    }
};

TEST_F(SandboxSystemsTest, EverySystemDoesItsPart)
{
    GameObject& carrier = find("Carrier");
    GameObject& top = find("Crate 3");
    float carrierStart = carrier.transform().position().x;
    bool lightSaw = false;
    float wave = 0, carried = 0;
    auto* water = find("Water").getComponent<WaterSurface>();
    for (int frame = 0; frame < 200; ++frame) {
        t.frames(1);
        carried = std::max(carried, std::fabs(carrier.transform().position().x - carrierStart));
        lightSaw = lightSaw || find("Lamp").getComponent<SandboxLightProbe>()->seen();
        for (int i = 0; i < water->columnCount(); ++i)
            wave = std::max(wave, std::fabs(water->columnHeight(i) - water->columnHeight(0)));
    }
    // The kinematic carrier moved, and the stack rode along on top of it.
    EXPECT_GT(carried, 1.0f);
    EXPECT_GT(top.transform().position().y, carrier.transform().position().y + 0.8f);
    EXPECT_NEAR(top.transform().position().x, carrier.transform().position().x, 0.4f);
    // The falling crate sits in the trigger area.
    EXPECT_EQ(find("Trigger Area").getComponent<SandboxTriggerProbe>()->inside(), 1);
    // The sweeping light saw the watched crate, and its clip's events were counted.
    EXPECT_TRUE(lightSaw);
    EXPECT_GE(find("Lamp").getComponent<SandboxReadout>()->events(), 2);
    // The diving crate made waves.
    EXPECT_GT(wave, 0.01f);
}

} // namespace
} // namespace gloam
