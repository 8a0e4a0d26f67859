// Runs the real binary, as a player's support or CI would.
#include "platform/services/temp_folder.h"
#include "support/run_binary.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

using Result = gloam::test::RunResult;

// Takes runBinary's default handling of errors, so `out` is the one string in which the tests
// below look for the JSON summary as well as for refusals and notices.
Result run(const std::string& args) { return gloam::test::runBinary(args); }

// Two runs with the same arguments must print the same bytes, so nothing that varies from run to
// run, such as a time measurement, may enter the summary of an undrawn run.
TEST(RunnerTest, HeadlessRunIsRepeatableAndSummarised)
{
    Result a = run("--headless --scene sandbox-core --frames 200");
    Result b = run("--headless --scene sandbox-core --frames 200");
    ASSERT_EQ(a.status, 0) << a.out;
    EXPECT_EQ(a.out, b.out);
    EXPECT_NE(a.out.find(R"("first_scene":"sandbox-core")"), std::string::npos) << a.out;
    // The 200 frames are enough for the game to move on to a second scene, so the comparison of
    // the two outputs covers a scene change too.
    EXPECT_NE(a.out.find(R"("last_scene":"sandbox-core-2")"), std::string::npos) << a.out;
    // The text searched for stops before the frame number, so a stage change that shifts the
    // moment of loading does not break this line.
    EXPECT_NE(a.out.find(R"({"name":"sandbox-core-2","frame":)"), std::string::npos) << a.out;
    EXPECT_NE(a.out.find(R"("frames":200)"), std::string::npos) << a.out;
}

TEST(RunnerTest, DrawnRunSummarisesItsFrameTimesAndAnUndrawnOneDoesNot)
{
    Result drawn = run("--headless --scene sandbox-walk --frames 30 --draw --size 320x180");
    ASSERT_EQ(drawn.status, 0) << drawn.out;
    // Wall time, and the processor time of the same frames.
    for (const char* key : {"frame_ms", "frame_cpu_ms"}) {
        // The field is built with its opening brace, so `at + field.size()` points at the first
        // character inside the object, where the sscanf pattern starts.
        const std::string field = std::string("\"") + key + "\":{";
        std::size_t at = drawn.out.find(field);
        ASSERT_NE(at, std::string::npos) << key << ": " << drawn.out;
        double median = 0, worst = 0;
        long worstFrame = -1;
        // sscanf returns how many values it converted and stops at the first mismatch. Getting 3
        // therefore also fixes the order of the keys and the lack of spaces between them.
        ASSERT_EQ(std::sscanf(drawn.out.c_str() + at + field.size(), R"("median":%lf,"worst":%lf,"worst_frame":%ld})", &median,
                              &worst, &worstFrame),
                  3)
            << key << ": " << drawn.out;
        EXPECT_GT(median, 0) << key;
        EXPECT_LE(median, worst) << key;
        EXPECT_GE(worstFrame, 0) << key;
        // Frames are numbered from 0, so in a run of 30 the last one that can be named is 29.
        EXPECT_LT(worstFrame, 30) << key;
    }
    // The same run without --draw must carry neither key: wall and processor times differ between
    // runs and would break the repeatable summary the first test asks for.
    Result plain = run("--headless --scene sandbox-walk --frames 30");
    EXPECT_EQ(plain.out.find("frame_ms"), std::string::npos) << plain.out;
    EXPECT_EQ(plain.out.find("frame_cpu_ms"), std::string::npos) << plain.out;
}

// Status 2 is for a command line that cannot be used as given, here a count that is no number and
// a scene name that is not known. The tests below expect 1 when the options are understood but a
// file or an output fails.
TEST(RunnerTest, UnknownOptionOrSceneIsAUsageError)
{
    Result bad = run("--headless --frames x");
    EXPECT_EQ(bad.status, 2);
    EXPECT_NE(bad.out.find("usage:"), std::string::npos);
    Result unknown = run("--headless --scene 9-9 --frames 5");
    EXPECT_EQ(unknown.status, 2);
    EXPECT_NE(unknown.out.find("unknown scene \"9-9\""), std::string::npos) << unknown.out;
}

