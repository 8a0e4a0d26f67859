// Pieces that work with the player and the stage: the exit door and the walk into it, force
// areas on the player, deadly lights, blinking objects and their reset after a death.
#include "game/objects/blink_object.h"
#include "game/objects/blink_wall.h"
#include "game/objects/door.h"
#include "game/objects/elevator.h"
#include "game/objects/force_area.h"
#include "game/objects/light.h"
#include "game/objects/move_object.h"
#include "game/objects/prop.h"
#include "game/objects/swing_door.h"
#include "game/player/player_fixture.h"
#include "game/stage/stage_fixture.h"
#include "platform/audio/audio_source.h"
#include "platform/light/light2d.h"
#include "platform/light/light_system.h"
#include "platform/physics/rigidbody2d.h"
#include "platform/render/material.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/sprite_renderer.h"
#include "support/alloc_hook.h"

#include <algorithm>

namespace gloam::test {
namespace {

using State = CPlayer::PlayerBehaviorState;

class StagePieces : public StageTest {
protected:
    /// A finger held for n frames: near the middle walks right, far left walks left.
    void walk(bool right, int n)
    {
        touch(0, TouchPhase::Began, right ? -300.0f : -0.45f * Etc::fScreenWidth);
        frames(n - 1);
        touch(0, TouchPhase::Ended, 0);
    }
    /// Walks until done() holds, for at most n frames.
    template <class Done>
    void walkUntil(bool right, int n, Done done)
    {
        touch(0, TouchPhase::Began, right ? -300.0f : -0.45f * Etc::fScreenWidth);
        for (int i = 0; i < n && !done(); ++i)
            frame();
        touch(0, TouchPhase::Ended, 0);
    }
    float yaw() { return find("selka")->transform().localEulerAngles().y; }
    float cut() { return MaterialLibrary::global().get("player-dissolve").getFloat("_Cut", -1); }
};

/// The exit door at x = 1.5 on the stage's "door": a trigger, a clip whose events let the player
/// in at 0.6 s and clear the stage at 1.4 s.
constexpr const char* kDoorOverride = R"({"door": {"position": [1.5, 0, 0], "children": [
    {"name": "ExitDoor", "layer": 2, "components": [
        {"type": "BoxCollider2D", "isTrigger": true, "size": [0.3, 0.8], "offset": [0, 0.4]},
        {"type": "AudioSource", "playOnAwake": false},
        {"type": "Animation", "defaultClip": "open", "playAutomatically": false, "clips": [
            {"name": "open", "length": 1.4, "events": [[0.1, "Ani_playOpenSound"], [0.6, "onPlayerAnimation"],
                                                      [1.2, "Ani_playCloseSound"], [1.4, "onFinishAnimation"]]}]},
        {"type": "CDoor", "clips": ["door-open", "door-close"],
         "GameClear": [{"target": "/Stage", "component": "CGame", "op": "gameClear"}]}]}]}})";

TEST_F(StagePieces, DoorIgnoresThePlayerWithoutTheKeyAndTakesItInWithTheKey)
{
    loadStage(kDoorOverride);
    auto* door = find("ExitDoor")->getComponent<CDoor>();
    frames(40);
    walk(true, 160);
    EXPECT_GT(player->transform().position().x, 2.2f) << "walked through the shut door";
    EXPECT_FALSE(door->entered());
    EXPECT_FALSE(player->isMovingToDoor());

    // Back with the key, from the right: the player turns left and walks to the door's x.
    player->hasKey = true;
    walkUntil(false, 200, [&] { return door->entered(); });
    ASSERT_TRUE(door->entered());
    EXPECT_TRUE(player->isMovingToDoor());
    EXPECT_EQ(player->state(), State::Run);
    walk(true, 20); // input is locked now
    EXPECT_FALSE(player->isMoving());
    for (int i = 0; i < 100 && std::fabs(player->transform().position().x - 1.5f) > 1e-4f; ++i)
        frame();
    EXPECT_NEAR(player->transform().position().x, 1.5f, 1e-4);
    frame();
    EXPECT_EQ(player->state(), State::Idle);
    EXPECT_NEAR(yaw(), 270, 1e-3) << "facing left, towards the door";

    // The clip lets the player in and dissolves it, then clears the stage once it ends.
    for (int i = 0; i < 200 && !game->isStageCleared(); ++i)
        frame();
    EXPECT_TRUE(player->isInDoor());
    EXPECT_TRUE(game->isStageCleared());
    EXPECT_NEAR(cut(), 0.31f, 0.021f);
}

