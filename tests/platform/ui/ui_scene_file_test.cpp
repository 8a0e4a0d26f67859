/*
 * Checks how UI components behave when a scene file is wrong, incomplete or loaded at an unusual
 * moment. Bad fields must come back as load errors that carry the file, object path, field and
 * reason, while a scroll view lacking its panel is reported in the log and does not move. The
 * root's active height sets the system's units while the root is active, with 720 as the fallback.
 * The last test adds the UI system after the scene is built and expects it to pick up the existing
 * root and button.
 */
#include "ui_test_support.h"

#include "platform/core/log.h"

namespace gloam::test {
namespace {

using UiSceneFileTest = UiTest;

TEST_F(UiSceneFileTest, BadFieldsAreRefusedWithWhereAndWhat)
{
    struct Case {
        std::string component;
        const char* field;
        const char* message;
    };
    // The field is written as component.property, except in the last case, where the component as
    // a whole is refused and its type alone is named. The message column holds a fragment, so the
    // wording around it can change.
    const Case cases[] = {
        {R"({"type": "UIRoot", "activeHeight": 0})", "UIRoot.activeHeight", "at least 1"},
        {R"({"type": "UIRoot", "activeHeight": 720.5})", "UIRoot.activeHeight", "whole number"},
        {R"({"type": "UILabel", "alignment": "middle"})", "UILabel.alignment", "\"left\", \"center\" or \"right\""},
        {R"({"type": "UISlider", "value": 1.5})", "UISlider.value", "0..1"},
        {R"({"type": "UISprite", "width": -3})", "UISprite.width", "cannot be negative"},
        {R"({"type": "UIBoxCollider", "size": [-1, 2, 0]})", "UIBoxCollider.size", "cannot be negative"},
        {R"({"type": "UIPanel", "clipOffset": "left"})", "UIPanel.clipOffset", "[x, y]"},
        {R"({"type": "UICenterOnChild", "springTime": -1})", "UICenterOnChild.springTime", "cannot be negative"},
        {R"({"type": "UIButton", "tweenTarget": "/Nowhere"})", "UIButton.tweenTarget", "Nowhere"},
        {R"({"type": "UIEventTrigger", "onPress": [{"target": "/UI Root", "component": "UIRoot", "op": "fly"}]})",
         "UIEventTrigger.onPress", "unknown operation \"fly\""},
        {R"({"type": "UIWidget"})", "UIWidget", "cannot be placed"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.component);
        UiHarness h;
        std::vector<LoadError> errors = h.t.library().buildText(
            R"({"objects": [{"name": "UI Root", "children": [{"name": "Thing", "components": [)" + c.component + "]}]}]}",
            "title.json", h.t.scene());
        // This has to be the fatal check, because the lines below index errors[0] and an empty
        // result must stop the test first.
        ASSERT_EQ(errors.size(), 1u);
        EXPECT_EQ(errors[0].file, "title.json");
        EXPECT_EQ(errors[0].objectPath, "/UI Root/Thing");
        EXPECT_EQ(errors[0].field, c.field);
        EXPECT_NE(errors[0].message.find(c.message), std::string::npos) << errors[0].text();
    }
}

TEST_F(UiSceneFileTest, TheRootSetsTheUnitsAndTheDefaultIs720)
{
    EXPECT_EQ(ui->activeHeight(), 720) << "no root yet";
    t.load(R"({"objects": [{"name": "UI Root", "components": [{"type": "UIRoot", "activeHeight": 1080}]}]})");
    EXPECT_EQ(component<UIRoot>("UI Root").activeHeight(), 1080);
    EXPECT_EQ(ui->activeHeight(), 1080);
    // On a 720-pixel screen an active height of 1080 gives 1.5 units a pixel. The top edge is 360
    // pixels above the centre, hence 540.
    EXPECT_FLOAT_EQ(ui->screenToUi({1280, 720}).y, 540);
    {
        log::Capture capture;
        // A height of 0 is refused with a log entry naming the object. The old value stays in
        // force and is not replaced by the nearest allowed one, as the check after this block
        // shows.
        component<UIRoot>("UI Root").setActiveHeight(0);
        EXPECT_TRUE(capture.contains("UI Root")) << capture.joined();
    }
    EXPECT_EQ(ui->activeHeight(), 1080);
    object("UI Root").setActive(false);
    EXPECT_EQ(ui->activeHeight(), 720);
}

TEST_F(UiSceneFileTest, AScrollViewWithoutAPanelSaysSoAndStaysPut)
{
    // The capture has to exist before the load, since the message is expected by the time loading
    // returns, without a frame being run.
    log::Capture capture;
    t.load(R"({"objects": [{"name": "UI Root", "components": [{"type": "UIRoot"}], "children": [
      {"name": "StageMenu", "components": [{"type": "UIScrollView"}], "children": [
        {"name": "Button", "components": [{"type": "UISprite"}, {"type": "UIBoxCollider"}]}]}]}]})");
    EXPECT_TRUE(capture.contains("UIScrollView on \"/UI Root/StageMenu\" needs a UIPanel")) << capture.joined();
    dragTo({0, 0}, {-200, 0});
    EXPECT_FLOAT_EQ(object("StageMenu").transform().localPosition().x, 0);
}

TEST_F(UiSceneFileTest, ASystemAddedAfterTheSceneFindsItsPieces)
{
    t.engine().screen() = {1280, 720};
    // The fixture's own engine already has a UI system, so a second engine without one is needed.
    // The fixture's constructor has by now registered the probe type globally, which lets this
    // scene name it.
    TestEngine late;
    late.engine().screen() = {1280, 720};
    late.load(R"({"objects": [{"name": "Probe", "components": [{"type": "TestUiProbe"}]},
      {"name": "UI Root", "components": [{"type": "UIRoot", "activeHeight": 360}], "children": [
        {"name": "Button", "components": [{"type": "UISprite"}, {"type": "UIBoxCollider"},
          {"type": "UIButton", )" + probeClick() + R"(}]}]}]})");
    auto& system = static_cast<UISystem&>(late.engine().addSystem(std::make_unique<UISystem>(late.engine())));
    EXPECT_EQ(system.activeHeight(), 360);
    // At 360 units over 720 pixels a unit is two pixels, so (40, 40) becomes pixel (720, 440).
    // With the default 720 units that pixel would be UI point (80, 80).
    Vec2 pixel = system.uiToScreen({40, 40});
    // This engine is not wrapped in a harness, so the test repeats the harness's order by hand:
    // begin the input frame, feed the touch, then run the engine.
    late.engine().input().beginFrame();
    late.engine().input().touchEvent(0, TouchPhase::Began, pixel);
    late.engine().frame(0.02);
    late.engine().input().beginFrame();
    late.engine().input().touchEvent(0, TouchPhase::Ended, pixel);
    late.engine().frame(0.02);
    EXPECT_EQ(late.engine().find("Probe")->getComponent<UiProbe>()->joined(), "click");
}

} // namespace
} // namespace gloam::test
