/*
 * Builds small scenes with one mistake each in their animation data and compares the whole error
 * message, then checks which components a clip event reaches. The parameterised test puts a
 * component list into an object named Battery and hands the text to the library's buildText, which
 * returns its errors as a list. A message leads from the file through the object and the
 * component's field to the detail at fault.
 */
#include "anim_probe.h"

#include <gtest/gtest.h>

namespace gloam::test {
namespace {

struct BadClipCase {
    const char* name;
    /// Components of the object "/Battery".
    const char* components;
    /// The whole located message.
    const char* error;
};

// googletest finds this by its argument type and prints the case by name. The suite sets no name
// function, so the test names themselves carry only a number.
void PrintTo(const BadClipCase& c, std::ostream* os) { *os << c.name; }

class BadClipData : public ::testing::TestWithParam<BadClipCase> { };

TEST_P(BadClipData, IsALoadErrorWithFileObjectAndField)
{
    AnimEngine e;
    // The child lid is there in each case, so a curve path can fail below an existing object
    // (lid/hinge) or reach one that has no components (lid). The name stage.json is passed with
    // the text and comes back at the head of the message.
    const std::string scene =
        std::string(R"({"objects": [{"name": "Battery", "components": )") + GetParam().components +
        R"(, "children": [{"name": "lid"}]}]})";
    std::vector<LoadError> errors = e.library().buildText(scene, "stage.json", e.scene());
    // Has to stop the test on a wrong count, since the next line reads the first entry.
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0].text(), GetParam().error);
}

// Apart from its one mistake each list has to load, or a second error would break the count. So
// the event past the length names an operation AnimProbe does offer, and only its time, 2 s in a
// clip of 1 s, is wrong. Names must match exactly: one dropped letter, as in onBatteryPowr, is
// already an error at load. Curves are named by their index in the clip, counted from 0.
INSTANTIATE_TEST_SUITE_P(Anim, BadClipData,
    ::testing::Values(
        BadClipCase{"UnknownEventOperation",
                    R"([{"type": "AnimProbe"}, {"type": "Animation", "clips": [
                        {"name": "battery on", "length": 1, "events": [[0.9, "onBatteryPowr"]]}]}])",
                    "stage.json: /Battery: Animation.clips: clip \"battery on\": event \"onBatteryPowr\" at 0.9 s: "
                    "no component of \"/Battery\" offers that operation"},
        BadClipCase{"UnknownDefaultClip",
                    R"([{"type": "Animation", "defaultClip": "battery of", "clips": [{"name": "battery on", "length": 1}]}])",
                    "stage.json: /Battery: Animation.defaultClip: no clip named \"battery of\" among the clips"},
        BadClipCase{"UnknownProperty",
                    R"([{"type": "Animation", "clips": [{"name": "battery on", "curves": [
                        {"property": "colour.a", "keys": [[0, 1]]}]}]}])",
                    "stage.json: /Battery: Animation.clips: clip \"battery on\": curve 0 (\"colour.a\"): unknown "
                    "property; expected localPosition.x/y/z, localEulerAngles.x/y/z, localScale.x/y/z, "
                    "color.r/g/b/a, active or material.NAME"},
        BadClipCase{"MissingTarget",
                    R"([{"type": "Animation", "clips": [{"name": "battery on", "curves": [
                        {"path": "lid/hinge", "property": "localEulerAngles.z", "keys": [[0, 0], [1, 90]]}]}]}])",
                    "stage.json: /Battery: Animation.clips: clip \"battery on\": curve 0 (\"localEulerAngles.z\"): "
                    "no object \"lid/hinge\" below \"/Battery\""},
        BadClipCase{"ColourWithoutAColourTarget",
                    R"([{"type": "Animation", "clips": [{"name": "battery on", "curves": [
                        {"path": "lid", "property": "color.a", "keys": [[0, 1]]}]}]}])",
                    "stage.json: /Battery: Animation.clips: clip \"battery on\": curve 0 (\"color.a\"): "
                    "\"/Battery/lid\" has no component with a colour"},
        BadClipCase{"UnknownWrap",
                    R"([{"type": "Animation", "clips": [{"name": "battery on", "wrap": "pingpong"}]}])",
                    "stage.json: /Battery: Animation.clips: clip \"battery on\": unknown wrap \"pingpong\"; "
                    "expected \"once\", \"loop\" or \"clamp\""},
        BadClipCase{"EventPastTheLength",
                    R"([{"type": "AnimProbe"}, {"type": "Animation", "clips": [
                        {"name": "battery on", "length": 1, "events": [[2, "onEnd"]]}]}])",
                    "stage.json: /Battery: Animation.clips: clip \"battery on\": a key or event at 2 s lies past "
                    "the length 1 s"},
        BadClipCase{"KeysOutOfOrder",
                    R"([{"type": "Animation", "clips": [{"name": "battery on", "curves": [
                        {"property": "localPosition.y", "keys": [[0.5, 0], [0.2, 1]]}]}]}])",
                    "stage.json: /Battery: Animation.clips: clip \"battery on\": curve 0: keys must be in time order "
                    "(0.2 s after 0.5 s)"},
        BadClipCase{"AnimatorStateEvent",
                    R"([{"type": "AnimProbe"}, {"type": "Animator", "states": [
                        {"state": 2, "clip": {"name": "jump", "length": 1, "events": [[0.4, "Ani_Jumpp"]]}}]}])",
                    "stage.json: /Battery: Animator.states: clip \"jump\": event \"Ani_Jumpp\" at 0.4 s: "
                    "no component of \"/Battery\" offers that operation"},
        BadClipCase{"AnimatorStateTwice",
                    R"([{"type": "Animator", "states": [{"state": 2, "clip": {"name": "jump"}},
                        {"state": 2, "clip": {"name": "fall"}}]}])",
                    "stage.json: /Battery: Animator.states: two states have the value 2"}));

// Also the ones listed after the player: binding waits for the whole file.
TEST(AnimLoad, EventsBindToEveryComponentOfTheObjectThatOffersTheOperation)
{
    // Comes first because its constructor registers AnimProbe and empties the shared list of fired
    // events.
    AnimEngine e;
    e.loadThing(R"([{"type": "AnimProbe"}, {"type": "Animation", "defaultClip": "a",
        "clips": [{"name": "a", "events": [[0, "onStart"]]}]}, {"type": "AnimProbe"}])");
    // One frame is enough: the default clip starts at time 0 in it, and the event lies at 0.
    e.frames(1);
    EXPECT_EQ(AnimProbe::firedText(), "start@1 start@1");
}

} // namespace
} // namespace gloam::test
