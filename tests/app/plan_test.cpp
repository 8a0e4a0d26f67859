// Plans of goal-directed steps, played by the real binary and written out as stamped replays.
#include "support/run_binary.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <string>

namespace {

namespace fs = std::filesystem;

using Result = gloam::test::RunResult;

// Paths are joined into args bare, with no quoting.
Result run(const std::string& args) { return gloam::test::runBinary(args); }

// Picks the summary out of the mixed output of a run: the text from the last {"first_scene" up to
// the end of its line, or an empty string when there is none.
std::string summaryLineOf(const std::string& out)
{
    std::string found;
    std::size_t at = 0;
    while ((at = out.find("{\"first_scene\"", at)) != std::string::npos) {
        // If no line break follows, find returns npos and substr cuts the oversized length down to
        // the rest of the text.
        found = out.substr(at, out.find('\n', at) - at);
        // Steps past the start of this match, or the next search would find it again and the loop
        // would not end.
        ++at;
    }
    return found;
}

// Walk to the ledge, jump onto it and stop: the same run whether planned or replayed.
constexpr const char* kLedgePlan = R"({"scene": "sandbox-walk", "steps": [
    {"for": 0.5},
    {"hold": ["right"], "until": {"player.x": {"min": 2.2}}},
    {"hold": ["right"], "tap": "jump", "for": 0.8},
    {"until": {"player.grounded": true}, "within": 3}],
  "expect": {"player.y": {"min": 0.25}, "player.grounded": true}})";

TEST(PlanTest, APlayedPlanAndItsReplayEndAlike)
{
    gloam::test::TempFolder dir;
    fs::path plan = dir.write("ledge.plan.json", kLedgePlan);
    fs::path replay = dir / "ledge.replay.json";
    Result solved = run("--headless --solve " + plan.string() + " --write-replay " + replay.string());
    ASSERT_EQ(solved.status, 0) << solved.out;
    nlohmann::json r = nlohmann::json::parse(std::ifstream(replay));
    EXPECT_EQ(r["made_for"]["scene"], "sandbox-walk");
    EXPECT_EQ(r["made_for"]["version"].get<std::string>().size(), 12u);
    EXPECT_EQ(r["made_by"], "scripts/solve ledge"); // the plan, not its scene: a scene may have several
    Result played = run("--headless --scene sandbox-walk --replay " + replay.string() + " --frames " +
                        std::to_string(r["frames"].get<long>()));
    ASSERT_EQ(played.status, 0) << played.out;
    EXPECT_EQ(summaryLineOf(played.out), summaryLineOf(solved.out));
}

// With no settling, the keys held to the end are let go on the frame after the last one run.
TEST(PlanTest, AReplayOfAPlanThatEndsHoldingKeysStillPlays)
{
    gloam::test::TempFolder dir;
    fs::path plan = dir.write("held.plan.json", R"({"scene": "sandbox-walk", "settle": 0, "steps": [{"hold": ["right"], "for": 0.5}]})");
    fs::path replay = dir / "held.replay.json";
    Result solved = run("--headless --solve " + plan.string() + " --write-replay " + replay.string());
    ASSERT_EQ(solved.status, 0) << solved.out;
    Result played = run("--headless --scene sandbox-walk --replay " + replay.string());
    EXPECT_EQ(played.status, 0) << played.out;
}

// --fps replaces the plan's own rate: its seconds stay seconds (the second it settles after its
// last step too), counted in that rate's frames, and the replay is made at that rate.
TEST(PlanTest, APlanPlaysAtTheRateAskedForWithItsSecondsKept)
{
    struct Row {
        int fps;
        long down, up; // the frames the right key goes down and up
    };
    const Row rows[] = {{30, 15, 45}, {50, 25, 75}, {60, 30, 90}};
    gloam::test::TempFolder dir;
    fs::path plan = dir.write("rate.plan.json", R"({"scene": "sandbox-walk", "fps": 50,
        "steps": [{"for": 0.5}, {"hold": ["right"], "for": 1}]})");
    for (const Row& row : rows) {
        fs::path replay = dir / ("rate-" + std::to_string(row.fps) + ".replay.json");
        Result solved = run("--headless --solve " + plan.string() + " --fps " + std::to_string(row.fps) +
                            " --write-replay " + replay.string());
        ASSERT_EQ(solved.status, 0) << solved.out;
        nlohmann::json summary = nlohmann::json::parse(summaryLineOf(solved.out));
        EXPECT_EQ(summary["fps"], row.fps);
        EXPECT_EQ(summary["frames"], row.up + row.fps) << row.fps;
        nlohmann::json r = nlohmann::json::parse(std::ifstream(replay));
        EXPECT_EQ(r["fps"], row.fps);
        ASSERT_EQ(r["events"].size(), 2u) << r.dump();
        EXPECT_EQ(r["events"][0]["frame"], row.down) << row.fps;
        EXPECT_EQ(r["events"][1]["frame"], row.up) << row.fps;
    }
}

TEST(PlanTest, AReplayForAChangedSceneSaysHowToRecordItAgain)
{
    gloam::test::TempFolder dir;
    fs::path replay = dir.write("stale.replay.json", R"({"fps": 50, "made_for": {"scene": "sandbox-walk", "version": "000000000000"},
        "made_by": "scripts/solve sandbox-walk", "events": []})");
    Result r = run("--headless --scene sandbox-walk --replay " + replay.string());
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.out.find("was made for version 000000000000 of scene \"sandbox-walk\", which has changed since"),
              std::string::npos) << r.out;
    EXPECT_NE(r.out.find("re-record it with: scripts/solve sandbox-walk"), std::string::npos) << r.out;
}

