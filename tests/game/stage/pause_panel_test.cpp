// The pause panel's row of buttons across every view width, and its restart: the stage afresh
// from the start whatever the player was doing, but never a clear thrown away.
#include "game/stage/check_point.h"
#include "platform/ui/ui_box_collider.h"
#include "platform/ui/ui_sprite.h"
#include "stage_fixture.h"

namespace gloam::test {
namespace {

GameObject* uiObject(Engine& e, const char* name) { return Etc::getChildGameObject(e.find("UI Root"), name); }

struct RowCase {
    int width, height;
    /// A notch's bands at the left and right, in pixels.
    int safeLeft, safeRight;
    /// The middle button's x, the step between the buttons' centres, and their scale.
    float centre, step, scale;
};

void PrintTo(const RowCase& c, std::ostream* os)
{
    *os << c.width << "x" << c.height << " notch " << c.safeLeft << "/" << c.safeRight;
}

class PauseRow : public StageTestWithParam<RowCase> {};

TEST_P(PauseRow, SpreadsTheButtonsOverTheViewAndEachIsTappedWhereItIsDrawn)
{
    const RowCase& c = GetParam();
    Engine& e = engine();
    loadStage();
    // Laid out for the window it opened in, then for the size it is given.
    e.screen() = {c.width, c.height, c.safeLeft, 0, c.safeRight, 0};
    Etc::ScreenResized();
    frames(130);
    game->OnPuase();
    frame();
    auto* ui = e.system<UISystem>();
    const char* buttons[] = {"Play", "Restart", "Exit"};
    const char* labels[] = {"P_Label", "R_Label", "E_Label"};
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(buttons[i]);
        GameObject* b = Etc::getChildGameObject(uiObject(e, "PauseUI"), buttons[i]);
        GameObject* label = Etc::getChildGameObject(uiObject(e, "PauseUI"), labels[i]);
        float x = c.centre + static_cast<float>(i - 1) * c.step;
        EXPECT_NEAR(b->transform().localPosition().x, x, 1e-3);
        EXPECT_NEAR(b->transform().localScale().x, c.scale, 1e-4);
        EXPECT_NEAR(label->transform().localPosition().x, x, 1e-3);
        EXPECT_NEAR(label->transform().localScale().x, c.scale, 1e-4);
        // A finger at the centre of the picture and near its rim lands on that button.
        for (float dx : {0.0f, -60 * c.scale, 60 * c.scale}) {
            UIBoxCollider* hit = ui->colliderAt({x + dx, 30});
            ASSERT_NE(hit, nullptr) << dx;
            EXPECT_EQ(&hit->gameObject(), b) << dx;
        }
    }
}

// UI height 720; the row keeps 60 units clear at either side of the safe area and each button
// 200 units of room. A notch of 132 pixels at 2340x1080 is 88 units.
INSTANTIATE_TEST_SUITE_P(Views, PauseRow,
                         ::testing::Values(RowCase{1280, 720, 0, 0, 0, 320, 1}, RowCase{2340, 1080, 0, 0, 0, 320, 1},
                                           RowCase{2340, 1080, 0, 132, -44, 320, 1},
                                           RowCase{1000, 720, 0, 0, 0, 293.333f, 1}, RowCase{720, 720, 0, 0, 0, 200, 1},
                                           RowCase{720, 720, 60, 0, 30, 180, 0.9f}, RowCase{600, 720, 0, 0, 0, 160, 0.8f}));

class PauseRestart : public StageTest {
protected:
    /// Checkpoint 1 at x = 2 lists a key at 3; the start lists its own key at -3 and a box at 1.
    void loadCourse()
    {
        loadStage(R"({"checkPoint_0": {"components": [{"type": "CCheckPoint", "InitObjects": ["/StartKey", "/Box"]}]},
                      "door": {"position": [6, 0, 0]}})",
                  R"({"template": "checkpoint", "name": "checkPoint_1", "position": [2, 0, 0],
                      "components": [{"type": "CCheckPoint", "iNumber": 1, "InitObjects": ["/Key"]}]},
                     {"template": "key", "name": "Key", "position": [3, 0.2, 0]},
                     {"template": "key", "name": "StartKey", "position": [-3, 0.2, 0]},
                     {"template": "box", "name": "Box", "position": [1, 0, 0]},
                     {"template": "box", "name": "Loose", "position": [-1.5, 0, 0]},
                     {"name": "Raft", "tag": "TRANSPORT", "position": [0, -3, 0]},)");
        frames(130);
    }
    void walkTo(float x)
    {
        player->transform().setPosition({x, 0, -0.2f});
        frames(3);
    }
    void tap(float uiX, float uiY)
    {
        touch(5, TouchPhase::Began, uiX, uiY);
        touch(5, TouchPhase::Ended, uiX, uiY);
    }
};