TEST_F(StagePieces, DoorEnteredFromTheLeftKeepsFacingRight)
{
    loadStage(kDoorOverride);
    player->hasKey = true;
    frames(40);
    // Far enough for the player's slim body to reach the door's area.
    walk(true, 100);
    ASSERT_TRUE(player->isMovingToDoor());
    frames(60);
    EXPECT_NEAR(player->transform().position().x, 1.5f, 1e-4);
    EXPECT_NEAR(yaw(), 90, 1e-3);
    EXPECT_EQ(player->state(), State::Idle);
}

TEST_F(StagePieces, OnFinishPointWalksAtSixTenthsAUnitASecondAndDissolvesAtOneAndAHalf)
{
    loadStage(kDoorOverride);
    frames(40); // faded in
    ASSERT_EQ(cut(), 0);
    float dt = engine().time().deltaTime();
    player->onFinishPoint();
    float x0 = player->transform().position().x;
    frames(10);
    EXPECT_NEAR(player->transform().position().x - x0, 10 * 0.6f * dt, 1e-4);

    player->onInDoorPlayerAnimation();
    frames(5);
    // The fade-in step takes nothing off the first frame, when the value is still 0.
    EXPECT_NEAR(cut(), 2 * dt + 4 * 1.5f * dt, 1e-4);
    frames(40);
    EXPECT_NEAR(cut(), 0.31f, 0.021f) << "hovers at fully dissolved";
}

TEST_F(StagePieces, DoorInitLetsThePlayerInAgain)
{
    loadStage(kDoorOverride);
    auto* door = find("ExitDoor")->getComponent<CDoor>();
    player->hasKey = true;
    frames(40);
    // Far enough for the player's slim body to reach the door's area.
    walk(true, 100);
    ASSERT_TRUE(door->entered());
    game->ObjectTypeCheckInit(find("ExitDoor"));
    EXPECT_FALSE(door->entered());
}

TEST_F(StagePieces, TheDoorLocksTheControlsForTenSeconds)
{
    loadStage(kDoorOverride);
    frames(40);
    player->onFinishPoint();
    EXPECT_FLOAT_EQ(player->stunDelay(), -10);
    double start = engine().time().timeAsDouble();
    while (engine().time().timeAsDouble() - start < 9.9)
        frame();
    player->setMove(false);
    player->setJump();
    EXPECT_FALSE(player->isMoving()) << "still locked at 9.9 s";
    EXPECT_NE(player->state(), State::Jump);
    while (engine().time().timeAsDouble() - start < 10.02)
        frame();
    EXPECT_GE(player->stunDelay(), 0);
    player->setMove(false);
    EXPECT_TRUE(player->isMoving()) << "free again after 10 s";
}

struct DoorTurnRow {
    const char* name;
    float x;
    bool facingRight;
    /// The model's yaw a frame later: as it was, or the first step of a turn from 0
    /// (1.5 × 0.016 s × 5 × ±90 degrees); and once turned.
    float nextYaw;
    float endYaw;
};

void PrintTo(const DoorTurnRow& r, std::ostream* os) { *os << r.name; }

class DoorTurn : public StageTestWithParam<DoorTurnRow> {
protected:
    float yaw()
    {
        float y = Etc::getChildGameObject(root(), "selka")->transform().localEulerAngles().y;
        return y < 0 ? y + 360 : y;
    }
};

TEST_P(DoorTurn, ThePlayerTurnsToTheDoorUnlessItFacesItAlready)
{
    const DoorTurnRow& row = GetParam();
    loadStage(kDoorOverride);
    frames(40);
    if (!row.facingRight) {
        player->setMove(false);
        frame();
        player->setMoveCancel();
        frames(20);
    }
    player->transform().setPosition({row.x, 0, -0.2f});
    frames(2);
    ASSERT_NEAR(yaw(), row.facingRight ? 90 : 270, 1e-3);
    player->onFinishPoint();
    frame();
    EXPECT_NEAR(yaw(), row.nextYaw, 0.05f);
    frames(30);
    EXPECT_NEAR(yaw(), row.endYaw, 1e-3);
}

