// What every stage solution must stand up to beyond its own replay:
//  - margins: its plan clears the stage at 30 and 60 frames a second too (50 is the shipped
//    replay), its timed steps at the same game times and its goals waited for, as a player who
//    watches the stage would; and its replay, each press moved to the frame nearest the same
//    game time at 30 and 60 frames a second, still clears it, as a player who presses a little
//    early or late would: a solution that passes by one frame is a stage that fails a player.
//    So does the replay stretched to the assist speeds, 90 and 60 percent, each press at the same
//    moment of the slower game's time.
//  - blind play: from 1-3 on, no strategy that ignores the stage's idea (waiting and running,
//    there and back, mashing the buttons, left first) clears it.
// A row that fails because its stage is at fault stays in kKnownFaults below, skipped with the
// reason, until the stage is mended; a listed row that holds fails, to have its row removed.
#include "support/e2e_cases.h"
#include "support/run_binary.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace {

using Json = nlohmann::json;
using gloam::test::clearsAStage;
using gloam::test::readPlan;
using gloam::test::solutionPlans;
using gloam::test::summaryOf;
using gloam::test::testName;

struct KnownFault {
    const char* plan; // the solution's name, as scripts/solve knows it
    const char* why;
    std::vector<std::string> rows; // "at_30fps", or blind strategies' names
};

// Rows that fail until their stage is mended. Mend the stage, then remove its rows here.
const std::vector<KnownFault> kKnownFaults = {
};

const KnownFault* knownFault(const std::string& plan, const std::string& row)
{
    for (const KnownFault& k : kKnownFaults)
        if (plan == k.plan && std::find(k.rows.begin(), k.rows.end(), row) != k.rows.end())
            return &k;
    return nullptr;
}

/// `fault` is empty when the row holds.
void judge(const std::string& plan, const std::string& row, const std::string& fault)
{
    const KnownFault* known = knownFault(plan, row);
    if (known && fault.empty())
        FAIL() << plan << " " << row << " holds now: remove the row from kKnownFaults";
    if (known)
        GTEST_SKIP() << known->why << " (this run: " << fault << ")";
    if (!fault.empty())
        ADD_FAILURE() << plan << " " << row << ": " << fault;
}

struct StageSolution {
    std::string plan; // file name
    std::string scene;
};

/// The plans that clear a stage, read once.
const std::vector<StageSolution>& stageSolutions()
{
    static const std::vector<StageSolution> all = [] {
        std::vector<StageSolution> found;
        for (const std::string& plan : solutionPlans())
            if (Json p = readPlan(plan); clearsAStage(p))
                found.push_back({plan, p["scene"].get<std::string>()});
        return found;
    }();
    return all;
}

/// The lines the runner wrote about what went wrong.
std::string complaints(const std::string& out)
{
    std::stringstream lines(out);
    std::string line, said;
    while (std::getline(lines, line))
        if (line.starts_with("gloam: "))
            said += (said.empty() ? "" : "\n") + line;
    return said.empty() ? out : said;
}

// ---- Margins -------------------------------------------------------------------------------

struct RateRow {
    std::string plan; // file name
    int fps;
    int assist = 100; // the assist speed in percent
    std::string row() const
    {
        return assist != 100 ? "at_" + std::to_string(assist) + "pct_speed" : "at_" + std::to_string(fps) + "fps";
    }
};

void PrintTo(const RateRow& r, std::ostream* os) { *os << r.plan << " " << r.row(); }

class Margin : public ::testing::TestWithParam<RateRow> {};

TEST_P(Margin, TheStageSolutionClearsAtThisRate)
{
    const RateRow& r = GetParam();
    gloam::test::RunResult run = gloam::test::runBinary("--headless --solve " +
                                                        (gloam::test::solutionsDir() / r.plan).string() + " --fps " +
                                                        std::to_string(r.fps));
    judge(gloam::test::planName(r.plan), r.row(), run.status == 0 ? "" : complaints(run.out));
}

std::vector<RateRow> rateRows()
{
    std::vector<RateRow> rows;
    for (const StageSolution& solution : stageSolutions())
        for (int fps : {30, 60})
            rows.push_back({solution.plan, fps});
    return rows;
}

INSTANTIATE_TEST_SUITE_P(Stages, Margin, ::testing::ValuesIn(rateRows()), [](const auto& info) {
    return testName(gloam::test::planName(info.param.plan) + "_" + info.param.row());
});

/// The frame rates' rows, and the shipped rate at the assist speeds.
std::vector<RateRow> replayRows()
{
    std::vector<RateRow> rows = rateRows();
    for (const StageSolution& solution : stageSolutions())
        for (int assist : {90, 60})
            rows.push_back({solution.plan, 50, assist});
    return rows;
}

