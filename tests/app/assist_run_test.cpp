// The assist speed through the real binary: game time runs exactly that much slower, from the
// stored setting or --assist, and a stage's solution stretched to the slower time still clears.
#include "support/run_binary.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <sstream>

namespace {

namespace fs = std::filesystem;
using Json = nlohmann::json;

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

struct TimeRow {
    const char* name;
    const char* args;
    /// The stored setting, or null for none.
    const char* stored;
    /// Game seconds of 500 frames at 50 a second: 10 s of real time at the stage's 0.8.
    double gameTime;
};

class AssistTime : public ::testing::TestWithParam<TimeRow> {};

TEST_P(AssistTime, GameTimeRunsExactlyThatMuchSlower)
{
    const TimeRow& row = GetParam();
    gloam::test::TempFolder prefs;
    if (row.stored)
        prefs.write("assistSpeed", row.stored);
    const auto r = gloam::test::runBinary(std::string("--headless --scene sandbox-walk --frames 500 ") + row.args +
                                          " --prefs-dir " + prefs.path().string());
    ASSERT_EQ(r.status, 0) << r.out;
    EXPECT_DOUBLE_EQ(summaryOf(r.out)["game_time"].get<double>(), row.gameTime) << r.out;
}

INSTANTIATE_TEST_SUITE_P(Rows, AssistTime,
                         ::testing::Values(TimeRow{"FullSpeed", "", nullptr, 8.0},
                                           TimeRow{"Ninety", "--assist 90", nullptr, 7.2},
                                           TimeRow{"Eighty", "--assist 80", nullptr, 6.4},
                                           TimeRow{"StoredSeventy", "", "70", 5.6},
                                           TimeRow{"SixtyOverTheStored", "--assist 60", "90", 4.8},
                                           TimeRow{"FullOverTheStored", "--assist 100", "70", 8.0}),
                         [](const auto& info) { return std::string(info.param.name); });

struct StretchRow {
    const char* stage;
    int percent;
};

class AssistSolution : public ::testing::TestWithParam<StretchRow> {};

// One stage a chapter, with the beats of their pressers, blades and boat: the stage's timers slow
// as the player does, so the same input at the same moments of game time still clears it.
TEST_P(AssistSolution, TheSolutionStretchedToTheSlowerTimeStillClears)
{
    const StretchRow& row = GetParam();
    const fs::path replay = fs::path(GLOAM_E2E_DIR) / "solutions" / (std::string(row.stage) + ".replay.json");
    const auto r = gloam::test::runBinary("--headless --scene " + std::string(row.stage) + " --replay " + replay.string() +
                                          " --assist " + std::to_string(row.percent));
    ASSERT_EQ(r.status, 0) << r.out;
    const Json s = summaryOf(r.out);
    EXPECT_EQ(s["last_scene"], row.stage) << r.out;
    EXPECT_EQ(s["stage_cleared"], true) << r.out;
    EXPECT_EQ(s["player"]["deaths"], 0) << r.out;
    // The run was stretched to match: its frames are the replay's over the speed.
    const Json made = Json::parse(std::ifstream(replay));
    EXPECT_EQ(s["frames"].get<long>(), std::lround(made["frames"].get<double>() * 100 / row.percent));
}

INSTANTIATE_TEST_SUITE_P(Stages, AssistSolution,
                         ::testing::Values(StretchRow{"1-1", 90}, StretchRow{"1-1", 60}, StretchRow{"2-3", 80},
                                           StretchRow{"2-3", 60}, StretchRow{"3-2", 70}, StretchRow{"3-2", 60},
                                           StretchRow{"4-2", 90}, StretchRow{"4-2", 60}),
                         [](const auto& info) {
                             std::string n = info.param.stage;
                             n[1] = '_';
                             return "stage_" + n + "_at_" + std::to_string(info.param.percent);
                         });

} // namespace
