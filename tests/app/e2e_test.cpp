// End-to-end runs: every case in tests/e2e plays a replay headless through the real binary and
// checks the summary line. A case is
//   {"scene": NAME, "frames": N, "replay": {replay...}, "expect": {"dotted.key": value or {"min": a, "max": b}}}
// Solutions in tests/e2e/solutions are plans (NAME.plan.json, goal-directed steps) with the replay
// that scripts/solve made of each (NAME.replay.json): the replay must still reach what the plan
// expects, and a stage's replay refuses to play once its stage has changed. What each stage must
// also stand up to (other frame rates, blind play) is in stage_trials_test.cpp.
#include "support/e2e_cases.h"
#include "support/run_binary.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <sstream>

namespace {

using Json = nlohmann::json;
namespace fs = std::filesystem;
using gloam::test::summaryOf;
using gloam::test::testName;

/// Runs the binary; stdout and stderr together (the summary is the last line that is an object).
std::string runGloam(const std::string& args, int& status)
{
    gloam::test::RunResult r = gloam::test::runBinary(args);
    status = r.status;
    return r.out;
}

const Json* lookup(const Json& j, const std::string& dotted)
{
    const Json* at = &j;
    std::stringstream parts(dotted);
    std::string part;
    while (std::getline(parts, part, '.')) {
        if (at->is_object() && at->contains(part))
            at = &(*at)[part];
        else if (at->is_array() && !part.empty() && std::isdigit(static_cast<unsigned char>(part[0])) &&
                 std::stoul(part) < at->size())
            at = &(*at)[std::stoul(part)];
        else
            return nullptr;
    }
    return at;
}

void expectSummary(const Json& summary, const Json& expect, const std::string& out)
{
    ASSERT_FALSE(summary.is_null()) << "no summary in:\n" << out;
    for (const auto& [key, want] : expect.items()) {
        const Json* got = lookup(summary, key);
        ASSERT_NE(got, nullptr) << key << " missing in " << summary.dump();
        if (want.is_object() && (want.contains("min") || want.contains("max"))) {
            ASSERT_TRUE(got->is_number()) << key;
            double v = got->get<double>();
            if (want.contains("min")) {
                EXPECT_GE(v, want["min"].get<double>()) << key << " in " << summary.dump();
            }
            if (want.contains("max")) {
                EXPECT_LE(v, want["max"].get<double>()) << key << " in " << summary.dump();
            }
        } else {
            EXPECT_EQ(*got, want) << key << " in " << summary.dump();
        }
    }
}

class E2E : public ::testing::TestWithParam<std::string> {};

TEST_P(E2E, ReplayEndsWhereExpected)
{
    fs::path file = fs::path(GLOAM_E2E_DIR) / GetParam();
    std::ifstream in(file);
    Json c = Json::parse(in);
    gloam::test::TempFolder dir;
    fs::path replay = dir.write("replay.json", c.value("replay", Json{{"events", Json::array()}}).dump());
    std::string args = "--headless --scene \"" + c["scene"].get<std::string>() + "\" --replay " + replay.string();
    if (c.contains("frames"))
        args += " --frames " + std::to_string(c["frames"].get<long>());
    if (c.contains("fps"))
        args += " --fps " + std::to_string(c["fps"].get<int>());
    int status = 0;
    std::string out = runGloam(args, status);
    ASSERT_EQ(status, 0) << out;
    expectSummary(summaryOf(out), c["expect"], out);
}

std::vector<std::string> cases()
{
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(GLOAM_E2E_DIR))
        if (entry.path().extension() == ".json")
            names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

INSTANTIATE_TEST_SUITE_P(Replays, E2E, ::testing::ValuesIn(cases()),
                         [](const auto& info) { return testName(fs::path(info.param).stem().string()); });

/// " --prefs-dir DIR": runs that share a save (a replay, then a look at what it stored).
std::string prefsArg(const gloam::test::TempFolder& folder) { return " --prefs-dir \"" + folder.path().string() + "\""; }

class Solution : public ::testing::TestWithParam<std::string> {};

TEST_P(Solution, ReplayStillDoesWhatItsPlanExpects)
{
    fs::path plan = fs::path(GLOAM_E2E_DIR) / "solutions" / GetParam();
    std::string base = plan.string().substr(0, plan.string().size() - std::string(".plan.json").size());
    fs::path replay = base + ".replay.json";
    Json p = Json::parse(std::ifstream(plan));
    std::string scene = p["scene"].get<std::string>();
    ASSERT_TRUE(fs::exists(replay)) << "no replay for " << plan << "; make it with: scripts/solve "
                                    << plan.filename().string().substr(0, plan.filename().string().size() - 10);
    Json r = Json::parse(std::ifstream(replay));
    std::string args = "--headless --scene \"" + scene + "\" --replay " + replay.string();
    if (r.contains("frames"))
        args += " --frames " + std::to_string(r["frames"].get<long>());
    // "object:NAME.field" in the plan reads the summary's watched object NAME.
    Json expect = Json::object();
    Json planned = p.contains("expect") ? p["expect"] : Json::object();
    for (const auto& [key, want] : planned.items()) {
        if (!key.starts_with("object:")) {
            expect[key] = want;
            continue;
        }
        std::string rest = key.substr(7);
        std::string name = rest.substr(0, rest.rfind('.'));
        args += " --watch \"" + name + "\"";
        expect["objects." + rest] = want;
    }
    gloam::test::TempFolder prefs; // a new game, never the player's save
    int status = 0;
    std::string out = runGloam(args + prefsArg(prefs), status);
    ASSERT_EQ(status, 0) << "stage \"" << scene << "\": " << out;
    expectSummary(summaryOf(out), expect, "stage \"" + scene + "\": " + out);
    // What the run left in the save, as the title would read it next time.
    if (p.contains("expect_save")) {
        std::string saved = runGloam("--save-show" + prefsArg(prefs), status);
        ASSERT_EQ(status, 0) << saved;
        Json record = Json::parse(saved.substr(saved.find('{')), nullptr, false);
        ASSERT_FALSE(record.is_discarded()) << saved;
        expectSummary(record, p["expect_save"], "the save after \"" + scene + "\": " + saved);
    }
}

INSTANTIATE_TEST_SUITE_P(Stages, Solution, ::testing::ValuesIn(gloam::test::solutionPlans()),
                         [](const auto& info) { return testName(gloam::test::planName(info.param)); });
GTEST_ALLOW_UNINSTANTIATED_PARAMETERIZED_TEST(Solution);

} // namespace
