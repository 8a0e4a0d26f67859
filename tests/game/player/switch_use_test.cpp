// The action button at a switch: the walk to its spot, the turn, the use animation whose event
// works the switch, the lock, and the presses that cannot act.
#include "game/objects/elevator.h"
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

struct ElevatorPressRow {
    const char* name;
    /// Lists of the elevator, replacing its own ("" keeps them).
    const char* lists;
    /// Pulls before the press (each flips it and disables it until its ride is over), and
    /// whether it has been made ready again since.
    int pulls;
    bool enabled;
    bool works;
};

void PrintTo(const ElevatorPressRow& r, std::ostream* os) { *os << r.name; }

class ElevatorPress : public SwitchTableTest<ElevatorPressRow> {};

TEST_P(ElevatorPress, IsRefusedWhileDisabledOrOnWithNothingToRunAndAllowedOffEvenWithNothingToRun)
{
    const ElevatorPressRow& row = GetParam();
    std::string fields = *row.lists ? std::string(R"(, "components": [{"type": "CElevator", )") + row.lists + "}]" : "";
    loadSwitches(R"({"template": "elevator", "name": "Lift", "position": [0.3, 0, 0])" + fields + "},");
    frames(10);
    ASSERT_EQ(player->touchedSwitch(), engine().find("Lift"));
    auto& lift = component<CElevator>("Lift");
    for (int i = 0; i < row.pulls; ++i)
        lift.useSwitch();
    if (row.enabled)
        lift.enableSwitch();
    player->setAction();
    EXPECT_EQ(player->walkingToSwitch(), row.works);
}

INSTANTIATE_TEST_SUITE_P(
    States, ElevatorPress,
    ::testing::Values(ElevatorPressRow{"readyAndOff", "", 0, false, true},
                      ElevatorPressRow{"offWithNoListToRunOn", R"("TriggerOn": [])", 0, false, true},
                      ElevatorPressRow{"ridingIsDisabled", "", 1, false, false},
                      ElevatorPressRow{"readyAgainAndOn", "", 1, true, true},
                      ElevatorPressRow{"onWithNoListToRunOff", R"("TriggerOff": [])", 1, true, false},
                      ElevatorPressRow{"disabledWithNoListToRunOn", R"("TriggerOn": [])", 2, false, false}),
    [](const auto& info) { return std::string(info.param.name); });

struct FacingRow {
    const char* name;
    const char* templateName;
    float switchX;
    /// Its TargetPosition, from the switch.
    float spotFromSwitch;
    /// The model's yaw one frame into the walk: 90 when already facing the spot, else the first
    /// step of a turn from yaw 0 (1.5 × 0.016 s × 5 × ±90 degrees).
    float walkYaw;
    /// Its yaw once arrived and turned: 90 faces right, 270 left.
    float usingYaw;
};

void PrintTo(const FacingRow& r, std::ostream* os) { *os << r.name; }

class FacingTheSwitch : public SwitchTableTest<FacingRow> {};

TEST_P(FacingTheSwitch, TurnsToTheSpotToWalkThereThenToTheSwitchToUseIt)
{
    const FacingRow& row = GetParam();
    // The player starts at x = 0 facing right.
    const bool stick = std::string(row.templateName) == "gear-stick";
    loadSwitches(std::string(R"({"template": ")") + row.templateName + R"(", "name": "Switch", "position": )" +
                 vec(row.switchX, 0) + R"(, "overrides": {"TargetPosition": {"position": )" + vec(row.spotFromSwitch, 0) +
                 "}}" + (stick ? R"(, "components": [{"type": "CGearStick", )" + probeLists() + "}]" : "") + "},");
    frames(10);
    ASSERT_EQ(player->touchedSwitch(), engine().find("Switch"));
    auto yaw = [this] {
        float y = Etc::getChildGameObject(&player->gameObject(), "selka")->transform().localEulerAngles().y;
        return y < 0 ? y + 360 : y;
    };
    ASSERT_NEAR(yaw(), 90, 1e-3);
    player->setAction();
    ASSERT_TRUE(player->walkingToSwitch());
    frame();
    EXPECT_NEAR(yaw(), row.walkYaw, 0.05f);
    for (int i = 0; i < 200 && player->walkingToSwitch(); ++i)
        frame();
    EXPECT_NEAR(player->transform().position().x, row.switchX + row.spotFromSwitch, 1e-3f) << "at the spot";
    runGameSeconds(0.3);
    EXPECT_NEAR(yaw(), row.usingYaw, 1e-3);
}

INSTANTIATE_TEST_SUITE_P(
    Spots, FacingTheSwitch,
    ::testing::Values(FacingRow{"spotAheadSwitchBeyondIt", "gear-stick", 0.4f, -0.25f, 90, 90},
                      FacingRow{"spotAheadSwitchBeforeIt", "gear-stick", 0.1f, 0.2f, 90, 270},
                      FacingRow{"spotBehindSwitchBeyondIt", "gear-stick", -0.4f, 0.25f, 349.2f, 270},
                      FacingRow{"spotBehindSwitchBeforeIt", "gear-stick", -0.1f, -0.2f, 349.2f, 90},
                      // An elevator's lever is always faced from its left.
                      FacingRow{"anElevatorsSpotBeyondIt", "elevator", -0.4f, 0.25f, 349.2f, 90}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace gloam::test
