#include "ui_test_support.h"

namespace gloam::test {
namespace {

using UiSliderTest = UiTest;

// The volume slider: a 200-unit track at x = 100 (from 0 to 200), its change list on the probe.
const std::string kSliderScene = R"({"objects": [
  {"name": "Probe", "components": [{"type": "TestUiProbe"}]},
  {"name": "UI Root", "components": [{"type": "UIRoot"}], "children": [
    {"name": "VolumeContorl", "position": [100, 0, 0], "components": [
      {"type": "UISlider", "width": 200, "height": 20, "value": 0.5,
       "onChange": [{"target": "/Probe", "component": "TestUiProbe", "op": "change"}]},
      {"type": "UIBoxCollider", "size": [240, 60, 0]}]}]}]})";

TEST_F(UiSliderTest, AFingerOnTheTrackSetsTheValueAndEachChangeRunsTheList)
{
    t.load(kSliderScene);
    auto& slider = component<UISlider>("VolumeContorl");
    finger(0, TouchPhase::Began, {150, 10}); // a press jumps to the finger
    frame();
    EXPECT_FLOAT_EQ(slider.value(), 0.75f);
    EXPECT_EQ(probe().calls.size(), 1u);

    finger(0, TouchPhase::Moved, {20, 0});
    frame();
    EXPECT_FLOAT_EQ(slider.value(), 0.1f);
    frame(); // held still: no change, no call
    EXPECT_EQ(probe().calls.size(), 2u);

    finger(0, TouchPhase::Moved, {-300, 200}); // far off the area, still dragging
    frame();
    EXPECT_FLOAT_EQ(slider.value(), 0.0f);
    finger(0, TouchPhase::Moved, {-200, 0}); // beyond the end: stays 0, no change
    frame();
    finger(0, TouchPhase::Ended, {-200, 0});
    frame();
    EXPECT_EQ(probe().calls.size(), 3u);
}

TEST_F(UiSliderTest, SetValueClampsAndRunsTheListOnlyOnAChange)
{
    t.load(kSliderScene);
    auto& slider = component<UISlider>("VolumeContorl");
    EXPECT_FLOAT_EQ(slider.value(), 0.5f) << "the scene's value, set without a call";
    EXPECT_TRUE(probe().calls.empty());
    slider.setValue(0.5f);
    EXPECT_TRUE(probe().calls.empty());
    slider.setValue(2);
    EXPECT_FLOAT_EQ(slider.value(), 1.0f);
    slider.setValue(1);
    slider.setValue(0);
    EXPECT_EQ(probe().joined(), "change,change");
}

} // namespace
} // namespace gloam::test
