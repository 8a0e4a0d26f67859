/*
 * Loads small JSON scenes into a headless engine, sends fingers at chosen points and checks which
 * collider takes them. Results are read in two ways: from the operations the widgets' lists run on
 * a probe component, where an empty record means a miss, and in some tests by asking the UI system
 * which collider lies at a point. The cases cover pixel-to-unit conversion, an object's scale and
 * rotation, resizing at run time, overlap by depth, and areas that must not react. Table-driven
 * tests build a new harness per case so that no finger or record carries over.
 */
#include "ui_test_support.h"

namespace gloam::test {
namespace {

using UiHitTest = UiTest;

// A button of the stage's bottom-right layout: touch box centre (0, 5), size (110, 111).
std::string buttonScene(int activeHeight, const std::string& objectKeys = "", const std::string& colliderKeys = "")
{
    // The extra keys are spliced in as raw text: objectKeys must end with a comma because
    // "components" follows it, and colliderKeys must start with one because it follows "size".
    return R"({"objects": [
      {"name": "Probe", "components": [{"type": "TestUiProbe"}]},
      {"name": "UI Root", "components": [{"type": "UIRoot", "activeHeight": )" +
           std::to_string(activeHeight) + R"(}], "children": [
        {"name": "Button", "position": [300, -100, 0], )" + objectKeys + R"(
         "components": [{"type": "UISprite", "width": 200, "height": 60},
                        {"type": "UIBoxCollider", "center": [0, 5, 0], "size": [110, 111, 0] )" + colliderKeys + R"(},
                        {"type": "UIEventTrigger", )" + probeLists() + R"(}]}]}]})";
}

TEST_F(UiHitTest, ScreenPixelsBecomeUiUnitsOfTheRootsActiveHeight)
{
    // Pixels per unit is height / activeHeight, with the UI origin at the screen centre and y
    // upwards. At 1080 over 720 that is 1.5, so pixel (1260, 445) is UI point (200, -63.3), left
    // of the box's edge at 245 and therefore a miss.
    struct Case {
        const char* what;
        int width, height, activeHeight;
        Vec2 pixel;
        bool hits;
    };
    // The box spans x 245..355 and y -150.5..-39.5 in UI units.
    const Case cases[] = {
        {"1920x1080 at 720: the centre, 1.5 pixels a unit", 1920, 1080, 720, {960 + 1.5f * 300, 540 + 1.5f * -95}, true},
        {"x = 300 on the centre line", 1920, 1080, 720, {960 + 1.5f * 300, 540 - 1.5f * 95}, true},
        {"inside the right edge", 1920, 1080, 720, {960 + 1.5f * 354, 540 + 1.5f * -95}, true},
        {"past the right edge", 1920, 1080, 720, {960 + 1.5f * 356, 540 + 1.5f * -95}, false},
        {"inside the top edge, 5 above the object", 1920, 1080, 720, {960 + 1.5f * 300, 540 + 1.5f * -40}, true},
        {"past the bottom edge", 1920, 1080, 720, {960 + 1.5f * 300, 540 + 1.5f * -151}, false},
        {"where x = 300 would be if pixels were units", 1920, 1080, 720, {960 + 300, 540 - 95}, false},
        {"1280x720 at 720: a pixel a unit", 1280, 720, 720, {640 + 246, 360 - 95}, true},
        {"1280x720 at 1080: two thirds of a pixel a unit", 1280, 720, 1080, {640 + 300 / 1.5f, 360 - 95 / 1.5f}, true},
        {"a wider screen keeps the units square", 2400, 1080, 720, {1200 + 1.5f * 354, 540 + 1.5f * -150}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        UiHarness h;
        h.t.engine().screen() = {c.width, c.height};
        h.t.load(buttonScene(c.activeHeight));
        // Raw pixels go in here instead of UI units, because finger() would use uiToScreen and a
        // wrong scale could cancel itself out.
        h.fingerAtPixel(0, TouchPhase::Began, c.pixel);
        h.frame();
        h.fingerAtPixel(0, TouchPhase::Ended, c.pixel);
        h.frame();
        EXPECT_EQ(h.probe().joined(), c.hits ? "press,release" : "");
    }
}

TEST_F(UiHitTest, TheBoxLivesInTheObjectsSpace)
{
    struct Case {
        const char* what;
        std::string objectKeys;
        std::string colliderKeys;
        Vec2 point;
        bool hits;
    };
    // With scale 2 the centre offset grows too: the box is centred on (300, -90) and spans x
    // 190..410, so 405 hits and 415 misses. After the quarter turn the centre is (295, -100) and
    // the half extents swap to 55.5 by 55, so x 240 is just inside 239.5 and y -44 just above -45.
    // The last two cases repeat "size" and "center" after the scene's own keys, and the hit at
    // (395, -75) needs the later values to win.
    const Case cases[] = {
        {"scaled by 2: 110 wide becomes 220", R"("scale": [2, 2, 1],)", "", {300 + 105, -90}, true},
        {"scaled by 2, past the edge", R"("scale": [2, 2, 1],)", "", {300 + 115, -90}, false},
        {"turned a quarter: the box's 5 up now points left", R"("rotation": [0, 0, 90],)", "", {300 - 60, -100}, true},
        {"turned a quarter: 110 high now", R"("rotation": [0, 0, 90],)", "", {300, -100 + 56}, false},
        {"no size: the sprite's 200 x 60", "", R"(, "size": [0, 0, 0], "center": [0, 0, 0])", {300 + 95, -100 + 25}, true},
        {"no size: the sprite's height", "", R"(, "size": [0, 0, 0], "center": [0, 0, 0])", {300, -100 + 35}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        UiHarness h;
        h.t.load(buttonScene(720, c.objectKeys, c.colliderKeys));
        h.tap(c.point);
        EXPECT_EQ(h.probe().joined(), c.hits ? "press,release" : "");
    }
}

TEST_F(UiHitTest, SetSizeAndSetCenterMoveTheArea)
{
    t.load(buttonScene(720));
    auto& box = component<UIBoxCollider>("Button");
    box.setSize({100, 100, 0});
    box.setCenter({200, 0, 0});
    // The area is now centred on (500, -100) and spans x 450..550 and y -150..-50. This point was
    // the centre of the old box, so a stale area would show up as a press.
    tap({300, -95}); // inside the old area only
    EXPECT_EQ(probe().joined(), "");
    tap({500 + 45, -100 - 45});
    EXPECT_EQ(probe().joined(), "press,release");
}

TEST_F(UiHitTest, TheTopmostWidgetByDepthTakesTheFinger)
{
    // Both widgets sit at the origin, Front reaching 50 units each way and Back 150. The two
    // buttons report to different probes, so the test can tell which one took a tap.
    t.load(R"({"objects": [
      {"name": "Probe", "components": [{"type": "TestUiProbe"}]},
      {"name": "Other", "components": [{"type": "TestUiProbe"}]},
      {"name": "UI Root", "components": [{"type": "UIRoot"}], "children": [
        {"name": "Front", "components": [{"type": "UISprite", "depth": 5},
          {"type": "UIBoxCollider", "size": [100, 100, 0]},
          {"type": "UIButton", "onClick": [{"target": "/Probe", "component": "TestUiProbe", "op": "click"}]}]},
        {"name": "Back", "components": [{"type": "UISprite", "depth": 1},
          {"type": "UIBoxCollider", "size": [300, 300, 0]},
          {"type": "UIButton", "onClick": [{"target": "/Other", "component": "TestUiProbe", "op": "click"}]}]}]}]})");
    tap({10, 10});
    EXPECT_EQ(probe().joined(), "click");
    EXPECT_EQ(component<UiProbe>("Other").joined(), "");
    tap({120, 0}); // only the back one there
    EXPECT_EQ(component<UiProbe>("Other").joined(), "click");

    // Equal depth: the one enabled last is drawn on top and takes it.
    component<UISprite>("Back").setDepth(5);
    // Back comes after Front in the scene and so was enabled later, which decides the tie at depth
    // 5.
    EXPECT_EQ(ui->colliderAt({0, 0}), &component<UIBoxCollider>("Back"));
    // The reference is taken while Front is still active, since the helper looks objects up by
    // name and reports a missing one as not active.
    GameObject& front = object("Front");
    front.setActive(false);
    front.setActive(true);
    EXPECT_EQ(ui->colliderAt({0, 0}), &component<UIBoxCollider>("Front"));
}