/// The shipped replay with every event at the frame nearest its game time at fps; a press
/// (a key's or a finger's) keeps at least one frame between going down and coming up.
Json scaledReplay(const Json& replay, int fps)
{
    const double k = fps / static_cast<double>(replay.value("fps", 50));
    Json scaled = replay;
    scaled["fps"] = fps;
    if (replay.contains("frames"))
        scaled["frames"] = std::lround(replay["frames"].get<double>() * k);
    std::map<std::string, long> downAt;
    long previous = 0;
    for (Json& e : scaled["events"]) {
        long frame = std::max(previous, std::lround(e["frame"].get<double>() * k));
        const std::string who = e.contains("key") ? "key " + e["key"].dump() : e.contains("finger") ? "finger " + e["finger"].dump() : "";
        const std::string phase = e.value("phase", "");
        if (!who.empty() && (phase == "down" || phase == "began"))
            downAt[who] = frame;
        else if (!who.empty() && (phase == "up" || phase == "ended" || phase == "canceled") && downAt.count(who))
            frame = std::max(frame, downAt[who] + 1);
        e["frame"] = frame;
        previous = frame;
    }
    return scaled;
}

/// What of the plan's expect the summary misses; empty when it holds. A stage cleared early has
/// moved on to the next scene: that is a clear.
std::string missed(const Json& summary, const Json& expect, const std::string& scene)
{
    if (!summary.is_object())
        return "no summary";
    for (const Json& loaded : summary["scenes"])
        if (loaded["name"] != scene)
            return "";
    std::string said;
    for (const auto& [key, want] : expect.items()) {
        if (key.starts_with("object:"))
            continue; // not watched here: the replay's own test holds them
        const Json* got = &summary;
        std::stringstream path(key);
        for (std::string part; got && std::getline(path, part, '.');)
            got = got->is_object() && got->contains(part) ? &(*got)[part] : nullptr;
        if (!got || *got != want)
            said += (said.empty() ? "" : ", ") + key + " is " + (got ? got->dump() : "missing") + ", not " + want.dump();
    }
    return said;
}

class ScaledReplay : public ::testing::TestWithParam<RateRow> {};

TEST_P(ScaledReplay, TheStageSolutionsPressesAtTheSameGameTimesClearIt)
{
    const RateRow& r = GetParam();
    const std::string name = gloam::test::planName(r.plan);
    Json plan = readPlan(r.plan);
    Json replay = Json::parse(std::ifstream(gloam::test::solutionsDir() / (name + ".replay.json")), nullptr, false);
    ASSERT_TRUE(replay.is_object()) << "no replay for " << name << "; make it with: scripts/solve " << name;
    gloam::test::TempFolder dir;
    std::string args = "--headless --scene \"" + plan["scene"].get<std::string>() + "\" --prefs-dir " +
                       (dir.path() / "prefs").string();
    if (r.assist != 100) {
        // The runner stretches the replay to the slower game itself, its length too.
        args += " --replay " + (gloam::test::solutionsDir() / (name + ".replay.json")).string() + " --assist " +
                std::to_string(r.assist);
    } else {
        const Json scaled = scaledReplay(replay, r.fps);
        args += " --replay " + dir.write("scaled.replay.json", scaled.dump()).string();
        if (scaled.contains("frames"))
            args += " --frames " + std::to_string(scaled["frames"].get<long>());
    }
    gloam::test::RunResult run = gloam::test::runBinary(args);
    ASSERT_EQ(run.status, 0) << run.out;
    judge(name, "replay_" + r.row(), missed(summaryOf(run.out), plan["expect"], plan["scene"].get<std::string>()));
}

INSTANTIATE_TEST_SUITE_P(Stages, ScaledReplay, ::testing::ValuesIn(replayRows()), [](const auto& info) {
    return testName(gloam::test::planName(info.param.plan) + "_replay_" + info.param.row());
});

// ---- Blind play ----------------------------------------------------------------------------

/// How the buttons go while a direction is held: not at all, a jump every half second, or jump
/// and act tapped in turn every 0.12 s.
enum class Hands { Still, Jump, Mash };

void press(Json& steps, const char* direction, double seconds, Hands hands)
{
    if (hands == Hands::Still) {
        steps.push_back({{"hold", {direction}}, {"for", seconds}});
        return;
    }
    const double beat = hands == Hands::Jump ? 0.5 : 0.12;
    const int taps = static_cast<int>(seconds / beat + 0.5);
    for (int i = 0; i < taps; ++i)
        steps.push_back({{"hold", {direction}}, {"tap", hands == Hands::Mash && i % 2 ? "act" : "jump"}, {"for", beat}});
}

