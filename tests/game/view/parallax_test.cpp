// A far layer follows the camera by its factor, starting from its offset to the camera.
#include "support/test_engine.h"

#include "platform/core/game_object.h"

#include <gtest/gtest.h>

namespace gloam {
namespace {

TEST(Parallax, FollowsTheCameraByItsFactorFromItsOffset)
{
    struct Case {
        float factor;
        float cameraMove;
        float wantX; // offset 1 from a camera that starts at 2
    };
    const Case cases[] = {{0.0f, 4.0f, 3.0f}, {0.8f, 4.0f, 6.2f}, {1.0f, -3.0f, 0.0f}};
    for (const Case& c : cases) {
        test::TestEngine t;
        t.load(R"({"objects": [{"name": "Camera", "position": [2, 0.5, 0]},
            {"name": "Skyline", "position": [1, 0.25, 8], "components": [{"type": "CParallax", "factor": )" +
               std::to_string(c.factor) + "}]}]}");
        t.frames(1);
        GameObject* camera = t.engine().find("Camera");
        GameObject* skyline = t.engine().find("Skyline");
        EXPECT_FLOAT_EQ(skyline->transform().position().x, 3.0f);
        EXPECT_FLOAT_EQ(skyline->transform().position().y, 0.75f);
        camera->transform().setPosition({2 + c.cameraMove, 0.5f + c.cameraMove, 0});
        t.frames(1);
        EXPECT_NEAR(skyline->transform().position().x, c.wantX, 1e-5) << c.factor;
        EXPECT_NEAR(skyline->transform().position().y, 0.75f + c.factor * c.cameraMove, 1e-5) << c.factor;
        EXPECT_FLOAT_EQ(skyline->transform().position().z, 8.0f);
    }
}

} // namespace
} // namespace gloam