TEST_F(UiHitTest, HiddenSwitchedOffAndClippedAreasAreMissed)
{
    struct Case {
        const char* what;
        std::string buttonKeys;
        std::string colliderKeys;
        std::string panel;
    };
    // Each case spoils one condition for a finger at the origin, which the 100 x 100 box would
    // otherwise contain. The clip region is 200 wide around x = -400, so it covers -500..-300 and
    // leaves the origin out.
    const Case cases[] = {
        {"object inactive", R"("active": false,)", "", ""},
        {"collider disabled", "", R"(, "enabled": false)", ""},
        {"outside its panel's region", "", "", R"({"type": "UIPanel", "clipSize": [200, 100], "clipOffset": [-400, 0]})"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        UiHarness h;
        h.t.load(R"({"objects": [
          {"name": "Probe", "components": [{"type": "TestUiProbe"}]},
          {"name": "UI Root", "components": [{"type": "UIRoot"})" + (c.panel.empty() ? "" : ", " + c.panel) + R"(], "children": [
            {"name": "Button", )" + c.buttonKeys + R"( "components": [{"type": "UISprite"},
              {"type": "UIBoxCollider", "size": [100, 100, 0])" + c.colliderKeys + R"(},
              {"type": "UIEventTrigger", )" + probeLists() + R"(}]}]}]})");
        h.tap({0, 0});
        EXPECT_EQ(h.probe().joined(), "");
        // The direct query must agree with the event path, so a hidden area is missed by the
        // lookup itself and not merely left without a call.
        EXPECT_EQ(h.ui->colliderAt({0, 0}), nullptr);
    }
}

} // namespace
} // namespace gloam::test
