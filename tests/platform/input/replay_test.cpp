/*
 * Drives replays through their whole path: JSON text is parsed into a Replay, whose events are fed
 * frame by frame into an Input, and a ReplayRecorder turns live touches and keys back into a
 * Replay that can be written out and parsed again. Replay events carry frame numbers and touch
 * positions as fractions of the screen, so the pixel size is supplied when feeding and when
 * recording. A frame starts with Input's beginFrame, and the events for that frame follow it.
 * Refused input is checked by its exact message. The last test works on Input alone, without a
 * replay.
 */
#include "platform/input/replay.h"
#include "platform/services/temp_folder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <unistd.h>

namespace gloam {
namespace {

// The finger has events on frames 1, 3 and 5 only, so frames 2 and 4 show what Input makes of a
// held finger that sends nothing: it stays listed as stationary at its last place.
TEST(ReplayTest, FeedsTouchesInPixelsAndKeysAsTaps)
{
    Replay r;
    std::string error;
    ASSERT_TRUE(Replay::parse(R"({"fps": 50, "events": [
        {"frame": 1, "finger": 0, "phase": "began", "x": 0.25, "y": 0.5},
        {"frame": 3, "finger": 0, "phase": "moved", "x": 0.3, "y": 0.5},
        {"frame": 3, "key": "escape"},
        {"frame": 5, "finger": 0, "phase": "ended", "x": 0.3, "y": 0.5}]})",
                              "walk.json", r, error))
        << error;
    Input input;
    std::vector<std::string> seen;
    for (long f = 0; f < 7; ++f) {
        // Must come before feed: it moves the earlier touches on, so the finger that began on
        // frame 1 is stationary on frame 2, and the one that ended on frame 5 is gone on frame 6.
        // What feed then adds belongs to the new frame.
        input.beginFrame();
        r.feed(f, input, 1280, 720);
        std::string s = std::to_string(f) + ":";
        for (const Touch& t : input.touches())
            s += std::string(phaseName(t.phase)) + "@" + std::to_string(static_cast<int>(t.position.x));
        if (input.backKeyDown())
            s += "+back";
        seen.push_back(s);
    }
    // Pixels are the fraction times the width: 0.25 * 1280 = 320 and 0.3 * 1280 = 384. The escape
    // key has a single event and no release, yet it reads as the back key on frame 3 and is down
    // no longer on frame 4.
    EXPECT_EQ(seen, (std::vector<std::string>{"0:", "1:began@320", "2:stationary@320", "3:moved@384+back",
                                              "4:stationary@384", "5:ended@384", "6:"}));
}

TEST(ReplayTest, RoundTripThroughTheRecorder)
{
    ReplayRecorder rec(50);
    // Sets the frame that the following touch and key calls are stamped with, so it has to precede
    // them; both events below fall on frame 4.
    rec.setFrame(4);
    rec.touch(0, TouchPhase::Began, {640, 180}, 1280, 720);
    rec.key(Key::Right, true);
    rec.setFrame(9);
    rec.key(Key::Right, false);
    Replay back;
    std::string error;
    ASSERT_TRUE(Replay::parse(rec.replay().toJson(), "rec.json", back, error)) << error;
    // An assertion that stops the test, since the lines below index into the events.
    ASSERT_EQ(back.events.size(), 3u);
    // The recorder divides by the screen size it was given: 640 / 1280 = 0.5 across and 180 / 720
    // = 0.25 down.
    EXPECT_FLOAT_EQ(back.events[0].viewport.x, 0.5f);
    EXPECT_FLOAT_EQ(back.events[0].viewport.y, 0.25f);
    // A key reported as no longer down is stored with action 2, and that value has to survive the
    // JSON.
    EXPECT_EQ(back.events[2].keyAction, 2);
}

