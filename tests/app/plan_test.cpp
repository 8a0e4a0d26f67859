// Plans of goal-directed steps, played by the real binary and written out as stamped replays.
#include "support/run_binary.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include <unistd.h>

namespace {

namespace fs = std::filesystem;

using Result = gloam::test::RunResult;

Result run(const std::string& args) { return gloam::test::runBinary(args); }

fs::path write(const std::string& name, const std::string& text)
{
    fs::path file = fs::temp_directory_path() / ("gloam-plan-test-" + std::to_string(getpid()) + "-" + name);
    std::ofstream(file) << text;
    return file;
}

std::string summaryLineOf(const std::string& out)
{
    std::string found;
    std::size_t at = 0;
    while ((at = out.find("{\"first_scene\"", at)) != std::string::npos) {
        found = out.substr(at, out.find('\n', at) - at);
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
    fs::path plan = write("ledge.plan.json", kLedgePlan);
    fs::path replay = fs::temp_directory_path() / ("gloam-plan-test-" + std::to_string(getpid()) + "-ledge.replay.json");
    Result solved = run("--headless --solve " + plan.string() + " --write-replay " + replay.string());
    ASSERT_EQ(solved.status, 0) << solved.out;
    nlohmann::json r = nlohmann::json::parse(std::ifstream(replay));
    EXPECT_EQ(r["made_for"]["scene"], "sandbox-walk");
    EXPECT_EQ(r["made_for"]["version"].get<std::string>().size(), 12u);
    EXPECT_EQ(r["made_by"], "scripts/solve gloam-plan-test-" + std::to_string(getpid()) + "-ledge"); // the plan, not its scene: a scene may have several
    Result played = run("--headless --scene sandbox-walk --replay " + replay.string() + " --frames " +
                        std::to_string(r["frames"].get<long>()));
    ASSERT_EQ(played.status, 0) << played.out;
    EXPECT_EQ(summaryLineOf(played.out), summaryLineOf(solved.out));
}

TEST(PlanTest, AReplayForAChangedSceneSaysHowToRecordItAgain)
{
    fs::path replay = write("stale.replay.json", R"({"fps": 50, "made_for": {"scene": "sandbox-walk", "version": "000000000000"},
        "made_by": "scripts/solve sandbox-walk", "events": []})");
    Result r = run("--headless --scene sandbox-walk --replay " + replay.string());
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.out.find("was made for version 000000000000 of scene \"sandbox-walk\", which has changed since"),
              std::string::npos) << r.out;
    EXPECT_NE(r.out.find("re-record it with: scripts/solve sandbox-walk"), std::string::npos) << r.out;
}

TEST(PlanTest, AStepThatNeverFinishesIsNamed)
{
    fs::path plan = write("stuck.plan.json", R"({"scene": "sandbox-walk", "steps": [
        {"hold": ["left"], "until": {"player.x": {"min": 50}}, "within": 1}]})");
    Result r = run("--headless --solve " + plan.string());
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.out.find(": step 1 "), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("did not finish within 1 s (player.x is"), std::string::npos) << r.out;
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
    };
    for (const Case& c : cases) {
        fs::path plan = write("broken.plan.json", c.plan);
        Result r = run("--headless --solve " + plan.string());
        EXPECT_EQ(r.status, 1) << c.plan;
        EXPECT_NE(r.out.find(c.message), std::string::npos) << c.plan << "\n" << r.out;
    }
}

} // namespace
