// The hint on shipped stages, through the real binary: after the third death once play goes on,
// and from the pause panel; each counted in the save record; a way made for another version of
// the stage is not walked and says how to remake it.
#include "support/run_binary.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <sstream>

namespace {

namespace fs = std::filesystem;
using Json = nlohmann::json;
using gloam::test::TempFolder;

// Viewport points of the stage's buttons at 1280x720: pause in the top right corner, the retry
// panel's restart left of the middle, the pause panel's hint in the middle of its three.
const Json kPause = {0.96875, 0.9306};
const Json kRestart = {0.375, 0.5417};
// The second of the pause panel's four buttons: 145 UI units left of the middle of 1280.
const Json kHint = {0.3867, 0.5417};

Json summaryOf(const std::string& out)
{
    std::stringstream lines(out);
    std::string line;
    Json summary;
    while (std::getline(lines, line))
        if (line.starts_with("{\"first_scene\""))
            summary = Json::parse(line);
    return summary;
}

class HintRun : public ::testing::Test {
protected:
    /// Plays the plan against the stage with the progress keeper and a save of its own.
    gloam::test::RunResult solve(const Json& plan, const std::string& env = "")
    {
        const fs::path file = temp / "hint.plan.json";
        std::ofstream(file) << plan.dump();
        return gloam::test::runCommand(env + std::string(GLOAM_BINARY) + " --headless --keeper --no-user --solve " +
                                       file.string() + " --prefs-dir " + (temp / "prefs").string() + " 2>&1");
    }
    Json savedRecord()
    {
        const auto r = gloam::test::runBinary("--save-show --prefs-dir " + (temp / "prefs").string(),
                                              gloam::test::Errors::Dropped);
        return Json::parse(r.out.substr(r.out.find('{')));
    }
    static Json pauseThenHint()
    {
        return {{"scene", "1-1"},
                {"steps", Json::array({{{"for", 3}}, {{"touch", kPause}}, {{"for", 0.5}}, {{"touch", kHint}},
                                       {{"for", 1}}})}};
    }

    TempFolder temp;
};

TEST_F(HintRun, ThreeDeathsThenARestartShowTheGhostAndCountTheHint)
{
    Json steps = Json::array();
    for (int death = 1; death <= 3; ++death) {
        steps.push_back({{"hold", {"right"}}, {"until", {{"player.x", {{"min", 1.0}}}}}});
        steps.push_back({{"hold", {"right"}}, {"tap", "jump"}, {"for", 0.9}});
        steps.push_back({{"hold", {"right"}}, {"until", {{"player.deaths", death}}}, {"within", 20}});
        if (death < 3)
            steps.push_back({{"until", {{"player.dead", false}}}, {"within", 10}});
    }
    steps.push_back({{"until", {{"retry_shown", true}}}, {"within", 5}});
    steps.push_back({{"until", {{"hint_shown", false}}}, {"within", 1}}); // nothing before play goes on
    steps.push_back({{"for", 0.8}});
    steps.push_back({{"touch", kRestart}});
    steps.push_back({{"until", {{"player.dead", false}}}, {"within", 3}});
    const auto r = solve({{"scene", "1-5"}, {"steps", steps}, {"expect", {{"hint_shown", true}, {"checkpoint", 0}}}});
    ASSERT_EQ(r.status, 0) << r.out;
    const Json hints = savedRecord()["iHintCount"];
    ASSERT_EQ(hints.size(), 24u) << hints;
    EXPECT_EQ(hints[4], 1); // "1-5"
    EXPECT_EQ(hints[0], 0);
}

TEST_F(HintRun, ThePausePanelsHintResumesPlayAndShowsTheGhost)
{
    Json plan = pauseThenHint();
    plan["expect"] = {{"hint_shown", true}, {"paused", false}};
    const auto r = solve(plan);
    ASSERT_EQ(r.status, 0) << r.out;
    EXPECT_EQ(savedRecord()["iHintCount"][0], 1);
}

TEST_F(HintRun, AWayMadeForAnotherVersionOfTheStageIsNotWalked)
{
    // The shipped assets, with 1-1's way stamped for a version of the stage that is gone.
    const fs::path assets = temp / "assets";
    fs::copy(GLOAM_SOURCE_ASSETS, assets, fs::copy_options::recursive);
    const fs::path way = assets / "hints" / "1-1.trajectory.json";
    ASSERT_TRUE(fs::exists(way));
    std::stringstream text;
    text << std::ifstream(way).rdbuf();
    std::string s = text.str();
    const auto at = s.find("\"version\":\"") + 11;
    s.replace(at, 12, "000000000000");
    std::ofstream(way, std::ios::trunc) << s;

    Json plan = pauseThenHint();
    plan["expect"] = {{"paused", false}};
    const auto r = solve(plan, "GLOAM_ASSETS=" + assets.string() + " ");
    ASSERT_EQ(r.status, 0) << r.out;
    EXPECT_EQ(summaryOf(r.out).value("hint_shown", true), false) << r.out;
    EXPECT_NE(r.out.find("No hint for \"1-1\": " + way.string() + " was made for version 000000000000 of scene \"1-1\""),
              std::string::npos)
        << r.out;
    EXPECT_NE(r.out.find("re-record it with: scripts/solve 1-1"), std::string::npos) << r.out;
    // No hint taken: the save, if any was written, counts none.
    const auto saved = gloam::test::runBinary("--save-show --prefs-dir " + (temp / "prefs").string());
    EXPECT_EQ(saved.out.find("iHintCount"), std::string::npos) << saved.out;
}

} // namespace
