// The action button at a switch: the walk to its spot, the turn, the use animation whose event
// works the switch, the lock, and the presses that cannot act.
#include "game/objects/gear_stick.h"
#include "../objects/switch_fixture.h"

namespace gloam::test {
namespace {

class SwitchUse : public SwitchTest {
protected:
    /// A gear stick just right of the player, its spot 0.05 to the player's right.
    void loadStick(const std::string& fields = probeLists(), float delay = 0.5f)
    {
        loadSwitches(R"({"template": "gear-stick", "name": "Stick", "position": [0.3, 0, 0],
                         "overrides": {"TargetPosition": {"position": [-0.25, 0, 0]}},
                         "components": [{"type": "CGearStick", "fTriggerOnDelay": )" + num(delay) + ", " + fields + "}]},");
        stick = &component<CGearStick>("Stick");
        frames(10);
    }
    CGearStick* stick = nullptr;
};

TEST_F(SwitchUse, WalksToTheSpotPullsTheLeverAndTheListRunsAfterTheDelay)
{
    loadStick();
    ASSERT_EQ(player->touchedSwitch(), engine().find("Stick"));
    player->setAction();
    EXPECT_TRUE(player->walkingToSwitch());
    EXPECT_EQ(player->state(), CPlayer::PlayerBehaviorState::Walk);
    runGameSeconds(0.2);
    EXPECT_FALSE(player->walkingToSwitch());
    EXPECT_NEAR(player->transform().position().x, 0.05f, 1e-3f);
    EXPECT_EQ(player->state(), CPlayer::PlayerBehaviorState::PushLever);
    // Locked for 2.5 s plus the stick's delay, counting from the arrival.
    EXPECT_LT(player->stunDelay(), -2.8f);

    runGameSeconds(1.0);
    EXPECT_TRUE(stick->IsOn());
    EXPECT_EQ(probe->ons, 0);
    runGameSeconds(0.6);
    EXPECT_EQ(probe->ons, 1);
    EXPECT_EQ(player->state(), CPlayer::PlayerBehaviorState::Idle);
}

TEST_F(SwitchUse, PressesThatCannotAct)
{
    // Without a TriggerOn list the stick cannot be switched on by the player.
    loadStick(R"("TriggerOff": [{"target": "/Probe", "component": "SwitchProbe", "op": "off"}])");
    player->setAction();
    EXPECT_FALSE(player->walkingToSwitch());
}

TEST_F(SwitchUse, ASecondPressWithinThreeSecondsDoesNothing)
{
    loadStick(probeLists(), 0);
    player->setAction();
    runGameSeconds(2.8);
    ASSERT_TRUE(stick->IsOn());
    // The lock of 2.5 s from the arrival has passed, but not 3 s since the press.
    ASSERT_GE(player->stunDelay(), 0);
    player->setAction();
    EXPECT_FALSE(player->walkingToSwitch());
    runGameSeconds(0.3);
    player->setAction();
    EXPECT_TRUE(player->walkingToSwitch());
}

TEST_F(SwitchUse, LeavingTheAreaCancelsTheWalk)
{
    loadStick();
    player->setAction();
    player->setTouchTrigger(nullptr);
    EXPECT_FALSE(player->walkingToSwitch());
}

} // namespace
} // namespace gloam::test