TEST(ReplayTest, ApplicationPauseAndResumeArriveOnTheirFramesAndSurviveARoundTrip)
{
    Replay r;
    std::string error;
    // There is no "fps" here and parsing still succeeds, so the field may be left out; "events"
    // may not, as the NoEvents case below shows.
    ASSERT_TRUE(Replay::parse(R"({"events": [{"frame": 2, "app": "pause"}, {"frame": 5, "app": "resume"}]})", "run.json", r,
                              error))
        << error;
    Replay back;
    ASSERT_TRUE(Replay::parse(r.toJson(), "back.json", back, error)) << error;
    Input input;
    std::vector<int> seen;
    for (long frame = 0; frame < 7; ++frame) {
        input.beginFrame();
        // Feeds the copy that went through toJson, so an app event lost in writing would show
        // here.
        back.feed(frame, input, 1280, 720);
        seen.push_back(back.applicationPause());
    }
    // 1 stands for a pause, 0 for a resume and -1 for neither. The value holds for the one frame
    // only: after the pause on frame 2, frame 3 is back at -1 rather than staying at 1.
    EXPECT_EQ(seen, (std::vector<int>{-1, -1, 1, -1, -1, 0, -1}));
}

TEST(ReplayTest, ReadsTheStampOfASolve)
{
    Replay r;
    std::string error;
    ASSERT_TRUE(Replay::parse(R"({"fps": 50, "frames": 9, "made_for": {"scene": "whole-game", "version": "a1",
        "scenes": {"1-1": "b2", "Main": "c3"}, "build": "d4"}, "made_by": "scripts/solve whole-game", "events": []})",
        "run.json", r, error))
        << error;
    EXPECT_EQ(r.madeFor.scene, "whole-game");
    EXPECT_EQ(r.madeFor.version, "a1");
    // The scenes are kept as a list of name and version pairs, so this comparison depends on their
    // order too.
    EXPECT_EQ(r.madeFor.scenes, (std::vector<std::pair<std::string, std::string>>{{"1-1", "b2"}, {"Main", "c3"}}));
    EXPECT_EQ(r.madeFor.build, "d4");
    EXPECT_EQ(r.madeBy, "scripts/solve whole-game");
}

// One refused text with the whole message expected for it. The name becomes part of the test's
// name, so it must be unique in the table and made of letters and digits, as GoogleTest demands.
struct BadReplay {
    const char* name;
    const char* text;
    const char* message;
};

class BadReplays : public ::testing::TestWithParam<BadReplay> {};

TEST_P(BadReplays, AreRefusedNamingFileAndEvent)
{
    Replay r;
    std::string error;
    EXPECT_FALSE(Replay::parse(GetParam().text, "run.json", r, error));
    // Compares the full text, so rewording a message in the parser means changing the table below.
    // The "run.json" in front is the name passed to parse, not a file that is read.
    EXPECT_EQ(error, GetParam().message);
}

