/*
 * Drives a horizontally scrolling row of stage buttons loaded from a fixture file. A drag moves
 * the panel's object and shifts its clip offset by the opposite amount, so the visible region
 * stays in place while the content passes through it. When the finger lifts, the centring list
 * picks the nearest active child and a spring slides the row until that child is at x = 0. The
 * tests check this path, direct calls to centerOn, and what happens when a finger or the game
 * moves the row in mid-slide.
 */
#include "ui_test_support.h"

#include <fstream>
#include <sstream>

namespace gloam::test {
namespace {

// The stage row: a 1280 x 400 panel "StageMenu" with a scroll view, the grid "UIWrap Content"
// with a centre-on-child list, and stage buttons 400 apart from x = 0 ("Stage_1-5" inactive).
struct StageRow : UiHarness {
    StageRow()
    {
        std::ifstream in(std::string(GLOAM_TEST_FIXTURES) + "/ui/stage_row.json");
        // The ASSERT macros return from the function, which a constructor does not allow, so a
        // missing file is recorded as a non-fatal failure.
        if (!in)
            ADD_FAILURE() << "missing fixture stage_row.json";
        std::stringstream text;
        text << in.rdbuf();
        t.load(text.str());
    }
    float menuX() { return object("StageMenu").transform().localPosition().x; }
    Vec2 clipOffset() { return panel().clipOffset(); }
    UIPanel& panel() { return component<UIPanel>("StageMenu"); }
    UICenterOnChild& centre() { return component<UICenterOnChild>("UIWrap Content"); }
    // dragTo leaves the finger down, so a test that wants the drag to end, and the centring to
    // start, has to call this afterwards.
    void lift(Vec2 at)
    {
        finger(0, TouchPhase::Ended, at);
        frame();
    }
};

// The row is a plain struct apart from the fixture, so a table-driven test can also build a new
// one for each case.
class UiScrollTest : public ::testing::Test, public StageRow {};

TEST_F(UiScrollTest, DraggingMovesTheContentOneWayAndTheClipOffsetTheOther)
{
    dragTo({100, 0}, {90, 0}, 1); // not yet a drag
    EXPECT_FLOAT_EQ(menuX(), 0);
    // The finger is now 250 left of where it went down at x = 100, and the row must move by all of
    // it. Measuring from the last point, x = 90, would give -240.
    finger(0, TouchPhase::Moved, {-150, 50});
    frame();
    EXPECT_FLOAT_EQ(menuX(), -250) << "the row follows the finger from where it went down";
    EXPECT_FLOAT_EQ(clipOffset().x, 250);
    EXPECT_FLOAT_EQ(object("StageMenu").transform().localPosition().y, 0) << "horizontal only";
    EXPECT_FLOAT_EQ(panel().regionCenter().x, 0) << "the region stays on screen";
    EXPECT_FLOAT_EQ(object("Stage_1-2").transform().position().x, 150);
}

TEST_F(UiScrollTest, TapsOnTheRowClickAndDragsDoNot)
{
    tap({400, 50});
    EXPECT_EQ(probe().joined(), "press") << "Stage_1-2's click list";
    dragTo({0, 0}, {100, 0});
    lift({100, 0});
    EXPECT_EQ(probe().joined(), "press,change") << "no click, only the centring after the drag";
    // Stage_1-2 is near x = 400 and Stage_1-3 near 800, so this lands between them. It must
    // neither click nor centre again.
    tap({700, 0}); // between two buttons: empty panel space
    EXPECT_EQ(probe().joined(), "press,change");
}

TEST_F(UiScrollTest, DraggingFromEmptyPanelSpaceScrollsToo)
{
    // The region is 400 high and reaches y = 200, so 150 lies inside it and the 250 used below
    // does not.
    dragTo({200, 150}, {100, 150}); // above the buttons, inside the region
    EXPECT_FLOAT_EQ(menuX(), -100);
    lift({100, 150});
    // Half a second lets the spring finish, so the row is back at 0 and the next check can expect
    // exactly that.
    frames(25); // back to 1-1
    dragTo({0, 250}, {-100, 250}); // above the region
    EXPECT_FLOAT_EQ(menuX(), 0);
}

TEST_F(UiScrollTest, WhenADragEndsTheNearestChildSlidesIntoTheMiddle)
{
    struct Case {
        float drag;
        const char* centred;
    };
    // At -1700 the inactive Stage_1-5 would be nearest, at 1600 - 1700 = -100. Stage_1-4, at 1200
    // - 1700 = -500, is the nearest active one.
    const Case cases[] = {
        {-250, "Stage_1-2"}, // 1-1 at -250, 1-2 at 150
        {-150, "Stage_1-1"}, // 1-1 at -150, 1-2 at 250
        {300, "Stage_1-1"},  // nothing to its left
        {-1700, "Stage_1-4"}, // the inactive 1-5 is passed over
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.centred);
        StageRow row;
        row.dragTo({0, 0}, {c.drag, 0});
        row.lift({c.drag, 0});
        // The target is chosen in the same frame as the lift, before the slide has brought it to
        // the middle.
        EXPECT_EQ(row.centre().centeredObject(), &row.object(c.centred));
        EXPECT_TRUE(row.centre().snapping());
        float x = row.object(c.centred).transform().position().x;
        row.frames(3);
        float after = row.object(c.centred).transform().position().x;
        EXPECT_LT(std::fabs(after), std::fabs(x)) << "on its way";
        EXPECT_GT(std::fabs(after), 0.5f) << "smoothly, not at once";
        row.frames(20);
        EXPECT_FALSE(row.centre().snapping());
        EXPECT_FLOAT_EQ(row.object(c.centred).transform().position().x, 0);
        EXPECT_FLOAT_EQ(row.clipOffset().x, -row.menuX());
        EXPECT_EQ(row.probe().joined(), "change") << "onCenter, once";
    }
}

TEST_F(UiScrollTest, CenterOnSlidesToTheGivenChildEvenWhilePaused)
{
    // With game time stopped the slide can only finish if the spring runs on real time. Stage_1-4
    // sits at 1200, so the row ends at -1200.
    t.engine().time().setTimeScale(0);
    centre().centerOn(&object("Stage_1-4").transform());
    EXPECT_EQ(centre().centeredObject(), &object("Stage_1-4"));
    frames(25);
    EXPECT_FLOAT_EQ(menuX(), -1200);
    EXPECT_FLOAT_EQ(clipOffset().x, 1200);
    centre().centerOn(nullptr);
    EXPECT_EQ(centre().centeredObject(), &object("Stage_1-4"));
}

TEST_F(UiScrollTest, CentringOnAChildThatTheGameAlreadyPlacedKeepsIt)
{
    // The stage select's entry: centre on 1-1, then place the row and the clip offset directly.
    dragTo({0, 0}, {-600, 0});
    lift({-600, 0});
    // Two frames leave the first spring still under way, so centerOn has to replace a running
    // slide.
    frames(2);
    centre().centerOn(&object("Stage_1-1").transform());
    Vec3 p = object("StageMenu").transform().localPosition();
    // Position and clip offset are set as a pair, because the region's centre is their sum. The
    // spring started by centerOn must then add nothing, or the row would drift away from 0 in the
    // frames below.
    object("StageMenu").transform().setLocalPosition({0, p.y, p.z});
    panel().setClipOffset({0, 0});
    frames(15);
    EXPECT_FLOAT_EQ(menuX(), 0);
    EXPECT_FLOAT_EQ(clipOffset().x, 0);
    EXPECT_EQ(centre().centeredObject(), &object("Stage_1-1"));
}

TEST_F(UiScrollTest, AFingerTakingTheRowStopsTheSpring)
{
    centre().centerOn(&object("Stage_1-3").transform());
    frames(2);
    // A press without movement is enough to take the row. Its position is read after that, so the
    // later check proves that the spring adds nothing to the finger's 30 units.
    dragTo({0, 0}, {0, 0}, 1);
    float x = menuX();
    finger(0, TouchPhase::Moved, {30, 0});
    frame();
    frames(5);
    EXPECT_FLOAT_EQ(menuX(), x + 30);
    EXPECT_FALSE(centre().snapping());
}

} // namespace
} // namespace gloam::test
