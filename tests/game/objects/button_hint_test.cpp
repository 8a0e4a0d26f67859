// A button drawn in the world shows while its press would work: the hand over a box the hand
// would take, the jump beside a presser whose head is down.
#include "game/objects/button_hint.h"
#include "game/stage/stage_fixture.h"
#include "platform/anim/animation.h"
#include "platform/core/engine.h"
#include "platform/render/sprite_renderer.h"
#include "support/e2e_cases.h"

#include <string>

namespace gloam::test {
namespace {

struct HintRow {
    const char* name;
    /// The player's feet and which way it faces.
    float x;
    bool facingRight;
    /// The player takes the box first.
    bool holding;
    bool shown;
};

class HandHint : public StageTestWithParam<HintRow> {};

// A crate 0.45 wide at x = 2 (its near face at 1.775), with the hand over it.
TEST_P(HandHint, ShowsWhileAFreshPressOfTheHandWouldTakeTheBox)
{
    const HintRow& row = GetParam();
    loadStage("{}", R"({"template": "crate", "name": "Box", "position": [2, 0, 0], "children": [
        {"name": "Hint", "position": [0, 0.56, 0], "components": [
            {"type": "SpriteRenderer", "sprite": "action", "size": [0.26, 0.26], "color": [1, 1, 1, 0.9]},
            {"type": "CButtonHint", "Target": "/Box", "strButton": "act"}]}]},)");
    GameObject* hint = engine().find("Hint");
    auto* button = hint->getComponent<CButtonHint>();
    auto* picture = hint->getComponent<SpriteRenderer>();
    // Stand, then turn without moving: a move request for a frame, cancelled.
    player->transform().setPosition({row.x, 0, -0.2f});
    frames(10);
    player->setMove(row.facingRight);
    player->setMoveCancel();
    player->transform().setPosition({row.x, 0, -0.2f});
    frames(2);
    if (row.holding) {
        player->setAction();
        frames(30);
        ASSERT_NE(player->heldObject(), nullptr);
    }
    frames(20); // long enough to fade fully in or out
    EXPECT_EQ(button->isShowing(), row.shown) << row.name;
    EXPECT_NEAR(picture->color.a, row.shown ? 0.9f : 0.0f, 1e-4f) << row.name;
}

INSTANTIATE_TEST_SUITE_P(Hints, HandHint,
                         ::testing::Values(HintRow{"touching and facing it", 1.72f, true, false, true},
                                           HintRow{"within the hand's reach", 1.6f, true, false, true},
                                           HintRow{"beyond the hand's reach", 1.5f, true, false, false},
                                           HintRow{"facing away", 1.72f, false, false, false},
                                           HintRow{"holding it already", 1.72f, true, true, false}),
                         [](const auto& info) { return testName(info.param.name); });

TEST_F(StageTest, TheJumpShowsBesideAPresserOnlyWhileItsHeadIsDown)
{
    // Down from 0.25 to 1.6 s of every 2.2 s; the head 0.6 wide over x = 3.
    loadStage("{}", R"({"template": "compression-trap", "name": "Press", "position": [3, 0, 0],
        "components": [{"type": "Animation", "defaultClip": "press", "clips": [{"name": "press", "length": 2.2, "wrap": "loop",
            "curves": [{"path": "Head", "property": "localPosition.y", "keys": [[0, 0.9], [0.1, 0.9], [0.25, 0.3], [1.6, 0.3], [2.2, 0.9]]}]}]}],
        "overrides": {"Head": {"components": [{"type": "BoxCollider2D", "size": [0.6, 0.4]}]}}},
        {"name": "Hint", "position": [2.5, 1, 0], "components": [
            {"type": "SpriteRenderer", "sprite": "jump", "size": [0.26, 0.26]},
            {"type": "CButtonHint", "Target": "/Press", "strButton": "jump"}]},)");
    engine().time().setTimeScale(1);
    auto* button = engine().find("Hint")->getComponent<CButtonHint>();
    auto* clip = engine().find("Press")->getComponent<Animation>();
    player->transform().setPosition({2.3f, 0, -0.2f});
    bool sawShown = false, sawHidden = false;
    for (int i = 0; i < 110; ++i) {
        frame();
        float t = clip->time();
        bool down = t > 0.27f && t < 1.58f;
        bool settled = t < 0.24f || (t > 0.3f && t < 1.55f) || t > 1.65f;
        if (settled) {
            EXPECT_EQ(button->isShowing(), down) << "at " << t << " s";
            (down ? sawShown : sawHidden) = true;
        }
    }
    EXPECT_TRUE(sawShown && sawHidden);
    // Under the head there is nothing left to jump into.
    player->transform().setPosition({3.0f, 0, -0.2f});
    for (int i = 0; i < 110; ++i) {
        frame();
        EXPECT_FALSE(button->isShowing()) << "at " << clip->time() << " s";
    }
}

} // namespace
} // namespace gloam::test