// The door's "door" object stands at x = 1.5.
INSTANTIATE_TEST_SUITE_P(StagePieces, DoorTurn,
                         ::testing::Values(DoorTurnRow{"fromTheLeftFacingIt", 1.0f, true, 90, 90},
                                           DoorTurnRow{"fromTheLeftFacingAway", 1.0f, false, 10.8f, 90},
                                           DoorTurnRow{"fromTheRightFacingIt", 2.0f, false, 270, 270},
                                           DoorTurnRow{"fromTheRightFacingAway", 2.0f, true, 349.2f, 270}),
                         [](const auto& info) { return std::string(info.param.name); });

/// A 1 x 2 area at x = 1.5 that changes the player's gravity to -4.
constexpr const char* kPlayerArea = R"({"name": "LowGravity", "position": [1.5, 1, 0], "layer": 2, "components": [
    {"type": "BoxCollider2D", "isTrigger": true, "size": [1, 2]},
    {"type": "CForceArea", "isOn": true, "usePlayerGravity": true, "PlayerGravityScale": -4}]},)";

TEST_F(StagePieces, ForceAreaChangesThePlayersGravityInsideAndRestoresItOutside)
{
    loadStage("{}", kPlayerArea);
    player->gravity = -7; // whatever it was, the way out restores the player's own
    player->jumpHeight = 0.3f;
    frames(40);
    walkUntil(true, 200, [&] { return player->gravity == -4; });
    EXPECT_FLOAT_EQ(player->gravity, -4);
    EXPECT_FLOAT_EQ(player->jumpHeight, 1);
    walkUntil(true, 200, [&] { return player->gravity != -4; });
    EXPECT_GT(player->transform().position().x, 2);
    EXPECT_FLOAT_EQ(player->gravity, -10);
    EXPECT_FLOAT_EQ(player->jumpHeight, 0.5f);
}

TEST_F(StagePieces, SwitchingTheAreaOffWithThePlayerInsideRestoresGravity)
{
    loadStage("{}", kPlayerArea);
    player->transform().setPosition({1.5f, 0, -0.2f});
    frames(5);
    ASSERT_FLOAT_EQ(player->gravity, -4);
    engine().find("LowGravity")->getComponent<CForceArea>()->disable();
    frames(2);
    EXPECT_FLOAT_EQ(player->gravity, -10);
}

struct AreaJumpCase {
    const char* name;
    float x;
    double fps;
    float jumpHeight;
    float apex;
};

void PrintTo(const AreaJumpCase& c, std::ostream* os) { *os << c.name; }

class AreaJump : public StageTestWithParam<AreaJumpCase> { };

// The area's apex of 1 holds for every jump made inside, not only the first after entering; slow
// frame rates add the same allowance as on the normal jump, so the apex reached stays put.
TEST_P(AreaJump, EveryJumpInsideReachesTheAreasApex)
{
    const AreaJumpCase& k = GetParam();
    loadStage("{}", kPlayerArea);
    player->transform().setPosition({k.x, 0, -0.2f});
    frames(200, 1.0 / k.fps); // the smoothed frame time settles on this rate
    for (int jump = 1; jump <= 2; ++jump) {
        SCOPED_TRACE(jump);
        player->setJump();
        float top = 0;
        bool grounded = false;
        for (int i = 0; i < 400 && !grounded; ++i) {
            frame(1.0 / k.fps);
            top = std::max(top, player->transform().position().y);
            grounded = i > 2 && engine().findComponent<CharacterController2D>()->isGrounded();
        }
        ASSERT_TRUE(grounded);
        EXPECT_FLOAT_EQ(player->jumpHeight, k.jumpHeight);
        EXPECT_NEAR(top, k.apex, 0.04f);
        frames(5, 1.0 / k.fps);
    }
}

INSTANTIATE_TEST_SUITE_P(StagePieces, AreaJump,
    ::testing::Values(AreaJumpCase{"OutsideAt50Fps", -1, 50, 0.5f, 0.5f},
                      AreaJumpCase{"InsideAt50Fps", 1.5f, 50, 1, 1},
                      AreaJumpCase{"InsideAt20Fps", 1.5f, 20, 1.08f, 1}),
    [](const auto& info) { return std::string(info.param.name); });

/// A lamp with its cone mesh and light, turned to 20 degrees.
std::string lamp(const std::string& name, bool defaultOn)
{
    return R"({"name": ")" + name + R"(", "position": [0, 2, 0], "rotation": [0, 0, 20], "components": [
        {"type": "MeshRenderer", "mesh": "light-cone"},
        {"type": "Light2D", "coneAngle": 30, "range": 3},
        {"type": "CLight", "DefaultOn": )" +
           (defaultOn ? "true" : "false") + "}]},";
}

