// A stage full of hazards and switches allocates nothing in steady play: frame ticks, physics
// steps, late ticks, lights and the panels, with the player moving and the action key held.
#include "game/player/player.h"
#include "game/stage/stage_controller.h"
#include "platform/anim/animation_system.h"
#include "platform/audio/audio_system.h"
#include "platform/light/light_system.h"
#include "platform/physics/physics.h"
#include "platform/render/render_system.h"
#include "platform/ui/ui_system.h"
#include "support/alloc_hook.h"
#include "support/test_engine.h"

#include <gtest/gtest.h>

namespace gloam::test {
namespace {

class SteadyPieces : public ::testing::TestWithParam<const char*> {
protected:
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
        e.setBuildList({GetParam()});
        ASSERT_TRUE(e.loadSceneNow(GetParam()));
    }
    void frame(bool right)
    {
        Input& in = t.engine().input();
        in.beginFrame();
        in.keyEvent(Key::Right, right);
        in.keyEvent(Key::Left, !right);
        in.keyEvent(Key::E, true);
        t.engine().frame(0.02);
    }
    TestEngine t;
};

TEST_P(SteadyPieces, SteadyPlayAllocatesNothing)
{
    // Past the opening fade, with every piece awake and the pieces' clips and lights running; the
    // player paces back and forth near the start.
    for (int i = 0; i < 160; ++i)
        frame(i % 40 < 20);
    AllocationCounter counter;
    counter.start();
    for (int i = 0; i < 100; ++i)
        frame(i % 40 < 20);
    EXPECT_EQ(counter.stop(), 0);
    CGame* game = t.engine().findComponent<CGame>();
    ASSERT_NE(game, nullptr);
    EXPECT_FALSE(game->stagePlayer()->isDie());
}

INSTANTIATE_TEST_SUITE_P(Sandboxes, SteadyPieces, ::testing::Values("sandbox-hazards", "sandbox-switches"),
                         [](const auto& info) {
                             std::string n = info.param;
                             for (char& c : n)
                                 if (c == '-')
                                     c = '_';
                             return n;
                         });

} // namespace
} // namespace gloam::test
