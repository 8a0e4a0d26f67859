// Every picture a stage can show is painted while it loads, so no frame of play paints one: the
// stages' solutions played drawn, frame by frame, through what they show (the opening dissolve,
// doors that narrow as they open, the lifts' stretching cables, the film's flicker, a death's
// dissolve and the panels after it).
#include "app/runtime.h"
#include "platform/input/replay.h"
#include "platform/render/render_system.h"
#include "platform/services/temp_folder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace gloam {
namespace {

namespace fs = std::filesystem;

class PicturesAhead : public ::testing::TestWithParam<const char*> {};

TEST_P(PicturesAhead, NoFrameOfPlayPaintsAPicture)
{
    const std::string plan = GetParam();
    const fs::path solutions = fs::path(GLOAM_SOURCE_ASSETS) / ".." / "tests" / "e2e" / "solutions";
    Replay replay;
    std::string error;
    ASSERT_TRUE(Replay::load((solutions / (plan + ".replay.json")).string(), replay, error)) << error;
    const test::TempFolder prefs;

    Runtime runtime;
    RuntimeConfig config;
    config.prefsDir = prefs.path().string();
    config.drawEveryFrame = true;
    config.width = 640;
    config.height = 360;
    ASSERT_TRUE(runtime.init(config, error)) << error;
    const std::string scene = plan.substr(0, 3);
    ASSERT_TRUE(runtime.startScene(scene, error)) << error;
    Engine& engine = runtime.engine();
    const long frames = replay.frames > 0 ? replay.frames : replay.lastFrame() + 1;
    long drawn = 0;
    for (long frame = 0; frame < frames && engine.activeScene().name() == scene; ++frame) {
        engine.input().beginFrame();
        replay.feed(frame, engine.input(), engine.screen().width, engine.screen().height);
        engine.frame(1.0 / replay.fps);
        const RenderSystem::FrameStats& stats = runtime.renderer()->lastFrame();
        ASSERT_TRUE(stats.rasterised) << plan << " frame " << frame;
        ASSERT_EQ(stats.picturesPainted, 0) << plan << ": frame " << frame << " painted a picture";
        ++drawn;
    }
    EXPECT_GT(drawn, 200) << plan;
}

INSTANTIATE_TEST_SUITE_P(Stages, PicturesAhead, ::testing::Values("1-1", "1-5-death-spikes", "2-2", "4-6"),
                         [](const auto& info) {
                             std::string name = info.param;
                             for (char& c : name)
                                 if (c == '-')
                                     c = '_';
                             return "stage_" + name;
                         });

} // namespace
} // namespace gloam