TEST_F(StagePieces, LightsStartAsTheirDefaultAndSwitchAndResetTheirRotation)
{
    loadStage("{}", lamp("Lit", true) + lamp("Dark", false));
    frames(1);
    for (bool defaultOn : {true, false}) {
        GameObject* o = engine().find(defaultOn ? "Lit" : "Dark");
        auto* light = o->getComponent<CLight>();
        auto* cone = o->getComponent<MeshRenderer>();
        auto* beam = o->getComponent<Light2D>();
        EXPECT_EQ(cone->enabled(), defaultOn);
        EXPECT_EQ(beam->enabled(), defaultOn);
        light->offTrigger();
        EXPECT_TRUE(cone->enabled() && beam->enabled()) << "offTrigger lights it";
        light->onTrigger();
        EXPECT_FALSE(cone->enabled() || beam->enabled()) << "onTrigger puts it out";

        o->transform().setLocalEulerAngles({0, 0, 75});
        game->ObjectTypeCheckInit(o);
        EXPECT_EQ(cone->enabled(), defaultOn);
        EXPECT_EQ(beam->enabled(), defaultOn);
        EXPECT_NEAR(o->transform().localEulerAngles().z, 20, 1e-4);
    }
}

TEST_F(StagePieces, BlinkTimingAndResetAfterADeath)
{
    // The lists start and stop a sound, which shows when each ran.
    loadStage("{}", R"({"name": "Blinker", "components": [
        {"type": "AudioSource", "clip": "presser", "playOnAwake": false},
        {"type": "CBlinkObject", "fShowTime": 2, "fCloseTime": 1, "fStartShowTime": 0.5,
         "TriggerOn": [{"target": "/Blinker", "component": "AudioSource", "op": "play"}],
         "TriggerOff": [{"target": "/Blinker", "component": "AudioSource", "op": "stop"}]}]},)");
    GameObject* o = engine().find("Blinker");
    auto* blink = o->getComponent<CBlinkObject>();
    auto* sound = o->getComponent<AudioSource>();
    sound->play();
    engine().time().setTimeScale(1);
    std::vector<std::pair<double, bool>> runs; // game time, shown
    bool shown = blink->isShown();
    double t0 = engine().time().timeAsDouble();
    while (engine().time().timeAsDouble() - t0 < 5.0) {
        frame();
        if (blink->isShown() != shown) {
            shown = blink->isShown();
            runs.emplace_back(engine().time().timeAsDouble() - t0, shown);
            EXPECT_EQ(sound->isPlaying(), shown) << "the list of the phase ran";
        }
    }
    ASSERT_EQ(runs.size(), 3u);
    // Off after 1.5 s, on 1 s later, off 2 s after that; a phase ends in the first frame past
    // its length, so each may run one frame long.
    const std::pair<double, bool> expected[] = {{1.5, false}, {1.0, true}, {2.0, false}};
    double previous = 0;
    for (std::size_t i = 0; i < 3; ++i) {
        double length = runs[i].first - previous;
        previous = runs[i].first;
        EXPECT_GE(length, expected[i].first - 1e-6) << i;
        EXPECT_LE(length, expected[i].first + 0.021) << i;
        EXPECT_EQ(runs[i].second, expected[i].second) << i;
    }

    // A death brings back the shown phase with its head start; init runs no list.
    sound->stop();
    game->ObjectTypeCheckInit(o);
    EXPECT_TRUE(blink->isShown());
    EXPECT_FALSE(sound->isPlaying());
    int framesShown = 0;
    while (blink->isShown() && framesShown < 500) {
        frame();
        ++framesShown;
    }
    EXPECT_NEAR(framesShown * 0.02, 1.5, 0.021);
}


