// Keys beside the touch controls: they feed the same requests, and a held move key wins.
#include "game/progress/key_bindings.h"
#include "stage_fixture.h"

namespace gloam::test {
namespace {

// Sends key events into a running stage and checks what the player and the pause panel make of
// them. press and release each deliver one event and run a frame, so a check right after them sees
// the result, and the key counts as held in between. The bindings are shared beyond one test,
// which is why the destructor puts the defaults back, even when an ASSERT ends a test early.
class Keys : public StageTest {
protected:
    ~Keys() override { KeyBindings::set(KeyBindings::defaults()); }
    bool grounded() { return player->gameObject().getComponent<CharacterController2D>()->isGrounded(); }
    void press(Key k) { frame(0.02, [k](Input& in) { in.keyEvent(k, true); }); }
    void release(Key k) { frame(0.02, [k](Input& in) { in.keyEvent(k, false); }); }
};

TEST_F(Keys, MoveKeysMoveWhileHeld)
{
    loadStage();
    frames(3);
    struct Case {
        Key key;
        bool right;
    };
    for (const Case& c : {Case{Key::Right, true}, Case{Key::D, true}, Case{Key::Left, false}, Case{Key::A, false}}) {
        SCOPED_TRACE(std::string(keyName(c.key)));
        // Measured afresh for each key, as the player goes on from where the last one left it.
        float x = player->transform().position().x;
        press(c.key);
        frames(20);
        EXPECT_TRUE(player->isMoving());
        EXPECT_EQ(player->facingRight(), c.right);
        EXPECT_EQ(player->transform().position().x > x, c.right);
        release(c.key);
        EXPECT_FALSE(player->isMoving());
    }
}

TEST_F(Keys, HeldKeyWinsOverTheTouchAndTheTouchComesBack)
{
    loadStage();
    frames(3);
    touch(0, TouchPhase::Began, -600); // moves left
    press(Key::Right);
    EXPECT_TRUE(player->facingRight());
    EXPECT_EQ(game->moveTouchId(), 0) << "the finger is still tracked";
    touch(0, TouchPhase::Ended, -600);
    EXPECT_TRUE(player->isMoving()) << "a lifted finger does not cancel a key move";
    // A new finger goes down on the left while Right is still held, so releasing the key has a
    // touch to fall back on: the player must turn round without stopping.
    touch(1, TouchPhase::Began, -600);
    release(Key::Right);
    EXPECT_TRUE(player->isMoving());
    EXPECT_FALSE(player->facingRight());
}

TEST_F(Keys, BothDirectionsHeldTheLastPressedCounts)
{
    loadStage();
    frames(3);
    press(Key::Left);
    press(Key::D);
    EXPECT_TRUE(player->facingRight());
    // Left has been down all along, so letting go of D hands the move back to it instead of ending
    // it.
    release(Key::D);
    EXPECT_FALSE(player->facingRight());
    EXPECT_TRUE(player->isMoving());
}

TEST_F(Keys, JumpKeysJump)
{
    loadStage();
    for (Key k : {Key::Space, Key::W, Key::Up}) {
        SCOPED_TRACE(std::string(keyName(k)));
        frames(60); // landed from the one before
        // Standing is required first, or a Jump state left from the key before could pass for a
        // new jump. Earlier keys are still down here, so each press must start its own jump.
        ASSERT_TRUE(player->gameObject().getComponent<CharacterController2D>()->isGrounded());
        press(k);
        frames(10);
        EXPECT_EQ(player->state(), CPlayer::PlayerBehaviorState::Jump);
        EXPECT_GT(player->transform().position().y, 0.1f);
    }
}

TEST_F(Keys, HeldThroughARespawnTheyMustBePressedAgain)
{
    loadStage();
    frames(3);
    float start = player->transform().position().x;
    press(Key::Right);
    press(Key::E);
    frames(20);
    ASSERT_GT(player->transform().position().x, start + 0.1f);
    player->onDie();
    // Bounded, so a death that never ends fails the assertion below instead of hanging the test.
    for (int i = 0; i < 100 && player->isDie(); ++i)
        frame();
    ASSERT_FALSE(player->isDie());
    // Both keys are still down through these frames; had the hold outlived the respawn, the player
    // would have walked away from start.
    frames(30);
    EXPECT_FALSE(game->desktopControls().moveHeld());
    EXPECT_FALSE(game->desktopControls().actionHeld());
    EXPECT_FALSE(player->isMoving());
    EXPECT_NEAR(player->transform().position().x, start, 1e-4);

    release(Key::Right);
    press(Key::Right);
    frames(10);
    EXPECT_TRUE(player->isMoving());
    EXPECT_GT(player->transform().position().x, start + 0.05f);
}

TEST_F(Keys, IgnoredWhileThePauseIsOpen)
{
    loadStage();
    frames(130); // past the opening fade
    game->OnPuase();
    press(Key::Right);
    EXPECT_FALSE(game->desktopControls().moveHeld());
    EXPECT_FALSE(player->isMoving());
}

TEST_F(Keys, AChangedKeyWorksAndTheOldOneNoLongerDoes)
{
    KeyBindings b = KeyBindings::defaults();
    // The last number picks which of the action's keys is replaced: 0 takes Space from Jump, 1
    // takes D from Right. The change stays in the local b until set puts it in force.
    ASSERT_EQ(b.assign({Action::Jump, false, 0}, Key::J), KeyBindings::Refusal::None);
    ASSERT_EQ(b.assign({Action::Right, false, 1}, Key::L), KeyBindings::Refusal::None);
    KeyBindings::set(b);
    loadStage();
    frames(60);
    // Checked first, since a player still in the air would not show whether Space jumps.
    ASSERT_TRUE(grounded());

    press(Key::Space);
    frames(10);
    EXPECT_NE(player->state(), CPlayer::PlayerBehaviorState::Jump) << "Space no longer jumps";
    EXPECT_LT(player->transform().position().y, 0.01f);
    release(Key::Space);
    press(Key::J);
    frames(10);
    EXPECT_EQ(player->state(), CPlayer::PlayerBehaviorState::Jump);
    EXPECT_GT(player->transform().position().y, 0.1f);
    release(Key::J);

    frames(60);
    press(Key::D);
    frames(5);
    EXPECT_FALSE(player->isMoving()) << "D no longer walks right";
    release(Key::D);
    press(Key::L);
    frames(5);
    EXPECT_TRUE(player->isMoving());
    EXPECT_TRUE(player->facingRight());
}

TEST_F(Keys, AControllerPlaysByItsOwnButtons)
{
    loadStage();
    frames(60);
    float x = player->transform().position().x;
    press(Key::StickLeft);
    frames(10);
    EXPECT_LT(player->transform().position().x, x - 0.05f);
    release(Key::StickLeft);
    frames(60);
    press(Key::PadA);
    frames(10);
    EXPECT_GT(player->transform().position().y, 0.1f);
}

TEST_F(Keys, APauseKeyOpensThePanelAndClosesIt)
{
    loadStage();
    frames(130); // past the opening fade
    for (Key k : {Key::P, Key::PadStart}) {
        SCOPED_TRACE(std::string(keyName(k)));
        press(k);
        EXPECT_TRUE(game->pauseShown());
        EXPECT_EQ(engine().time().timeScale(), 0);
        // Time stands still while the panel is open, yet keys must still be read, or the second
        // press could not close it. The release makes that a new press.
        release(k);
        press(k);
        EXPECT_FALSE(game->pauseShown());
        EXPECT_FLOAT_EQ(engine().time().timeScale(), CGame::kPlayTimeScale);
        release(k);
        frames(30); // the panel's closing fade
    }
}

} // namespace
} // namespace gloam::test
