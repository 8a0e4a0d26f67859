// The key taken shows: its mark sets off above the player, flies to the top of the screen beside
// the pause button and stays there while the player holds the key.
#include "platform/render/camera.h"
#include "platform/ui/ui_sprite.h"
#include "stage_fixture.h"

namespace gloam::test {
namespace {

class KeyMark : public StageTest {
protected:
    /// A key at x = 1; the start's list puts it back after a death.
    void loadCourse()
    {
        loadStage(R"({"checkPoint_0": {"components": [{"type": "CCheckPoint", "InitObjects": ["/Key"]}]}})",
                  R"({"template": "key", "name": "Key", "position": [1, 0.2, 0]},)");
        mark = Etc::getChildGameObject(engine().find("UI Root"), "KeyMark");
        ASSERT_NE(mark, nullptr);
        frames(130);
    }
    void takeKey()
    {
        player->transform().setPosition({1, 0, -0.2f});
        for (int i = 0; i < 5 && !player->hasKey; ++i)
            frame();
        ASSERT_TRUE(player->hasKey);
    }
    void runGameSeconds(double seconds)
    {
        double until = engine().time().timeAsDouble() + seconds;
        for (int i = 0; i < 2000 && engine().time().timeAsDouble() < until; ++i)
            frame();
    }
    Vec3 at() { return mark->transform().localPosition(); }
    /// Beside the pause button: 120 UI units in from the right edge, 50 down from the top.
    Vec3 corner() { return {Etc::fScreenWidth * 0.5f - 120, Etc::fScreenHeight * 0.5f - 50, 0}; }
    GameObject* mark = nullptr;
};

TEST_F(KeyMark, FliesFromThePlayerToTheCornerAndStaysWhileTheKeyIsHeld)
{
    loadCourse();
    EXPECT_FALSE(mark->activeSelf()) << "no key, no mark";
    takeKey();
    ASSERT_TRUE(mark->activeSelf());
    // It sets off where the player is seen, a little above its head, and swells there first.
    Vec3 head = game->stageCamera()->worldToViewportPoint(player->transform().position() + Vec3(0, 0.6f, 0));
    Vec3 from{(head.x - 0.5f) * Etc::fScreenWidth, (head.y - 0.5f) * Etc::fScreenHeight, 0};
    // (The camera has glided on a frame since.)
    EXPECT_NEAR(at().x, from.x, 12);
    EXPECT_NEAR(at().y, from.y, 12);
    Vec3 start = at();
    runGameSeconds(0.2);
    EXPECT_NEAR(at().x, start.x, 1e-3);
    EXPECT_GT(mark->transform().localScale().x, 1.5f) << "larger as it sets off";
    runGameSeconds(1.0);
    EXPECT_NEAR(at().x, corner().x, 1e-3);
    EXPECT_NEAR(at().y, corner().y, 1e-3);
    EXPECT_NEAR(mark->transform().localScale().x, 1, 1e-4);
    EXPECT_NEAR(mark->getComponent<UISprite>()->alpha(), 1, 1e-4);

    // A wider screen with a notch on the right (132 pixels, 88 units) moves it with its corner.
    engine().screen() = {2340, 1080, 0, 0, 132, 0};
    Etc::ScreenResized();
    frame();
    EXPECT_NEAR(at().x, 1560 * 0.5f - 120 - 88, 1e-3);
}

TEST_F(KeyMark, GoesWhenTheKeyIsPutBack)
{
    loadCourse();
    takeKey();
    runGameSeconds(1.0);
    player->onDie();
    runGameSeconds(0.5);
    EXPECT_FALSE(player->hasKey) << "the start's list put the key back";
    EXPECT_FALSE(mark->activeSelf());
    takeKey();
    EXPECT_TRUE(mark->activeSelf()) << "and shows again when it is taken again";
}

} // namespace
} // namespace gloam::test
