// Grabbing, pushing, pulling and letting go of boxes and carts.
#include "platform/physics/rigidbody2d.h"
#include "../objects/switch_fixture.h"

namespace gloam::test {
namespace {

class Carrying : public SwitchTest {
protected:
    /// A box whose near face stands `gap` right of the player's centre.
    void loadBox(float gap, const std::string& more = "", const std::string& crateFields = "")
    {
        loadSwitches(R"({"template": "box", "name": "Crate", "position": )" + vec(gap + 0.2f, 0) + crateFields + "}," +
                     more);
        crate = engine().find("Crate");
        frames(10);
    }
    void hold(Key k, int n)
    {
        frame(0.02, [k](Input& in) { in.keyEvent(k, true); });
        for (int i = 1; i < n; ++i)
            frame();
        frame(0.02, [k](Input& in) { in.keyEvent(k, false); });
    }
    float playerX() { return player->transform().position().x; }
    GameObject* crate = nullptr;
};

struct GrabRow {
    const char* name;
    float gap;
    /// A crate this close would be shoved off by the player's own collider unless it is kinematic.
    const char* bodyType;
    /// Where the grab step ends, from the design's grab distance of 0.07.
    float stepTo;
};
class GrabStep : public SwitchTableTest<GrabRow> {};

TEST_P(GrabStep, StepsSoThatTheGapBecomesTheGrabDistance)
{
    const GrabRow& row = GetParam();
    loadSwitches(R"({"template": "box", "name": "Crate", "position": )" + vec(row.gap + 0.2f, 0) +
                 R"(, "components": [{"type": "Rigidbody2D", "bodyType": ")" + row.bodyType + R"("}]},)");
    frames(10);
    player->setAction();
    EXPECT_EQ(player->heldObject(), engine().find("Crate"));
    EXPECT_TRUE(player->steppingToGrab());
    EXPECT_EQ(player->state(), CPlayer::PlayerBehaviorState::PushBoxIdle);
    runGameSeconds(0.5);
    EXPECT_FALSE(player->steppingToGrab());
    EXPECT_NEAR(player->transform().position().x, row.stepTo, 2e-3f);
    // Held as a child while it stands still.
    EXPECT_EQ(engine().find("Crate")->parent(), &player->gameObject());
}

INSTANTIATE_TEST_SUITE_P(Gaps, GrabStep,
                         ::testing::Values(GrabRow{"farStepsTowards", 0.15f, "dynamic", 0.15f - 0.07f},
                                           GrabRow{"nearStepsBack", 0.05f, "kinematic", 0.05f - 0.07f}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Carrying, NothingToGrabOrNoRoomBehind)
{
    loadBox(0.3f);
    player->setAction();
    EXPECT_EQ(player->heldObject(), nullptr) << "0.3 away is out of reach";

    loadBox(0.15f, R"({"template": "box", "name": "Behind", "position": [-0.28, 0, 0]},)");
    player->setAction();
    EXPECT_EQ(player->heldObject(), nullptr) << "a box 0.08 behind leaves no room to pull";
}

TEST_F(Carrying, PushingMovesTheBoxAheadPullingDragsItAlong)
{
    loadBox(0.1f);
    player->setAction();
    runGameSeconds(0.3);
    ASSERT_EQ(player->heldObject(), crate);

    float crateX = crate->transform().position().x;
    hold(Key::Right, 60);
    EXPECT_GT(crate->transform().position().x, crateX + 0.3f);
    EXPECT_EQ(player->heldObject(), crate);
    EXPECT_EQ(player->state(), CPlayer::PlayerBehaviorState::PushBoxIdle);

    crateX = crate->transform().position().x;
    float fromX = playerX();
    hold(Key::Left, 60);
    EXPECT_EQ(player->heldObject(), crate);
    EXPECT_LT(playerX(), fromX - 0.3f);
    // Pulled along at the grab distance.
    EXPECT_NEAR(crate->transform().position().x - playerX(), crateX - fromX, 0.02f);
    EXPECT_EQ(player->state(), CPlayer::PlayerBehaviorState::PullBoxIdle);
}

TEST_F(Carrying, PushSpeedIsSevenTenthsOfTheRunSpeed)
{
    // Without friction the step keeps the velocity the push gave.
    loadBox(0.1f, "", R"(, "components": [{"type": "BoxCollider2D", "friction": 0}])");
    player->setAction();
    runGameSeconds(0.3);
    // Nearer than 0.069: the box is let off the player and pushed.
    crate->transform().setPosition({playerX() + 0.06f + 0.2f, 0, 0});
    auto* body = crate->getComponent<Rigidbody2D>();
    float fastest = 0;
    frame(0.02, [](Input& in) { in.keyEvent(Key::Right, true); });
    for (int i = 0; i < 40; ++i) {
        frame();
        fastest = std::max(fastest, body->velocity().x);
    }
    EXPECT_NEAR(fastest, 0.7f * player->runSpeed, 0.02f);
}

TEST_F(Carrying, LettingGoAndJumping)
{
    loadBox(0.1f);
    player->setAction();
    runGameSeconds(0.3);
    player->ButtonUncatchObject();
    EXPECT_EQ(player->heldObject(), nullptr);
    EXPECT_NE(crate->parent(), &player->gameObject());
    EXPECT_EQ(player->state(), CPlayer::PlayerBehaviorState::Idle);

    // A jump lets go without forcing the idle state.
    player->setAction();
    runGameSeconds(0.3);
    ASSERT_EQ(player->heldObject(), crate);
    player->setJump();
    EXPECT_EQ(player->heldObject(), nullptr);
    EXPECT_EQ(player->state(), CPlayer::PlayerBehaviorState::Jump);
}

TEST_F(Carrying, DyingLetsGo)
{
    loadBox(0.1f);
    player->setAction();
    runGameSeconds(0.3);
    player->onDie();
    EXPECT_EQ(player->heldObject(), nullptr);
    EXPECT_NE(crate->parent(), &player->gameObject());
}

TEST_F(Carrying, AHeldCartKeepsItsHeightAndIsPushedAhead)
{
    // Its height marker holds it a little above where it rolls.
    loadSwitches(R"({"template": "cart", "name": "Cart", "position": [0.4, 0, 0],
                     "components": [{"type": "CFixedPosition", "fFixedPositionY": 0.03}]},)");
    GameObject* cart = engine().find("Cart");
    frames(10);
    float height = 0.03f;
    player->setAction();
    runGameSeconds(0.3);
    ASSERT_EQ(player->heldObject(), cart);
    EXPECT_NE(cart->parent(), &player->gameObject()) << "a cart rolls on its wheels, it is not carried";
    cart->transform().setPosition({cart->transform().position().x, height + 0.05f, 0});
    frame();
    EXPECT_NEAR(cart->transform().position().y, height, 1e-4);
    float cartX = cart->transform().position().x;
    hold(Key::Right, 60);
    EXPECT_EQ(player->heldObject(), cart);
    EXPECT_GT(cart->transform().position().x, cartX + 0.3f);
}

struct LetGoRow {
    const char* name;
    bool cart;
    /// The gap the side ray finds once the held object has slid away.
    float gap;
    bool held;
};

void PrintTo(const LetGoRow& r, std::ostream* os) { *os << r.name; }

class LetGoGap : public SwitchTableTest<LetGoRow> {};

TEST_P(LetGoGap, AHeldObjectSlidOffFartherThanTwelveHundredthsIsLetGo)
{
    const LetGoRow& row = GetParam();
    // Kinematic, so that only the test moves it; its near face 0.1 ahead of the player's centre.
    loadSwitches(std::string(R"({"template": ")") + (row.cart ? "cart" : "box") + R"(", "name": "Held", "position": )" +
                 vec(0.1f + (row.cart ? 0.3f : 0.2f), 0) + R"(, "components": [{"type": "Rigidbody2D", "bodyType": "kinematic"}]},)");
    GameObject* held = engine().find("Held");
    frames(10);
    player->setAction();
    ASSERT_EQ(player->heldObject(), held);
    runGameSeconds(0.3);
    ASSERT_FALSE(player->steppingToGrab());
    // Slid off to the gap: the object's near face that far from the player's centre.
    float face = held->getComponent<BoxCollider2D>()->bounds().min().x;
    Vec3 at = held->transform().position();
    held->transform().setPosition({at.x + player->transform().position().x + row.gap - face, at.y, at.z});
    frames(2);
    EXPECT_EQ(player->heldObject() == held, row.held);
    if (!row.held) {
        EXPECT_EQ(player->state(), CPlayer::PlayerBehaviorState::Idle) << "let go to idle";
        EXPECT_NE(held->parent(), &player->gameObject());
    }
}

INSTANTIATE_TEST_SUITE_P(Gaps, LetGoGap,
                         ::testing::Values(LetGoRow{"boxAtAGapOf0_115", false, 0.115f, true},
                                           LetGoRow{"boxAtAGapOf0_125", false, 0.125f, false},
                                           LetGoRow{"cartAtAGapOf0_115", true, 0.115f, true},
                                           LetGoRow{"cartAtAGapOf0_125", true, 0.125f, false}),
                         [](const auto& info) { return std::string(info.param.name); });

struct SeamRow {
    int fps;
    /// The cart's near face this far right of the player's centre as the hand takes it.
    float gap;
    /// Frames between the grab step's end and the first frame of the push.
    int wait;
};

void PrintTo(const SeamRow& r, std::ostream* os) { *os << r.fps << " fps, gap " << r.gap << ", wait " << r.wait; }

class CartOverAFlushSeam : public SwitchTableTest<SeamRow> {};

// A slab set into the floor, its top flush with it, 0.6 ahead of the cart: a cart that meets its
// edge rolling by itself stops dead on it, and the player, who walks through carts, walks on past.
TEST_P(CartOverAFlushSeam, IsPushedOverWhicheverFrameThePushBegan)
{
    const SeamRow& row = GetParam();
    const double dt = 1.0 / row.fps;
    const float seam = row.gap + 0.6f + 0.6f;
    loadSwitches(R"({"template": "cart", "name": "Cart", "position": )" + vec(row.gap + 0.3f, 0) + R"(},
                    {"name": "Slab", "position": )" + vec(seam + 1.5f, -0.05f) + R"(,
                     "components": [{"type": "BoxCollider2D", "size": [3, 0.1]}]},)");
    GameObject* cart = engine().find("Cart");
    frames(10, dt);
    player->setAction();
    ASSERT_EQ(player->heldObject(), cart);
    for (int i = 0; i < 200 && player->steppingToGrab(); ++i)
        frame(dt);
    frames(row.wait, dt);
    frame(dt, [](Input& in) { in.keyEvent(Key::Right, true); });
    // 2.5 s of game time at the stage's speed of 0.8: at half the run speed, 1.25 along.
    for (int i = 0; i < static_cast<int>(2.5 / 0.8 * row.fps); ++i)
        frame(dt);
    EXPECT_EQ(player->heldObject(), cart);
    EXPECT_GT(cart->getComponent<BoxCollider2D>()->bounds().min().x, seam) << "the whole cart is over the seam";
}

std::vector<SeamRow> seamRows()
{
    std::vector<SeamRow> rows;
    for (int fps : {30, 40, 50, 60})
        for (float gap : {0.08f, 0.11f, 0.14f, 0.17f})
            for (int wait = 0; wait < 3; ++wait)
                rows.push_back({fps, gap, wait});
    return rows;
}

INSTANTIATE_TEST_SUITE_P(GrabsAndRates, CartOverAFlushSeam, ::testing::ValuesIn(seamRows()), [](const auto& info) {
    const SeamRow& r = info.param;
    return "at" + std::to_string(r.fps) + "fps_gap" + std::to_string(std::lround(r.gap * 100)) + "_wait" +
           std::to_string(r.wait);
});

} // namespace
} // namespace gloam::test
