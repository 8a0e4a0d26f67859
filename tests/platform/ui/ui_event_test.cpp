/*
 * Follows touches from the finger to the call lists and callbacks of a button. The scenes wire the
 * lists to a probe, which writes down the calls it gets, and its joined text is compared with the
 * expected order. Touches are queued with finger() and take effect when frame() runs, so how
 * events are spread over frames is part of each test. Further tests change the lists or the button
 * at run time, even from inside a press.
 */
#include "ui_test_support.h"

namespace gloam::test {
namespace {

using UiEventTest = UiTest;

// A 100 x 100 button at the origin with an event trigger and a click list, all wired to the probe.
const std::string kButtonScene = R"({"objects": [
  {"name": "Probe", "components": [{"type": "TestUiProbe"}]},
  {"name": "UI Root", "components": [{"type": "UIRoot"}], "children": [
    {"name": "Button", "components": [{"type": "UISprite"},
      {"type": "UIBoxCollider", "size": [100, 100, 0]},
      {"type": "UIEventTrigger", )" + probeLists() + R"(},
      {"type": "UIButton", )" + probeClick() + R"(}]}]}]})";

// One touch event, in the same coordinates as the button, whose centre is at the origin.
struct Step {
    TouchPhase phase;
    Vec2 point;
};

TEST_F(UiEventTest, WhatAFingerDoesReachesTheListsInOrder)
{
    using P = TouchPhase;
    struct Case {
        const char* what;
        std::vector<Step> steps; // one frame each
        const char* calls;
    };
    // The button reaches 50 to each side, so 40 is inside and 80 outside. Leaving it once rules
    // out the click even if the finger returns, while a drag that stays inside keeps it. A
    // cancelled touch is released without a click, and a press that began outside never belongs to
    // the button.
    const Case cases[] = {
        {"a tap clicks", {{P::Began, {0, 0}}, {P::Ended, {0, 0}}}, "press,release,click"},
        {"held still, then lifted", {{P::Began, {0, 0}}, {P::Stationary, {0, 0}}, {P::Ended, {0, 0}}}, "press,release,click"},
        {"a wobble below the drag threshold", {{P::Began, {0, 0}}, {P::Moved, {8, 5}}, {P::Ended, {8, 5}}}, "press,release,click"},
        {"a drag that stays inside still clicks",
         {{P::Began, {-40, 0}}, {P::Moved, {0, 0}}, {P::Moved, {40, 0}}, {P::Ended, {40, 0}}},
         "press,dragEnd,release,click"},
        {"dragged out and lifted outside", {{P::Began, {0, 0}}, {P::Moved, {80, 0}}, {P::Ended, {80, 0}}},
         "press,dragOut,dragEnd,release"},
        {"dragged out once however far it goes",
         {{P::Began, {0, 0}}, {P::Moved, {80, 0}}, {P::Moved, {200, 0}}, {P::Ended, {200, 0}}},
         "press,dragOut,dragEnd,release"},
        {"out and back in does not click",
         {{P::Began, {0, 0}}, {P::Moved, {80, 0}}, {P::Moved, {0, 0}}, {P::Ended, {0, 0}}},
         "press,dragOut,dragEnd,release"},
        {"lifted outside in the same event that moved it", {{P::Began, {0, 0}}, {P::Ended, {90, 0}}},
         "press,dragOut,dragEnd,release"},
        {"a cancelled touch never clicks", {{P::Began, {0, 0}}, {P::Canceled, {0, 0}}}, "press,release"},
        {"pressed outside and slid in", {{P::Began, {90, 0}}, {P::Moved, {0, 0}}, {P::Ended, {0, 0}}}, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new harness for each case starts with an empty probe and no finger down.
        UiHarness h;
        h.t.load(kButtonScene);
        for (const Step& s : c.steps) {
            h.finger(0, s.phase, s.point);
            h.frame();
        }
        // One frame more, so that calls made late, or made twice, would show up in the text.
        h.frame();
        EXPECT_EQ(h.probe().joined(), c.calls);
    }
}

TEST_F(UiEventTest, DownAndUpWithinOneFrameIsATap)
{
    t.load(kButtonScene);
    finger(0, TouchPhase::Began, {0, 0});
    finger(0, TouchPhase::Ended, {0, 0});
    frame();
    // Both events arrive in one frame but are handled in two: the press now, the release and click
    // in the next. The button is thus seen as pressed for a frame, and the quick tap is not lost.
    EXPECT_EQ(probe().joined(), "press");
    frame();
    EXPECT_EQ(probe().joined(), "press,release,click");
}

TEST_F(UiEventTest, FingersPressTheirOwnButtons)
{
    t.load(R"({"objects": [
      {"name": "Probe", "components": [{"type": "TestUiProbe"}]},
      {"name": "Jump", "components": [{"type": "TestUiProbe"}]},
      {"name": "UI Root", "components": [{"type": "UIRoot"}], "children": [
        {"name": "ActionButton", "position": [500, -276, 0], "components": [{"type": "UISprite"},
          {"type": "UIBoxCollider", "center": [0, 5, 0], "size": [110, 111, 0]},
          {"type": "UIEventTrigger", )" + probeLists() + R"(}]},
        {"name": "JumpButton", "position": [315, -276, 0], "components": [{"type": "UISprite"},
          {"type": "UIBoxCollider", "center": [0, 5, 0], "size": [110, 111, 0]},
          {"type": "UIEventTrigger", "onPress": [{"target": "/Jump", "component": "TestUiProbe", "op": "press"}]}]}]}]})");
    // With its centre shifted by 5, the collider covers x from 445 to 555 and y from -326.5 to
    // -215.5. The other button ends at x = 370, so neither finger touches both.
    finger(1, TouchPhase::Began, {500, -270}); // holds the action button
    frame();
    finger(2, TouchPhase::Began, {315, -270});
    frame();
    finger(2, TouchPhase::Ended, {315, -270});
    frame();
    // The second finger's lift must not release the button the first one holds.
    EXPECT_EQ(probe().joined(), "press");
    // Only onPress is wired here, so the lift of this finger leaves no mark.
    EXPECT_EQ(component<UiProbe>("Jump").joined(), "press");
    finger(1, TouchPhase::Ended, {500, -270});
    frame();
    EXPECT_EQ(probe().joined(), "press,release");
}