TEST(RunnerTest, BrokenReplayIsRefusedNamingFileAndEvent)
{
    gloam::test::TempFolder dir;
    // Event 0 is well formed and event 1 has finger 11, outside 0..9. The message must name event
    // 1, which shows that events are counted from 0 and that the good one before it is passed
    // over.
    auto file = dir.write("broken-replay.json", R"({"events": [{"frame": 0, "finger": 0, "phase": "began", "x": 0.1, "y": 0.1}, {"frame": 2, "finger": 11, "phase": "ended", "x": 0, "y": 0}]})");
    Result r = run("--headless --scene sandbox-core --replay " + file.string());
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.out.find(file.string() + ": event 1: \"finger\" must be a whole number in 0..9"), std::string::npos) << r.out;
}

// A picture that cannot be written does not cut the run short: all 3 frames are played and
// summarised, and the failure shows in the message and the exit status.
TEST(RunnerTest, ScreenshotThatCannotBeWrittenFailsTheRunAfterItsSummary)
{
    Result r = run("--headless --scene sandbox-core --frames 3 --screenshot /nonexistent-folder/shot.png@1");
    EXPECT_EQ(r.status, 1) << r.out;
    EXPECT_NE(r.out.find(R"("frames":3)"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("1 screenshot could not be written"), std::string::npos) << r.out;
    gloam::test::TempFolder dir;
    // This folder can be written to, but a run of 3 frames does not get to frame 10. A picture
    // that was asked for and not taken has to fail the run as well.
    Result late = run("--headless --scene sandbox-core --frames 3 --screenshot " + (dir / "never.png").string() + "@10");
    EXPECT_EQ(late.status, 1) << late.out;
}

TEST(RunnerTest, ReplayPlayedAtAnotherRateSaysSo)
{
    gloam::test::TempFolder dir;
    auto file = dir.write("rate-replay.json", R"({"fps": 50, "events": [{"frame": 2, "key": "right"}]})");
    // A different rate earns a notice, not a refusal: the replay made at 50 is still played at 30
    // and the status stays 0.
    Result other = run("--headless --scene sandbox-core --fps 30 --replay " + file.string());
    EXPECT_EQ(other.status, 0) << other.out;
    EXPECT_NE(other.out.find(file.string() + " was recorded at 50 frames per second and plays at 30"), std::string::npos)
        << other.out;
    // With equal rates there must be no notice at all, so the search uses only the words that do
    // not depend on the path or the numbers.
    Result same = run("--headless --scene sandbox-core --fps 50 --replay " + file.string());
    EXPECT_EQ(same.out.find("was recorded at"), std::string::npos) << same.out;
}

TEST(RunnerTest, RecordToAPathThatCannotBeWrittenIsRefusedAtOnce)
{
    // Refused before any window opens, so this runs without a display.
    Result r = run("--record /nonexistent-folder/run.json");
    EXPECT_EQ(r.status, 1) << r.out;
    EXPECT_NE(r.out.find("--record: /nonexistent-folder/run.json: cannot be written"), std::string::npos) << r.out;
}

TEST(RunnerTest, CheckNamesFileObjectPathAndField)
{
    gloam::test::TempFolder dir;
    // The bad value sits on a child object, so the checker has to join the names on the way down
    // (/Crates/Crate) before adding the component and its field.
    auto file = dir.write("broken-scene.json", R"({"objects": [{"name": "Crates", "children": [{"name": "Crate", "components": [{"type": "SandboxMover", "velocity": "fast"}]}]}]})");
    Result broken = run("--check " + file.string());
    EXPECT_EQ(broken.status, 1);
    EXPECT_NE(broken.out.find(file.string() + ": /Crates/Crate: SandboxMover.velocity: expected [x, y, z], got \"fast\""),
              std::string::npos)
        << broken.out;
    Result folder = run("--check " + dir.path().string());
    EXPECT_EQ(folder.status, 1);
    EXPECT_NE(folder.out.find("is a folder, not a file"), std::string::npos) << folder.out;
    // Without a path --check picks its own files, and they must pass, so an error in that data
    // fails this test.
    Result shipped = run("--check");
    EXPECT_EQ(shipped.status, 0) << shipped.out;
}

// A stage that loads but cannot be won is refused, naming the file and what it lacks; a scene
// that is not a stage needs none of it.
TEST(RunnerTest, CheckRefusesAStageWithoutKeyExitDoorOrStageTemplate)
{
    const std::string ground = R"({"name": "Ground", "components": [{"type": "BoxCollider2D", "size": [9, 1]}]})";
    const std::string door = R"("door": {"position": [3, 0, 0], "children": [{"template": "exit-door", "name": "ExitDoor"}]})";
    const std::string key = R"({"template": "key", "position": [1, 0.5, 0]})";
    const std::string stage = R"({"template": "stage-2", "overrides": {)" + door + "}}";
    // Overrides the same "door" as `stage` but gives it no child, so the stage controller is
    // present and the exit door alone is lacking.
    const std::string noDoor = R"({"template": "stage-2", "overrides": {"door": {"position": [3, 0, 0]}}})";
    // Joins the object texts with commas into one scene file: objects({ground, key}) gives
    // {"objects": [ground, key]}.
    auto objects = [](const std::vector<std::string>& list) {
        std::string text;
        for (const std::string& o : list)
            text += (text.empty() ? "" : ", ") + o;
        return "{\"objects\": [" + text + "]}";
    };
    // The file name is part of the case, since it decides whether the stage rules apply. An empty
    // `lines` means that the check must pass with status 0.
    struct Row {
        const char* file;
        std::string text;
        std::vector<std::string> lines;
    };
    // The first row has all three parts and passes. The next two lack one part each. 2-6.json has
    // no stage template and so lacks the door that comes with it, which must give two complaints
    // in one run. The last holds only the ground yet passes, because its name is not that of a
    // stage.
    const std::vector<Row> rows = {
        {"2-3.json", objects({stage, ground, key}), {}},
        {"2-4.json", objects({stage, ground}), {": (file): a stage needs its key: no CKey; place one with {\"template\": \"key\"}"}},
        {"2-5.json", objects({noDoor, ground, key}),
            {": (file): a stage needs its exit door: no CDoor; give the stage template's \"door\" an {\"template\": \"exit-door\"} child"}},
        {"2-6.json", objects({ground, key}),
            {": (file): a stage needs its stage template: no stage controller (CGame); start the file from {\"template\": \"stage-2\"}",
                ": (file): a stage needs its exit door"}},
        {"a-sandbox.json", objects({ground}), {}},
    };
    gloam::test::TempFolder folder;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const std::filesystem::path file = folder / rows[i].file;
        std::ofstream(file) << rows[i].text;
        Result r = run("--check " + file.string());
        EXPECT_EQ(r.status, rows[i].lines.empty() ? 0 : 1) << rows[i].file << ": " << r.out;
        // Each expected text is looked for with the file's path in front of it, and may be just
        // the start of the message, as in the second one of 2-6.json.
        for (const std::string& line : rows[i].lines)
            EXPECT_NE(r.out.find(file.string() + line), std::string::npos) << rows[i].file << ": " << r.out;
    }
}