const char* handsName(Hands hands) { return hands == Hands::Still ? "" : hands == Hands::Jump ? "_jump" : "_mash"; }

/// A wait, then one way for a while (or not), then `then` for a minute. Kept as its recipe, so
/// that the hundreds of rows cost nothing until one runs.
struct Strategy {
    int wait = 0;
    const char* first = nullptr;
    int firstSeconds = 0;
    const char* then = "right";
    Hands hands = Hands::Jump;

    std::string name() const
    {
        if (first)
            return std::string(first) + handsName(hands) + "_" + std::to_string(firstSeconds) + "s_then_" + then;
        return then + std::string(handsName(hands)) + "_after_" + std::to_string(wait) + "s";
    }

    Json steps() const
    {
        Json steps = Json::array();
        if (wait > 0)
            steps.push_back({{"for", wait}});
        if (first)
            press(steps, first, firstSeconds, hands);
        press(steps, then, 60, hands);
        return steps;
    }
};

// The first is the only one for the stages before 1-3 and the sandbox's: hold right and jump
// every half second for a minute. Then waiting out a beat and running (2-1 falls to a wait of
// 3-6 s), mashing on the way (2-2 to right with jump and act in turn every 0.12 s), there and back
// (2-3 to right and jump for 25 s, then left), and left first.
std::vector<Strategy> strategies()
{
    std::vector<Strategy> all;
    for (int wait = 0; wait <= 8; ++wait) {
        all.push_back({.wait = wait, .hands = Hands::Jump});
        all.push_back({.wait = wait, .hands = Hands::Still});
        if (wait % 2 == 0)
            all.push_back({.wait = wait, .hands = Hands::Mash});
    }
    for (int seconds : {10, 25, 40})
        for (Hands hands : {Hands::Jump, Hands::Mash})
            all.push_back({.first = "right", .firstSeconds = seconds, .then = "left", .hands = hands});
    for (Hands hands : {Hands::Jump, Hands::Mash})
        all.push_back({.first = "left", .firstSeconds = 10, .then = "right", .hands = hands});
    return all;
}

/// The stages whose idea a blind player must not get past: the chapters' from 1-3 on.
bool fromOneThree(const std::string& scene)
{
    return scene.size() == 3 && scene[0] >= '1' && scene[0] <= '4' && scene[1] == '-' && scene[2] >= '1' &&
           scene[2] <= '6' && scene >= "1-3";
}

struct BlindRow {
    std::string plan; // file name
    std::string scene;
    Strategy strategy;
};

void PrintTo(const BlindRow& r, std::ostream* os) { *os << r.plan << " " << r.strategy.name(); }

class Blind : public ::testing::TestWithParam<BlindRow> {};

TEST_P(Blind, PlayingBlindClearsNothing)
{
    const BlindRow& r = GetParam();
    gloam::test::TempFolder dir;
    Json plan = {{"scene", r.scene}, {"steps", r.strategy.steps()}};
    gloam::test::RunResult run =
        gloam::test::runBinary("--headless --solve " + dir.write("blind.plan.json", plan.dump()).string());
    ASSERT_EQ(run.status, 0) << run.out;
    Json summary = summaryOf(run.out);
    ASSERT_TRUE(summary.is_object()) << run.out;
    // A stage cleared early has moved on to the next scene by the end of the run.
    std::string fault;
    for (const Json& loaded : summary["scenes"])
        if (loaded["name"] != r.scene) {
            fault = "cleared: the game moved on to \"" + loaded["name"].get<std::string>() + "\" " +
                    std::to_string(loaded["frame"].get<long>() / 50) + " s in";
            break;
        }
    if (fault.empty() && summary.value("stage_cleared", false))
        fault = "cleared by the end of the run";
    if (!fault.empty())
        fault += ", " + std::to_string(summary["player"].value("deaths", 0)) + " deaths";
    judge(gloam::test::planName(r.plan), r.strategy.name(), fault);
}

std::vector<BlindRow> blindRows()
{
    std::vector<BlindRow> rows;
    const std::vector<Strategy> all = strategies();
    for (const StageSolution& solution : stageSolutions()) {
        if (!fromOneThree(solution.scene)) {
            rows.push_back({solution.plan, solution.scene, all.front()});
            continue;
        }
        for (const Strategy& s : all)
            rows.push_back({solution.plan, solution.scene, s});
    }
    return rows;
}

INSTANTIATE_TEST_SUITE_P(Stages, Blind, ::testing::ValuesIn(blindRows()), [](const auto& info) {
    return testName(gloam::test::planName(info.param.plan) + "_" + info.param.strategy.name());
});

} // namespace
