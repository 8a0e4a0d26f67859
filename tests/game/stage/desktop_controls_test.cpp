// Keys beside the touch controls: they feed the same requests, and a held move key wins.
#include "stage_fixture.h"

namespace gloam::test {
namespace {

// Drives the stage with key events and checks what the player and the desktop controls make of
// them. Each press or release is fed into the input of one 0.02 s frame, so its effect can be
// checked as soon as the helper returns. A key stays down until its release is sent, and the tests
// use this to overlap keys with touches, a second key, a death and the pause.
class Keys : public StageTest {
protected:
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
        // Taken anew for each key, because the player starts where the previous case left him.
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
    // A new finger lands while the key still rules. Releasing the key must hand the move to it, so
    // the player turns left without stopping.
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
    // Left is still down, so letting go of D falls back to it instead of stopping the player.
    release(Key::D);
    EXPECT_FALSE(player->facingRight());
    EXPECT_TRUE(player->isMoving());
}

TEST_F(Keys, JumpKeysJump)
{
    loadStage();
    // No key is released in this loop: W is pressed with Space still down, and Up with both. Each
    // jump must come from the new press alone.
    for (Key k : {Key::Space, Key::W, Key::Up}) {
        SCOPED_TRACE(std::string(keyName(k)));
        frames(60); // landed from the one before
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
    // The limit of 100 frames turns a respawn that never comes into a failed assertion instead of
    // an endless loop.
    for (int i = 0; i < 100 && player->isDie(); ++i)
        frame();
    ASSERT_FALSE(player->isDie());
    frames(30);
    // No release was sent, so both keys are still down here, yet the controls must no longer count
    // them as held.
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

} // namespace
} // namespace gloam::test
