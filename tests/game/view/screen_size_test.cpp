/*
 * Checks how the screen size in pixels becomes a size in UI units, and how a camera's orthographic
 * size is scaled to the screen. The UI size lives in two static floats that Etc::CalculateSize
 * fills from the engine's screen and the UIRoot's active height. Once filled they are kept, so a
 * test that wants a new result must zero them first. Etc::setCameraSize has no such memory and
 * follows each change of the screen.
 */
#include "game/helpers.h"
#include "platform/core/log.h"
#include "platform/render/camera.h"
#include "platform/ui/ui_root.h"
#include "support/test_engine.h"

#include <gtest/gtest.h>

namespace gloam {
namespace {

class ScreenSize : public ::testing::Test {
protected:
    // Zero means not yet computed; a size left by another test would turn CalculateSize into a
    // no-op.
    void SetUp() override { Etc::fScreenWidth = Etc::fScreenHeight = 0; }
    void TearDown() override { Etc::fScreenWidth = Etc::fScreenHeight = 0; }

    void makeRoot(int activeHeight)
    {
        GameObject& root = t.scene().createObject("UI Root");
        root.addComponent<UIRoot>().setActiveHeight(activeHeight);
    }

    test::TestEngine t;
};

TEST_F(ScreenSize, UiUnitsFromTheRootHeight)
{
    struct Case {
        int width, height, activeHeight;
        float wantWidth, wantHeight;
    };
    // The height is the root's active height and the width keeps the aspect: 2340x1080 at 720
    // gives 2340 * 720 / 1080 = 1560.
    for (const Case& c : {Case{1280, 720, 720, 1280, 720}, Case{1920, 1080, 720, 1280, 720},
                          Case{2340, 1080, 720, 1560, 720}, Case{1000, 720, 720, 1000, 720}, Case{1280, 720, 1080, 1920, 1080}}) {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
        test::TestEngine e;
        e.engine().screen() = {c.width, c.height};
        e.scene().createObject("UI Root").addComponent<UIRoot>().setActiveHeight(c.activeHeight);
        // Without this the second case would still see the first one's size.
        Etc::fScreenWidth = Etc::fScreenHeight = 0;
        Etc::CalculateSize();
        EXPECT_EQ(Etc::fScreenWidth, c.wantWidth);
        EXPECT_EQ(Etc::fScreenHeight, c.wantHeight);
    }
}

TEST_F(ScreenSize, ComputedOncePerProcess)
{
    t.engine().screen() = {1280, 720};
    makeRoot(720);
    Etc::CalculateSize();
    // Computed afresh, this screen would give 450x720, so an unchanged 1280x720 shows that the
    // first result was kept.
    t.engine().screen() = {800, 1280};
    Etc::CalculateSize();
    EXPECT_EQ(Etc::fScreenWidth, 1280);
    EXPECT_EQ(Etc::fScreenHeight, 720);
}

TEST_F(ScreenSize, WithoutRootStaysUnknownUntilOneExists)
{
    log::Capture logged;
    Etc::CalculateSize();
    EXPECT_EQ(Etc::fScreenWidth, 0);
    EXPECT_TRUE(logged.contains("UI Root"));
    // The failed call left the size at zero, so the next call tries again and succeeds.
    makeRoot(720);
    Etc::CalculateSize();
    EXPECT_EQ(Etc::fScreenWidth, 1280);
}

TEST_F(ScreenSize, CameraSizeTakesTheLargerRatio)
{
    Camera& cam = t.scene().createObject("cam").addComponent<Camera>();
    struct Case {
        int width, height;
        float want;
    };
    // The expected factors equal the larger of 720 / width and 1280 / height: for 1280x720 that is
    // max(0.5625, 1.778).
    for (const Case& c : {Case{1280, 720, 1280.0f / 720.0f}, Case{720, 1280, 1.0f}, Case{360, 640, 2.0f}}) {
        t.engine().screen() = {c.width, c.height};
        EXPECT_FLOAT_EQ(Etc::setCameraSize(cam, 3), c.want);
        EXPECT_FLOAT_EQ(cam.orthographicSize, c.want * 3);
    }
}

} // namespace
} // namespace gloam
