/*
 * Presses buttons and compares sprite colours before, during and after the tint. The tint
 * multiplies the target sprite's own colour, and releasing or switching it off must restore that
 * colour without undoing changes made to the alpha meanwhile.
 */
#include "ui_test_support.h"

namespace gloam::test {
namespace {

using UiTintTest = UiTest;

TEST_F(UiTintTest, ThePressTintCanBeSwitchedOffOrLoseItsTarget)
{
    const Color kOwn{1, 0.5f, 0.25f, 0.4f};
    struct Case {
        const char* what;
        std::string buttonKeys;
        void (*prepare)(UIButton&);
        bool ownTinted;
        bool otherTinted;
    };
    // The two flags say which sprite should change: the button's own, its child's, or neither.
    // Switching the tint off and removing its target are each tried from code and from the scene,
    // and must look the same.
    const Case cases[] = {
        {"tint on", "", [](UIButton&) {}, true, false},
        {"setTintEnabled(false)", "", [](UIButton& b) { b.setTintEnabled(false); }, false, false},
        {"clearTweenTarget()", "", [](UIButton& b) { b.clearTweenTarget(); }, false, false},
        {"\"tint\": false in the scene", R"(, "tint": false)", [](UIButton&) {}, false, false},
        {"\"tweenTarget\": null in the scene", R"(, "tweenTarget": null)", [](UIButton&) {}, false, false},
        {"another tween target", R"(, "tweenTarget": "/UI Root/Button/Other")", [](UIButton&) {}, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        UiHarness h;
        h.t.load(R"({"objects": [{"name": "UI Root", "components": [{"type": "UIRoot"}], "children": [
          {"name": "Button", "components": [{"type": "UISprite", "color": [1, 0.5, 0.25, 0.4]},
            {"type": "UIBoxCollider", "size": [100, 100, 0]},
            {"type": "UIButton", "pressedColor": [0.5, 0.5, 0.5, 1])" + c.buttonKeys + R"(}], "children": [
            {"name": "Other", "components": [{"type": "UISprite", "color": [1, 0.5, 0.25, 0.4]}]}]}]}]})");
        // The setting is changed after loading but before the press, so no tint is running yet.
        c.prepare(h.component<UIButton>("Button"));
        auto& own = h.component<UISprite>("Button");
        auto& other = h.component<UISprite>("Other");

        h.finger(0, TouchPhase::Began, {0, 0});
        // Ten frames are 0.2 seconds, enough for the colour change to finish so that exact colours
        // can be compared.
        h.frames(10);
        // This is the sprite's colour times the pressed colour, channel by channel: 1, 0.5 and
        // 0.25 are halved, and alpha stays 0.4 because it is multiplied by 1.
        const Color tinted{0.5f, 0.25f, 0.125f, 0.4f};
        EXPECT_EQ(own.color(), c.ownTinted ? tinted : kOwn);
        EXPECT_EQ(other.color(), c.otherTinted ? tinted : kOwn);

        own.setAlpha(0.1f); // a fade goes on while the finger is down
        other.setAlpha(0.1f);
        h.finger(0, TouchPhase::Ended, {0, 0});
        h.frames(10);
        // The alpha must be 0.1 and not the 0.4 from before the press, so the release may not
        // write back a saved colour whole.
        EXPECT_EQ(own.color(), kOwn.withAlpha(0.1f)) << "back to its colours, the fade's alpha kept";
        EXPECT_EQ(other.color(), kOwn.withAlpha(0.1f));
    }
}

TEST_F(UiTintTest, SwitchingTheTintOffWhilePressedPutsTheColoursBack)
{
    t.load(R"({"objects": [{"name": "UI Root", "components": [{"type": "UIRoot"}], "children": [
      {"name": "Play", "components": [{"type": "UISprite", "color": [0.8, 0.6, 0.4, 1]},
        {"type": "UIBoxCollider", "size": [100, 100, 0]}, {"type": "UIButton", "duration": 0}]}]}]})");
    // A duration of 0 applies the full tint within one frame.
    finger(0, TouchPhase::Began, {0, 0});
    frame();
    // This proves the tint was really on, otherwise the last check would pass without anything
    // being restored.
    EXPECT_NE(component<UISprite>("Play").color(), Color(0.8f, 0.6f, 0.4f, 1));
    component<UIButton>("Play").setTintEnabled(false);
    // No frame runs in between and the finger is still down, so setTintEnabled itself has to put
    // the colour back.
    EXPECT_EQ(component<UISprite>("Play").color(), Color(0.8f, 0.6f, 0.4f, 1));
}

} // namespace
} // namespace gloam::test
