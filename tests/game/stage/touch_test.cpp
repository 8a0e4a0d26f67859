// The touch step: which finger moves the player and which way, as a table of finger histories.
#include "platform/ui/ui_event_trigger.h"
#include "stage_fixture.h"

namespace gloam::test {
namespace {

struct Step {
    /// -1: a frame in which every finger stays where it is.
    int finger;
    // Not read when the finger is -1.
    TouchPhase phase;
    /// UI units from the screen centre.
    float x;
};

struct TouchCase {
    const char* name;
    std::vector<Step> steps;
    /// -1: nothing moves the player.
    int wantFinger;
    // Compared only when wantFinger is a real finger; the direction is left unchecked while
    // nothing moves the player.
    bool wantRight;
};

constexpr TouchPhase kBegan = TouchPhase::Began;
constexpr TouchPhase kMoved = TouchPhase::Moved;
constexpr TouchPhase kEnded = TouchPhase::Ended;
constexpr TouchPhase kCanceled = TouchPhase::Canceled;

// A touch begun from the zone's edge at -448 up to the centre moves right, one further left moves
// left. A slide turns the player once it is more than 30 units from the anchor, and the turn moves
// the anchor to the finger: after -300 to -331 the anchor is -331, so going back to -300 is again
// 31 units and turns right. With the old anchor that would be a slide of 0. A newer touch takes
// over, and the older finger then has no say.
const TouchCase kCases[] = {
    // W is 1280 on the test screen: -0.35 x W is -448.
    {"BeginAtTheLeftZoneEdgeMovesRight", {{0, kBegan, -448}}, 0, true},
    {"BeginLeftOfTheEdgeMovesLeft", {{0, kBegan, -449}}, 0, false},
    {"BeginOnTheRightHalfIsIgnored", {{0, kBegan, 120}}, -1, false},
    {"SlideOfThirtyKeepsTheDirection", {{0, kBegan, -300}, {0, kMoved, -330}}, 0, true},
    {"SlideOfThirtyOneTurns", {{0, kBegan, -300}, {0, kMoved, -331}}, 0, false},
    {"SlideBackFromTheNewAnchorTurnsAgain", {{0, kBegan, -300}, {0, kMoved, -331}, {0, kMoved, -300}}, 0, true},
    {"HeldStillKeepsTheDirection", {{0, kBegan, -600}, {-1, kMoved, 0}, {-1, kMoved, 0}, {-1, kMoved, 0}}, 0, false},
    {"CrossingTheCentreEndsTheMove", {{0, kBegan, -200}, {0, kMoved, 10}}, -1, false},
    {"ComingBackDoesNotResume", {{0, kBegan, -200}, {0, kMoved, 10}, {0, kMoved, -200}}, -1, false},
    {"LiftingEndsTheMove", {{0, kBegan, -200}, {0, kEnded, -200}}, -1, false},
    {"CancelEndsTheMove", {{0, kBegan, -200}, {0, kCanceled, -200}}, -1, false},
    {"TheLaterFingerWins", {{0, kBegan, -200}, {1, kBegan, -600}}, 1, false},
    {"LiftingTheEarlierFingerChangesNothing", {{0, kBegan, -200}, {1, kBegan, -600}, {0, kEnded, -200}}, 1, false},
    {"SlidingTheEarlierFingerChangesNothing", {{0, kBegan, -200}, {1, kBegan, -600}, {0, kMoved, -500}}, 1, false},
};

// The parameter interface is added to StageTest, which already is a GoogleTest fixture, so the
// rows get the same stage as the plain tests here.
class TouchStep : public StageTest, public ::testing::WithParamInterface<TouchCase> {};

TEST_P(TouchStep, MovesThePlayerAsTheFingersSay)
{
    loadStage();
    // Five frames are far short of the opening fade, so the touch step has to work while the cover
    // is still clearing.
    frames(5);
    for (const Step& s : GetParam().steps) {
        // A frame without a touch event leaves the fingers down, which tests that a resting finger
        // goes on steering.
        if (s.finger < 0)
            frame();
        else
            touch(s.finger, s.phase, s.x);
    }
    const TouchCase& c = GetParam();
    EXPECT_EQ(game->moveTouchId(), c.wantFinger);
    EXPECT_EQ(player->isMoving(), c.wantFinger >= 0);
    if (c.wantFinger >= 0) {
        EXPECT_EQ(game->moveTouchRightward(), c.wantRight);
        EXPECT_EQ(player->facingRight(), c.wantRight);
    }
}

// GoogleTest requires these names to be unique and made of letters, digits and underscores, so a
// new row's name must be too.
INSTANTIATE_TEST_SUITE_P(Fingers, TouchStep, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(StageTest, BackKeyLeavesBeforeTheTouchStep)
{
    loadStage();
    frames(5);
    // With time stopped beforehand, the 0.8 read afterwards can only have been set by the back
    // key's handling.
    engine().time().setTimeScale(0);
    log::Capture logged;
    // Both events arrive in one frame. The key is handled first and ends the step, so the touch,
    // which would otherwise move the player, is never taken.
    frame(0.02, [](Input& in) {
        in.keyEvent(Key::Escape, true);
        in.touchEvent(0, TouchPhase::Began, atUi(-300));
    });
    EXPECT_FLOAT_EQ(engine().time().timeScale(), 0.8f);
    EXPECT_TRUE(logged.contains("\"Main\""));
    EXPECT_EQ(game->moveTouchId(), -1);
}

TEST_F(StageTest, ButtonsArePlacedFromTheRightEdge)
{
    Engine& e = engine();
    // Set before loading, so the first layout already sees this size. Half of 1560 is 780, and the
    // buttons sit 100 and 285 units in from the right edge, at 680 and 495.
    e.screen() = {2340, 1080}; // 1560 UI units wide at a height of 720
    loadStage();
    struct Case {
        const char* name;
        float x;
    };
    for (const Case& c : {Case{"ActionButton", 680}, Case{"JumpButton", 495}}) {
        GameObject* b = Etc::getChildGameObject(e.find("Controller"), c.name);
        ASSERT_NE(b, nullptr);
        EXPECT_EQ(b->transform().localPosition(), Vec3(c.x, -276, 0)) << c.name;
    }
}

// The wide size comes round twice, once from the default and once from a narrower window, so a
// layout that shifts objects from where they last stood would drift and fail. The backdrop scale
// is the width over 1280, but at least 1: 1560 / 1280 is 1.21875, while 1000 / 1280 stays at 1.
TEST_F(StageTest, AResizedWindowMovesTheButtonsAndCornersAlong)
{
    Engine& e = engine();
    loadStage();
    struct Case {
        int width, height;
        float uiWidth, backdropScale;
    };
    // UI height stays 720; the width follows the window. Backdrops widen, never narrow.
    for (const Case& c : {Case{2340, 1080, 1560, 1.21875f}, Case{1000, 720, 1000, 1}, Case{2340, 1080, 1560, 1.21875f},
                          Case{1280, 720, 1280, 1}}) {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
        e.screen() = {c.width, c.height};
        // Updates the UI width at once, but the objects only move in the next frame, so the
        // positions are checked after frame().
        Etc::ScreenResized();
        EXPECT_EQ(Etc::fScreenWidth, c.uiWidth);
        frame();
        float half = c.uiWidth * 0.5f;
        struct Placed {
            const char* name;
            Vec3 at;
        };
        for (const Placed& p : {Placed{"ActionButton", {half - 100, -276, 0}}, Placed{"JumpButton", {half - 285, -276, 0}},
                                Placed{"PauseButton", {half - 40, 310, 0}}, Placed{"HPUI", {40 - half, 310, 0}}}) {
            GameObject* o = Etc::getChildGameObject(e.find("UI Root"), p.name);
            ASSERT_NE(o, nullptr);
            EXPECT_EQ(o->transform().localPosition(), p.at) << p.name;
        }
        for (const char* panel : {"RetryUI", "PauseUI"}) {
            // Both panels have a child of this name, so the search goes through the panel first.
            // The panels are hidden, and their backdrops have to be scaled all the same.
            GameObject* backdrop = Etc::getChildGameObject(Etc::getChildGameObject(e.find("UI Root"), panel), "filter2");
            ASSERT_NE(backdrop, nullptr) << panel;
            EXPECT_FLOAT_EQ(backdrop->transform().localScale().x, c.backdropScale) << panel;
        }
        // The left zone's edge, 0.35 of the width left of the centre, follows as well.
        float pixelsPerUnit = static_cast<float>(c.height) / 720;
        for (float fromEdge : {-1.0f, 1.0f}) {
            // For 2340 x 1080 the edge is at -546 units. One unit to its left is 233 units from
            // the screen's left side, which is pixel 349.5 at 1.5 pixels per unit.
            Vec2 at{(-0.35f * c.uiWidth + fromEdge + half) * pixelsPerUnit, 360 * pixelsPerUnit};
            frame(0.02, [&](Input& in) { in.touchEvent(0, TouchPhase::Began, at); });
            EXPECT_EQ(game->moveTouchRightward(), fromEdge > 0) << fromEdge;
            // Lifting the finger makes the next round a new touch. Otherwise its direction would
            // come from a slide and not from the zone it began in.
            frame(0.02, [&](Input& in) { in.touchEvent(0, TouchPhase::Ended, at); });
        }
    }
}

TEST_F(StageTest, TapsAtTheEdgesOfTheJumpAndActionButtons)
{
    loadStage();
    frames(3);
    int presses[2] = {0, 0};
    const char* names[2] = {"ActionButton", "JumpButton"};
    for (int b = 0; b < 2; ++b) {
        GameObject* button = Etc::getChildGameObject(engine().find("Controller"), names[b]);
        ASSERT_NE(button, nullptr);
        // The counters are captured by reference and live in this test body, so no frame may run
        // after it ends. The index is copied, since the loop variable changes.
        button->getComponent<UIEventTrigger>()->append(UITriggerEvent::Press, [&presses, b] { ++presses[b]; });
    }
    struct Tap {
        float x, y;
        int button; // -1: neither
    };
    // At 1280 units wide: the action button's 110 x 111 box is centred at (540, -271), the jump
    // button's at (355, -271).
    const Tap taps[] = {
        {540, -271, 0}, {594, -271, 0}, {596, -271, -1}, {486, -271, 0}, {484, -271, -1},
        {540, -216, 0}, {540, -214.5f, -1}, {540, -326, 0}, {540, -327.5f, -1},
        {355, -271, 1}, {409, -271, 1}, {411, -271, -1}, {301, -271, 1}, {299, -271, -1},
        {355, -216, 1}, {355, -214.5f, -1}, {450, -271, -1},
    };
    // The boxes are hit up to half their size from the centre: 540 +- 55 is 485 to 595, so 594
    // hits and 596 misses; -271 +- 55.5 is -326.5 to -215.5, so -216 hits and -214.5 misses. The
    // tap at x = 450 falls into the gap between the jump button's right edge at 410 and the action
    // button's left edge at 485.
    for (const Tap& tap : taps) {
        SCOPED_TRACE(std::to_string(tap.x) + ", " + std::to_string(tap.y));
        int before[2] = {presses[0], presses[1]};
        touch(0, TouchPhase::Began, tap.x, tap.y);
        touch(0, TouchPhase::Ended, tap.x, tap.y);
        // Both counters are compared for each tap, so a press that reaches the wrong button, both
        // buttons or one button twice fails as well.
        for (int b = 0; b < 2; ++b)
            EXPECT_EQ(presses[b] - before[b], tap.button == b ? 1 : 0) << names[b];
    }
}

} // namespace
} // namespace gloam::test