TEST(PlanTest, AStepThatNeverFinishesIsNamed)
{
    gloam::test::TempFolder dir;
    fs::path plan = dir.write("stuck.plan.json", R"({"scene": "sandbox-walk", "steps": [
        {"hold": ["left"], "until": {"player.x": {"min": 50}}, "within": 1}]})");
    Result r = run("--headless --solve " + plan.string());
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.out.find(": step 1 "), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("did not finish within 1 s (player.x is"), std::string::npos) << r.out;
}

// A plan that follows the game plays each scene it is led into by that scene's own plan, and its
// replay is stamped with every scene on the way and the build list's order.
TEST(PlanTest, AFollowingPlanPlaysEachSceneByItsOwnPlanAndStampsThemAll)
{
    gloam::test::TempFolder dir;
    std::ofstream(dir / "film.plan.json") << R"({"scene": "movie_3-1", "steps": [{"until": {"last_scene": "3-1"}, "within": 60}],
        "expect": {"last_scene": "3-1"}})";
    std::ofstream(dir / "to-stage.plan.json") << R"({"scene": "movie_3-1", "steps": [
        {"follow": {"movie_3-1": "film"}, "to": "3-1"}]})";
    std::ofstream(dir / "to-title.plan.json") << R"({"scene": "movie_3-1", "steps": [
        {"follow": {"movie_3-1": "film"}, "to": "Main"}]})";
    fs::path replay = dir / "to-stage.replay.json";
    Result solved = run("--headless --solve " + (dir / "to-stage.plan.json").string() + " --write-replay " + replay.string());
    ASSERT_EQ(solved.status, 0) << solved.out;
    EXPECT_NE(summaryLineOf(solved.out).find("\"last_scene\":\"3-1\""), std::string::npos) << solved.out;
    nlohmann::json r = nlohmann::json::parse(std::ifstream(replay));
    EXPECT_EQ(r["made_for"]["scenes"].size(), 2u) << r["made_for"]; // the film and the stage it led to
    EXPECT_EQ(r["made_for"]["scenes"]["movie_3-1"], r["made_for"]["version"]);
    EXPECT_EQ(r["made_for"]["scenes"]["3-1"].get<std::string>().size(), 12u);
    EXPECT_EQ(r["made_for"]["build"].get<std::string>().size(), 12u);

    // Once the build list changes, the scenes may come in another order.
    r["made_for"]["build"] = "000000000000";
    std::ofstream(replay) << r.dump();
    Result stale = run("--headless --scene movie_3-1 --replay " + replay.string());
    EXPECT_EQ(stale.status, 1);
    EXPECT_NE(stale.out.find("was made for another build list"), std::string::npos) << stale.out;

    // Led on into a scene it has no plan for, the plan stops there and names it.
    Result lost = run("--headless --solve " + (dir / "to-title.plan.json").string());
    EXPECT_EQ(lost.status, 1);
    EXPECT_NE(lost.out.find("no plan to play scene \"3-1\" on the way to \"Main\""), std::string::npos) << lost.out;
}

TEST(PlanTest, BrokenPlansAreRefusedNamingTheStep)
{
    struct Case {
        const char* plan;
        const char* message;
    };
    const Case cases[] = {
        {R"({"steps": []})", "a plan is {\"scene\": NAME, \"steps\": [...]}"},
        {R"({"scene": "sandbox-walk", "steps": [{"hold": ["sideways"]}]})", "step 1: unknown key \"sideways\""},
        {R"({"scene": "sandbox-walk", "steps": [{"for": 1}, {"jump": true}]})", "step 2: unknown key \"jump\""},
        {R"({"scene": "sandbox-walk", "steps": [{"for": -1}]})", "step 1: \"for\" must be seconds"},
        {R"({"scene": "sandbox-walk", "steps": [{"for": 1, "until": {"player.x": 1}}]})", "not both"},
        {R"({"scene": "sandbox-walk", "steps": [{"touch": [2, 0.5]}]})", "\"touch\" must be [x, y]"},
        {R"({"scene": "sandbox-walk", "steps": [{"follow": {}}]})", "a \"follow\" step is"},
        {R"({"scene": "sandbox-walk", "steps": [{"follow": {}, "to": "Main", "for": 1}]})", "a \"follow\" step is"},
        {R"({"scene": "sandbox-walk", "steps": [{"for": 1, "shot": "../x"}]})", "\"shot\" is a short name"},
        {R"({"scene": "sandbox-walk", "steps": [{"follow": {"1-1": 3}, "to": "Main"}]})",
         "maps scene \"1-1\" to a plan's name, not 3"},
        {R"({"scene": "sandbox-walk", "steps": [{"until": {"player.x": {"min": "far"}}}]})",
         "step 1: \"until\": \"player.x\" wants a value or {\"min\": N, \"max\": N} with numbers"},
        {R"({"scene": "sandbox-walk", "steps": [{"for": 1}], "expect": {"player.x": {"max": []}}})",
         "\"expect\": \"player.x\" wants a value or {\"min\": N, \"max\": N}"},
        {R"({"scene": "sandbox-walk", "steps": [{"for": 1}], "expect": {"player.x": {"least": 1}}})",
         "\"expect\": \"player.x\" wants a value or {\"min\": N, \"max\": N}"},
    };
    gloam::test::TempFolder dir;
    for (const Case& c : cases) {
        fs::path plan = dir.write("broken.plan.json", c.plan);
        Result r = run("--headless --solve " + plan.string());
        EXPECT_EQ(r.status, 1) << c.plan;
        EXPECT_NE(r.out.find(c.message), std::string::npos) << c.plan << "\n" << r.out;
    }
}

} // namespace