// The tests' runs use a temporary preferences folder, never the real per-user one (on Linux
// under XDG_DATA_HOME), where the save of whoever runs the tests lives.
TEST(RunnerTest, RunsLeaveThePerUserDataFolderAlone)
{
    gloam::test::TempFolder home;
    const char* previous = std::getenv("XDG_DATA_HOME");
    // The value is copied before setenv, which may invalidate the pointer that getenv returned.
    const std::string saved = previous ? previous : "";
    // The binary runs as a child process and inherits this variable, so a per-user folder it made
    // would appear under `home`.
    setenv("XDG_DATA_HOME", home.path().c_str(), 1);
    for (const char* args : {"--headless --keeper --scene sandbox-core --frames 5", "--save-show"}) {
        // The result is ignored on purpose: --save-show fails when there is no record, and here
        // only the folder matters.
        run(args);
        EXPECT_FALSE(std::filesystem::exists(home / "gloam")) << args;
    }
    // A variable that was unset must become unset again, since an empty value is not the same
    // thing. The check in the loop is an EXPECT, so a failure still gets here and later tests keep
    // the right environment.
    if (previous)
        setenv("XDG_DATA_HOME", saved.c_str(), 1);
    else
        unsetenv("XDG_DATA_HOME");
}

} // namespace
