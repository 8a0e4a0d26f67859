/*
 * Runs a busy UI for many frames and requires that, once warmed up, it makes no heap allocation.
 * Three fingers work a scrolling row, a slider and a button in a repeating pattern, and every
 * widget is drawn after each frame into a context that discards the calls.
 */
#include "ui_test_support.h"

#include "support/alloc_hook.h"

namespace gloam::test {
namespace {

// Drawing into empty overrides keeps a real renderer's allocations out of the count.
struct NullContext : DrawContext {
    void triangles(std::span<const DrawVertex>, std::string_view) override {}
    void sprite(std::string_view, const Mat4&, Color, SpriteStyle) override {}
    void text(std::string_view, const Mat4&, float, Color, TextAlign) override {}
    Vec2 measureText(std::string_view, float) override { return {}; }
    float time() const override { return 0; }
};

using UiSteadyFrameTest = UiTest;

TEST_F(UiSteadyFrameTest, FingersOnTheUiAllocateNothing)
{
    std::string row;
    for (int i = 0; i < 12; ++i)
        row += std::string(i ? "," : "") + R"({"name": "S)" + std::to_string(i) + R"(", "position": [)" +
               std::to_string(i * 400) + R"(, 0, 0], "components": [
                 {"type": "UISprite", "spriteName": "stage", "width": 300, "height": 200}, {"type": "UIBoxCollider"},
                 {"type": "UIButton"}, {"type": "UIEventTrigger"}], "children": [
                 {"name": "Label", "components": [{"type": "UILabel", "text": "1-1"}]}]})";
    t.load(R"({"objects": [{"name": "UI Root", "components": [{"type": "UIRoot"}], "children": [
      {"name": "StageMenu", "components": [{"type": "UIPanel", "clipSize": [1280, 400]}, {"type": "UIScrollView"}], "children": [
        {"name": "Grid", "components": [{"type": "UICenterOnChild"}], "children": [)" + row + R"(]}]},
      {"name": "Slider", "position": [0, -300, 0], "components": [
        {"type": "UISlider", "width": 400, "height": 20, "foregroundSprite": "f", "thumbSprite": "t",
         "onChange": [{"target": "/UI Root/StageMenu/Grid", "component": "UICenterOnChild", "op": "recenter"}]},
        {"type": "UIBoxCollider", "size": [400, 60, 0]}]}]}]})");
    // The list is gathered once, before counting, because filling the vector allocates.
    std::vector<UIWidget*> widgets;
    t.engine().findComponents(widgets);
    NullContext ctx;
    // One finger swipes the row and lifts (the row then springs), one drags the slider to and
    // fro, one taps a button in the row.
    auto step = [&](int i) {
        // One cycle is 50 steps: finger 1 goes down at 0, drags until 29 and lifts at 30, and
        // finger 3 taps at 40 and 41 while the row may settle.
        int k = i % 50;
        if (k == 0)
            finger(1, TouchPhase::Began, {0, 0});
        else if (k < 30)
            finger(1, TouchPhase::Moved, {-10.0f * static_cast<float>(k), 0});
        else if (k == 30)
            finger(1, TouchPhase::Ended, {-300, 0});
        // Finger 2 goes down once and stays down for the whole run. Alternating between -150 and
        // 150 changes the slider's value at each step, from 0.125 to 0.875 and back, so its change
        // list keeps running.
        finger(2, i == 0 ? TouchPhase::Began : TouchPhase::Moved, {i % 2 ? -150.0f : 150.0f, -300});
        if (k == 40)
            finger(3, TouchPhase::Began, {0, 100});
        if (k == 41)
            finger(3, TouchPhase::Ended, {0, 100});
        frame();
        for (UIWidget* w : widgets)
            w->drawUi(ctx);
    };
    // Two full cycles let reused buffers grow to their working size. The counted loop continues at
    // 100, as restarting at 0 would put finger 2 down a second time.
    for (int i = 0; i < 100; ++i)
        step(i);
    AllocationCounter counter;
    counter.start();
    for (int i = 100; i < 300; ++i)
        step(i);
    EXPECT_EQ(counter.stop(), 0);
}

} // namespace
} // namespace gloam::test
