// A stage-like scene drawn headless into a PNG, to look at the art as a player would.
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/render/material.h"
#include "platform/render/render_system.h"
#include "platform/services/temp_folder.h"
#include "support/test_engine.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

namespace gloam {
namespace {

// Reads the whole fixture as text. A file that cannot be opened gives an empty string, not an
// error here.
std::string readFixture(const std::string& name)
{
    std::ifstream in(std::string(GLOAM_TEST_FIXTURES) + "/render/" + name);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// The controls and a label in the UI pass, as the stage's interface places them.
class DemoControls : public UiDrawable {
public:
    void drawUi(DrawContext& ctx) override
    {
        auto at = [](float x, float y, float s) { return Mat4::trs({x, y, 0}, Quat::identity(), {s, s, 1}); };
        ctx.sprite("jump", at(560, -270, 120), Color::white());
        ctx.sprite("action", at(420, -290, 110), Color::white());
        ctx.sprite("pause", at(600, 310, 64), Color::white());
        // The three pictures stand 56 units apart, at x -600, -544 and -488.
        for (int i = 0; i < 3; ++i)
            ctx.sprite("life", at(-600 + static_cast<float>(i) * 56, 310, 48), Color::white());
        ctx.text("1-1", at(-420, 310, 1), 30, Color{0.9f, 0.87f, 0.79f, 0.9f}, TextAlign::Left);
    }
};

TEST(RenderDemo, StageSceneWritesAFullFramePng)
{
    test::TestEngine t;
    auto system = RenderSystem::createHeadless(1280, 720);
    // The reference is taken before the pointer is moved into the engine, which owns the system
    // from then on.
    RenderSystem& render = *system;
    t.engine().addSystem(std::move(system));
    t.load(readFixture("demo_stage.json"));
    DemoControls controls;
    render.addUi(&controls);
    // The library is global to the process, so the value is set here and not left to whatever ran
    // before; 0 leaves the figure whole.
    MaterialLibrary::global().get("player-dissolve").setFloat("_Cut", 0);

    test::TempFolder folder;
    std::string path = (folder / "demo.png").string();
    // The screenshot is only asked for here; the file is written in the frame run after the
    // request.
    t.frames(2);
    render.requestScreenshot(path);
    t.frames(1);
    // The renderer was given the address of a local object, so it is taken off the list before
    // that object goes out of scope.
    render.removeUi(&controls);
    EXPECT_TRUE(std::filesystem::exists(path));
    EXPECT_GT(render.lastFrame().worldDrawn, 15);
}

} // namespace
} // namespace gloam