TEST_F(StagePieces, BlinkingWallIsTheLampsShadowOnlyWhileShownAndStandsAgainAfterADeath)
{
    // The player stands under a lamp that shines straight down, shaded by a blinking wall.
    engine().addSystem(std::make_unique<LightSystem>(engine()));
    loadStage(R"({"checkPoint_0": {"components": [{"type": "CCheckPoint", "InitObjects": ["/Shade"]}]}})",
              R"({"name": "Lamp", "position": [0, 2, 0], "components": [{"type": "Light2D", "coneAngle": 30, "range": 3}]},
                 {"template": "blinking-wall", "name": "Shade", "position": [0, 1.2, 0],
                  "components": [{"type": "CBlinkObject", "fShowTime": 1, "fCloseTime": 1}]},)");
    auto* blink = engine().find("Shade")->getComponent<CBlinkObject>();
    GameObject* wallObject = engine().find("Wall");
    ASSERT_NE(wallObject, nullptr);
    auto* wall = wallObject->getComponent<CBlinkWall>();
    auto* collider = wallObject->getComponent<BoxCollider2D>();
    auto* picture = wallObject->getComponent<SpriteRenderer>();
    const float shownAlpha = picture->color.a;

    frames(40);
    EXPECT_FALSE(player->isDie()) << "in the wall's shadow";
    for (int i = 0; i < 100 && blink->isShown(); ++i)
        frame();
    ASSERT_FALSE(blink->isShown());
    EXPECT_FALSE(wall->isShown());
    EXPECT_FALSE(collider->enabled());
    EXPECT_LT(picture->color.a, shownAlpha) << "only an outline is left";
    frames(2);
    EXPECT_TRUE(player->isDie()) << "the lamp sees the player once the wall is gone";

    // The respawn comes early in the hidden phase; the wall stands again with the new shown phase.
    for (int i = 0; i < 200 && player->isDie(); ++i)
        frame();
    ASSERT_FALSE(player->isDie());
    EXPECT_TRUE(blink->isShown());
    EXPECT_TRUE(wall->isShown());
    EXPECT_TRUE(collider->enabled());
    EXPECT_FLOAT_EQ(picture->color.a, shownAlpha);
    frames(20);
    EXPECT_FALSE(player->isDie()) << "back in the shadow";
}

TEST_F(StagePieces, ThePlayerRidesPlatformsAndElevatorsAtEveryFrameRate)
{
    struct Carrier {
        const char* name;
        const char* tag;
        Vec3 to;
    };
    const Carrier carriers[] = {
        {"sideways platform", "TRANSPORT", {3, 1, 0}},
        {"elevator going up", "ELEVATOR", {0, 3, 0}},
        {"elevator going down", "ELEVATOR", {0, 0.3f, 0}},
    };
    for (const Carrier& c : carriers)
        for (int fps : {9, 30, 50, 60}) {
            // A stage of its own for each row.
            struct Fresh : StageTest {
                void TestBody() override {}
                using StageTest::engine;
                using StageTest::frame;
                using StageTest::frames;
                using StageTest::loadStage;
                using StageTest::player;
            } s;
            // A 2-unit slab whose top is at y = 1; the player starts standing on it.
            s.loadStage(R"({"Player": {"position": [0.2, 1, -0.2]}, "checkPoint_0": {"position": [0.2, 1, 0]}})",
                        R"({"name": "Carrier", "tag": ")" + std::string(c.tag) + R"(", "position": [0, 0.9, 0], "components": [
                            {"type": "Rigidbody2D", "bodyType": "kinematic"},
                            {"type": "BoxCollider2D", "size": [2, 0.2]},
                            {"type": "CMoveObject", "isRepeatMoving": false, "destination": )" +
                            vec(c.to.x, c.to.y - 0.1f) + R"(, "returnPosition": [0, 0.9, 0]}]},)");
            GameObject* carrier = s.engine().find("Carrier");
            s.frames(30);
            ASSERT_EQ(s.player->gameObject().parent(), carrier) << c.name;
            carrier->getComponent<CMoveObject>()->isMoveOn();
            double dt = 1.0 / fps;
            float worst = 0;
            for (int i = 0; i < 5 * fps; ++i) {
                s.frame(dt);
                Vec3 off = s.player->transform().position() - carrier->transform().position();
                worst = std::max({worst, std::fabs(off.x - 0.2f), std::fabs(off.y - 0.1f)});
            }
            EXPECT_LT(worst, 0.02f) << c.name << " at " << fps << " fps";
            EXPECT_NEAR(carrier->transform().position().y, c.to.y - 0.1f, 1e-4) << c.name << " at " << fps << " fps";
            EXPECT_EQ(s.player->gameObject().parent(), carrier) << c.name << " at " << fps << " fps";
        }
}