// Frames count from 0, so a run of 5 frames ends with frame 4 and an event on frame 5 is refused;
// likewise the highest frame, 1000000, needs a run of 1000001. The large numbers are picked to
// look valid once cut to 32 bits: 4294967296 would become finger 0, and 4294967346 would become 50
// fps. 1e400 lies beyond the largest double, about 1.8e308, and is refused while the JSON is read,
// before any field is checked.
INSTANTIATE_TEST_SUITE_P(
    Refused, BadReplays,
    ::testing::Values(
        BadReplay{"NotJson", "{", "run.json: not JSON: line 1, column 2: syntax error while parsing object key - unexpected end of input; expected string literal"},
        BadReplay{"NoEvents", R"({"fps": 50})", "run.json: expected {\"fps\": N, \"events\": [...]}"},
        BadReplay{"BadPhase", R"({"events": [{"frame": 0, "finger": 0, "phase": "tap", "x": 0, "y": 0}]})",
                  "run.json: event 0: \"phase\" must be began, moved, stationary, ended or cancelled, got \"tap\""},
        BadReplay{"OutsideTheScreen", R"({"events": [{"frame": 0, "finger": 0, "phase": "began", "x": 1.5, "y": 0}]})",
                  "run.json: event 0: \"x\" and \"y\" must be numbers in 0..1"},
        BadReplay{"FramesOutOfOrder", R"({"events": [{"frame": 9, "key": "escape"}, {"frame": 3, "key": "escape"}]})",
                  "run.json: event 1: frame 3 comes before frame 9"},
        BadReplay{"UnknownKey", R"({"events": [{"frame": 1, "key": "f13"}]})", "run.json: event 0: unknown key \"f13\""},
        BadReplay{"NegativeFrame", R"({"events": [{"frame": -1, "key": "escape"}]})",
                  "run.json: event 0: \"frame\" must be a whole number in 0..1000000, got -1"},
        BadReplay{"BadApp", R"({"events": [{"frame": 1, "app": "sleep"}]})",
                  "run.json: event 0: \"app\" is \"pause\" or \"resume\", got \"sleep\""},
        BadReplay{"BadFps", R"({"fps": 0, "events": []})", "run.json: \"fps\" must be a whole number in 1..1000, got 0"},
        BadReplay{"BadFrames", R"({"frames": 0, "events": []})", "run.json: \"frames\" must be a whole number in 1..1000001, got 0"},
        BadReplay{"FramesEndingBeforeAnEvent", R"({"frames": 5, "events": [{"frame": 5, "key": "escape"}]})",
                  "run.json: \"frames\" is 5, but an event falls on frame 5"},
        // Whole numbers are checked before they are narrowed.
        BadReplay{"FrameThatOverflowsTheRun", R"({"events": [{"frame": 9223372036854775807, "key": "escape"}]})",
                  "run.json: event 0: \"frame\" must be a whole number in 0..1000000, got 9223372036854775807"},
        BadReplay{"FrameThatNeverComes", R"({"events": [{"frame": 9007199254740992, "key": "escape"}]})",
                  "run.json: event 0: \"frame\" must be a whole number in 0..1000000, got 9007199254740992"},
        BadReplay{"FrameJustPastTheLimit", R"({"events": [{"frame": 1000001, "key": "escape"}]})",
                  "run.json: event 0: \"frame\" must be a whole number in 0..1000000, got 1000001"},
        BadReplay{"FingerPast32Bits", R"({"events": [{"frame": 0, "finger": 4294967296, "phase": "began", "x": 0, "y": 0}]})",
                  "run.json: event 0: \"finger\" must be a whole number in 0..9, got 4294967296"},
        BadReplay{"FingerBelow32Bits", R"({"events": [{"frame": 0, "finger": -4294967296, "phase": "began", "x": 0, "y": 0}]})",
                  "run.json: event 0: \"finger\" must be a whole number in 0..9, got -4294967296"},
        BadReplay{"FpsPast32Bits", R"({"fps": 4294967346, "events": []})",
                  "run.json: \"fps\" must be a whole number in 1..1000, got 4294967346"},
        BadReplay{"NumberBeyondADouble", R"({"fps": 50, "events": [{"frame": 0, "finger": 0, "phase": "began", "x": 1e400, "y": 0}]})",
                  "run.json: not JSON: line 1, column 73: the number 1e400 is too large"},
        BadReplay{"UnknownTopLevelKey", R"({"fps": 50, "events": [], "made_four": {}})", "run.json: unknown key \"made_four\""},
        BadReplay{"StampNotAnObject", R"({"events": [], "made_for": "1-1"})",
                  "run.json: made_for: expected an object, got \"1-1\""},
        BadReplay{"StampSceneNotText", R"({"events": [], "made_for": {"scene": 5, "version": "fe726a60aaee"}})",
                  "run.json: made_for: scene: expected a string, got 5"},
        BadReplay{"StampVersionNotText", R"({"events": [], "made_for": {"scene": "1-1", "version": 5}})",
                  "run.json: made_for: version: expected a string, got 5"},
        BadReplay{"StampWithoutVersion", R"({"events": [], "made_for": {"scene": "1-1"}})",
                  "run.json: made_for: version: missing"},
        BadReplay{"StampSceneVersionNotText", R"({"events": [], "made_for": {"scene": "1-1", "version": "a", "scenes": {"1-2": 7}}})",
                  "run.json: made_for.scenes: 1-2: expected a string, got 7"},
        BadReplay{"StampBuildNotText", R"({"events": [], "made_for": {"scene": "1-1", "version": "a", "build": null}})",
                  "run.json: made_for: build: expected a string, got null"},
        BadReplay{"StampUnknownKey", R"({"events": [], "made_for": {"scene": "1-1", "version": "a", "when": "now"}})",
                  "run.json: made_for: unknown key \"when\""},
        BadReplay{"MakerNotText", R"({"events": [], "made_by": 5})", "run.json: made_by: expected a string, got 5"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ReplayTest, AFolderGivenForTheFileSaysSo)
{
    Replay r;
    std::string error;
    test::TempFolder folder;
    std::string dir = folder.path().string();
    EXPECT_FALSE(Replay::load(dir, r, error));
    // The message starts with the path just as it was given to load.
    EXPECT_EQ(error, dir + ": is a folder, not a file");
}

// The file is whole JSON after every flush: a run killed between frames keeps what was played.
TEST(ReplayTest, WriterKeepsTheFileWholeAsPlayGoes)
{
    test::TempFolder folder;
    std::filesystem::path file = folder / "rec.json";
    ReplayRecorder rec(50);
    ReplayWriter writer;
    std::string error;
    ASSERT_TRUE(writer.open(file.string(), 50, error)) << error;
    Replay back;
    // Loaded before anything is flushed: open alone already leaves a valid replay with no events.
    ASSERT_TRUE(Replay::load(file.string(), back, error)) << error;
    EXPECT_TRUE(back.events.empty());
    rec.setFrame(3);
    rec.key(Key::Right, true);
    // Flush is handed the recorder's whole replay so far, not just what is new since the last
    // call.
    ASSERT_TRUE(writer.flush(rec.replay(), error)) << error;
    ASSERT_TRUE(Replay::load(file.string(), back, error)) << error;
    ASSERT_EQ(back.events.size(), 1u);
    rec.setFrame(8);
    rec.key(Key::Right, false);
    rec.touch(2, TouchPhase::Began, {640, 360}, 1280, 720);
    ASSERT_TRUE(writer.flush(rec.replay(), error)) << error;
    ASSERT_TRUE(Replay::load(file.string(), back, error)) << error;
    // One event from the first flush and two new ones make 3. A count of 4 would mean that the
    // first event was written twice, or that load added to what was already in the Replay.
    ASSERT_EQ(back.events.size(), 3u);
    EXPECT_EQ(back.events[1].frame, 8);
    EXPECT_EQ(back.events[1].keyAction, 2);
    EXPECT_EQ(back.events[2].finger, 2);
    EXPECT_FLOAT_EQ(back.events[2].viewport.x, 0.5f);
    std::filesystem::remove(file);

    ReplayWriter nowhere;
    EXPECT_FALSE(nowhere.open("/nonexistent-folder/run.json", 50, error));
    // The ending is the system's own text for a missing folder, so this expects a path whose
    // parent does not exist.
    EXPECT_EQ(error, "/nonexistent-folder/run.json: cannot be written: No such file or directory");
}

// A quick tap can go down and up between two frames. Were the lift applied at once, the began
// phase would be overwritten and code that polls once a frame would miss the tap, so Input holds
// the lift back for a frame.
TEST(InputTest, FingerLiftedInTheFrameItWentDownLiftsOnTheNextFrame)
{
    for (TouchPhase lift : {TouchPhase::Ended, TouchPhase::Canceled}) {
        Input input;
        input.beginFrame();
        input.touchEvent(3, TouchPhase::Began, {10, 10});
        input.touchEvent(3, lift, {10, 10});
        ASSERT_EQ(input.touchCount(), 1);
        // The lift has already been reported, but the finger still shows as began.
        EXPECT_EQ(input.touch(0).phase, TouchPhase::Began);
        input.beginFrame();
        ASSERT_EQ(input.touchCount(), 1);
        // No new touch event was sent: beginFrame itself brings out the held lift, with its own
        // phase, so a cancelled touch does not turn into an ended one.
        EXPECT_EQ(input.touch(0).phase, lift);
        input.beginFrame();
        // The lift shows for exactly one frame, then the finger leaves the list.
        EXPECT_EQ(input.touchCount(), 0);
    }
}

} // namespace
} // namespace gloam