TEST_F(UiEventTest, ListsAndCallbacksAppendedAtRunTimeRun)
{
    t.load(kButtonScene);
    auto& trigger = component<UIEventTrigger>("Button");
    UiProbe& p = probe();
    // Calls added at run time go after those from the scene, which is why "click" follows
    // "dragOut" in the text below.
    EXPECT_TRUE(appendCall(trigger.onDragOut(), p, "click"));
    // The last argument makes the entry run once and then leave the list.
    EXPECT_TRUE(appendCall(trigger.onRelease(), p, "change", true));
    int pressCallbacks = 0;
    trigger.append(UITriggerEvent::Press, [&] {
        ++pressCallbacks;
        // One appended while the callbacks run is called in the same pass, as list entries are.
        trigger.append(UITriggerEvent::Press, [&] { pressCallbacks += 10; });
    });

    dragTo({0, 0}, {80, 0}, 1);
    finger(0, TouchPhase::Ended, {80, 0});
    frame();
    EXPECT_EQ(p.joined(), "press,dragOut,click,dragEnd,release,change");
    // One from the outer callback and 10 from the one it appended. This is checked before the next
    // tap, as every press appends another.
    EXPECT_EQ(pressCallbacks, 11);
    tap({0, 0});
    EXPECT_EQ(p.joined(), "press,dragOut,click,dragEnd,release,change,press,release,click") << "the one-shot entry went";
}

TEST_F(UiEventTest, AppendCallRefusesWhatCannotBeBound)
{
    t.load(kButtonScene);
    auto& trigger = component<UIEventTrigger>("Button");
    // An unknown operation is refused when it is appended, not when the list runs.
    EXPECT_FALSE(appendCall(trigger.onPress(), probe(), "noSuchOperation"));
    // Made at run time, so without a stamped type name: found by its type.
    EXPECT_TRUE(appendCall(trigger.onPress(), object("Button").addComponent<UiProbe>(), "press"));
    // A component type that offers no operations to call, so even a name valid for the probe
    // cannot be bound.
    struct Stranger : Component {};
    EXPECT_FALSE(appendCall(trigger.onPress(), object("Button").addComponent<Stranger>(), "press"));
    // One entry came from the scene and one was accepted, so the two refusals left nothing in the
    // list.
    EXPECT_EQ(trigger.onPress().size(), 2u);
}

TEST_F(UiEventTest, AButtonHiddenByItsOwnPressHearsNothingMore)
{
    t.load(kButtonScene);
    auto& trigger = component<UIEventTrigger>("Button");
    GameObject& button = object("Button");
    // The wired list still records this press, but the release and click that would follow find
    // the button inactive.
    trigger.append(UITriggerEvent::Press, [&] { button.setActive(false); });
    tap({0, 0});
    EXPECT_EQ(probe().joined(), "press");
    button.setActive(true);
    tap({0, 0});
    // Coming back does not bring the missed release with it. The callback is still attached and
    // hides the button again, so the second tap also stops at its press.
    EXPECT_EQ(probe().joined(), "press,press");
}

TEST_F(UiEventTest, ADisabledButtonDoesNotClickButItsTriggerStillHears)
{
    t.load(kButtonScene);
    // The click belongs to UIButton, while press and release come from the trigger on the same
    // object, so disabling one leaves the other working.
    component<UIButton>("Button").setEnabled(false);
    tap({0, 0});
    EXPECT_EQ(probe().joined(), "press,release");
}

} // namespace
} // namespace gloam::test