TEST_F(PauseRestart, StartsTheStageAfreshFromWhereverThePlayerStood)
{
    FakeKeeper keeper;
    KeeperGuard guard(&keeper);
    loadCourse();
    GameObject* box = engine().find("Box");
    Vec3 boxStart = box->transform().position();
    for (float x : {-3.0f, 2.0f, 3.0f})
        walkTo(x);
    ASSERT_TRUE(player->hasKey);
    ASSERT_EQ(player->CheckPoint(), 1);
    // One death spent on the way; the start's box pushed off its place; holding a box no
    // checkpoint lists, walking, and riding a carrier.
    player->onDie();
    frames(30);
    ASSERT_EQ(player->iDeathCount, 1);
    box->transform().setPosition(boxStart + Vec3(0.6f, 0, 0));
    GameObject* loose = engine().find("Loose");
    player->transform().setPosition({-1.72f, 0, -0.2f});
    frames(3);
    player->catchObject(loose, 0.02f);
    frames(10);
    ASSERT_EQ(player->heldObject(), loose);
    ASSERT_EQ(loose->parent(), &player->gameObject());
    GameObject* raft = engine().find("Raft");
    player->gameObject().setParent(raft);
    player->setMove(true);

    tap(Etc::fScreenWidth * 0.5f - 40, 310); // the pause button
    ASSERT_TRUE(game->pauseShown());
    tap(0, 30); // Restart, in the middle of the row
    EXPECT_FALSE(game->pauseShown());
    EXPECT_FALSE(player->isGamePause);
    EXPECT_FLOAT_EQ(engine().time().timeScale(), 0.8f);
    EXPECT_EQ(player->heldObject(), nullptr);
    EXPECT_EQ(player->gameObject().parent(), nullptr);
    EXPECT_FALSE(player->hasKey);
    EXPECT_TRUE(engine().find("Key")->activeSelf());
    EXPECT_TRUE(engine().find("StartKey")->activeSelf());
    EXPECT_EQ(player->CheckPoint(), 0);
    EXPECT_EQ(player->iDeathCount, 0) << "three lives again";
    EXPECT_EQ(keeper.mProgress.data.iDeathCount, 1) << "a restart is not a death";
    for (CCheckPoint* point : game->checkPoints)
        EXPECT_EQ(point->useEvent, point->gameObject().name() == "checkPoint_0") << point->gameObject().name();
    frames(40); // past the panel's half second of closing fade
    Vec3 start = engine().find("checkPoint_0")->transform().position();
    EXPECT_FALSE(player->isDie());
    EXPECT_NEAR(player->transform().position().x, start.x, 1e-3);
    EXPECT_NEAR(box->transform().position().x, boxStart.x, 1e-2) << "the box is back in its place";
    EXPECT_EQ(box->parent(), nullptr);
    EXPECT_NE(loose->parent(), &player->gameObject()) << "let go of";
    raft->transform().setPosition({3, -3, 0});
    EXPECT_NEAR(player->transform().position().x, start.x, 1e-3) << "off the carrier";
    EXPECT_FALSE(uiObject(engine(), "PauseUI")->activeSelf()) << "closed by its fade";
    EXPECT_FALSE(uiObject(engine(), "HPUI")->activeSelf());
    EXPECT_EQ(uiObject(engine(), "ActionButton")->getComponent<UISprite>()->alpha(), 1);
}

TEST_F(PauseRestart, OnTheWayIntoTheDoorOnlyResumes)
{
    loadCourse();
    for (float x : {2.0f, 3.0f, 5.8f})
        walkTo(x);
    ASSERT_TRUE(player->hasKey);
    player->onFinishPoint();
    frames(5);
    ASSERT_TRUE(player->isMovingToDoor());
    game->OnPuase();
    game->onClickRestartButton();
    EXPECT_FALSE(game->pauseShown());
    EXPECT_FALSE(player->isGamePause);
    frames(30);
    EXPECT_TRUE(player->hasKey);
    EXPECT_EQ(player->CheckPoint(), 1);
    EXPECT_NEAR(player->transform().position().x, 6, 1e-3) << "the walk went on";
}

} // namespace
} // namespace gloam::test