TEST_F(StagePieces, SteadyFramesOfTheSandboxStageAllocateNothing)
{
    // Blinking, sliding, lifting and an elevator ride, all at once.
    engine().addSystem(std::make_unique<LightSystem>(engine()));
    engine().setBuildList({"sandbox-stage"});
    ASSERT_TRUE(engine().loadSceneNow("sandbox-stage"));
    auto* elevator = engine().find("Elevator")->getComponent<CElevator>();
    elevator->useSwitch();
    frames(400); // up, arrived, ready again; every list has run once
    elevator->useSwitch();
    AllocationCounter counter;
    counter.start();
    frames(300);
    EXPECT_EQ(counter.stop(), 0);
    EXPECT_NEAR(engine().find("Elevator")->transform().position().y, 0, 1e-4) << "rode down meanwhile";
}

TEST_F(StagePieces, ARespawnResetsEveryListedPiece)
{
    // One piece of each kind, listed for the stage start; each is changed, then the player dies.
    loadStage(R"({"checkPoint_0": {"components": [{"type": "CCheckPoint", "InitObjects":
                   ["/Slider", "/Crate", "/Gate", "/Blinker", "/Area", "/Lamp", "/Elevator", "/Stage/door/ExitDoor"]}]},
                 "door": {"position": [6, 0, 0], "children": [{"template": "exit-door", "name": "ExitDoor"}]}})",
              R"({"name": "Slider", "position": [-3, 2, 0], "components": [
                     {"type": "CMoveObject", "bMove": true, "destination": [-1, 2, 0], "returnPosition": [-3, 2, 0]}]},
                 {"name": "Crate", "tag": "BOX", "position": [-4, 0.2, 0], "components": [
                     {"type": "Rigidbody2D"}, {"type": "BoxCollider2D", "size": [0.4, 0.4]}, {"type": "CObject"}]},
                 {"template": "swing-door", "name": "Gate", "position": [4, 0, 0]},
                 {"name": "Blinker", "components": [{"type": "CBlinkObject", "fShowTime": 0.3, "fCloseTime": 5}]},
                 {"template": "force-area", "name": "Area", "position": [-6, 0, 0]},
                 )" + lamp("Lamp", true) +
                  R"({"template": "elevator", "name": "Elevator", "position": [3, 0, 0], "components": [
                     {"type": "CMoveObject", "destination": [3, 2, 0], "returnPosition": [3, 0, 0]}]},)");
    frames(10);
    auto* slider = engine().find("Slider")->getComponent<CMoveObject>();
    GameObject* crate = engine().find("Crate");
    auto* gate = engine().find("Gate")->getComponent<CSwingDoor>();
    auto* blink = engine().find("Blinker")->getComponent<CBlinkObject>();
    auto* area = engine().find("Area")->getComponent<CForceArea>();
    auto* lampLight = engine().find("Lamp")->getComponent<CLight>();
    auto* elevator = engine().find("Elevator")->getComponent<CElevator>();
    auto* door = find("ExitDoor")->getComponent<CDoor>();

    slider->isMoveStop();
    crate->transform().setPosition({-2, 3, 0});
    gate->onTrigger();
    area->disable();
    lampLight->onTrigger();
    elevator->useSwitch();
    player->hasKey = true;
    player->transform().setPosition({6, 0, -0.2f});
    frames(40); // the door takes the player in; the blinker hides; the gate falls; the elevator rides
    ASSERT_TRUE(door->entered());
    ASSERT_FALSE(blink->isShown());

    player->onDie();
    for (int i = 0; i < 100 && player->isDie(); ++i)
        frame();
    ASSERT_FALSE(player->isDie());
    EXPECT_TRUE(slider->bMove);
    EXPECT_EQ(slider->transform().localPosition(), Vec3(-3, 2, 0));
    EXPECT_EQ(crate->transform().localPosition(), Vec3(-4, 0.2f, 0));
    EXPECT_EQ(engine().find("Gate")->getComponent<Rigidbody2D>()->bodyType(), BodyType::Kinematic);
    EXPECT_EQ(engine().find("Gate")->transform().localPosition(), Vec3(4, 0, 0));
    EXPECT_TRUE(blink->isShown());
    EXPECT_TRUE(engine().find("Area")->getComponent<BoxCollider2D>()->enabled());
    EXPECT_TRUE(engine().find("Lamp")->getComponent<Light2D>()->enabled());
    EXPECT_TRUE(elevator->isEnable);
    EXPECT_FALSE(elevator->IsOn());
    EXPECT_FALSE(door->entered());
}

} // namespace
} // namespace gloam::test
