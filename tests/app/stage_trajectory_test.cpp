// The hint's ghost walks the trajectory stored beside each stage's solution. It must be where a
// fresh headless run of that solution's replay puts the player, all the way, and carry the stage
// version the replay does, so that a changed stage says how to remake it.
#include "game/stage/trajectory.h"
#include "support/run_binary.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cmath>
#include <filesystem>
#include <fstream>

namespace {

namespace fs = std::filesystem;
using gloam::Trajectory;

/// World units: the thinning of both recordings and their rounding to millimetres stay well inside.
constexpr double kTolerance = 0.02;

/// The greatest distance of a's samples from where b puts the player at their times.
double worstOffset(const Trajectory& a, const Trajectory& b, double& at)
{
    double worst = 0;
    for (const gloam::TrajectorySample& s : a.samples) {
        const gloam::TrajectorySample o = b.at(s.t);
        const double d = std::hypot(s.x - o.x, s.y - o.y);
        if (d > worst) {
            worst = d;
            at = s.t;
        }
    }
    return worst;
}

class StoredTrajectory : public ::testing::TestWithParam<const char*> {};

TEST_P(StoredTrajectory, MatchesAFreshRunOfTheSolution)
{
    const std::string stage = GetParam();
    const fs::path dir = fs::path(GLOAM_E2E_DIR) / "solutions";
    const fs::path stored = dir / (stage + ".trajectory.json");
    const fs::path replay = dir / (stage + ".replay.json");
    ASSERT_TRUE(fs::exists(stored)) << "no trajectory for " << stage << "; make it with: scripts/solve " << stage;
    Trajectory want;
    std::string error;
    ASSERT_TRUE(Trajectory::load(stored.string(), want, error)) << error;

    gloam::test::TempFolder folder;
    const fs::path freshFile = folder / "fresh.json";
    const nlohmann::json r = nlohmann::json::parse(std::ifstream(replay));
    const gloam::test::RunResult run = gloam::test::runBinary(
        "--headless --scene " + stage + " --replay " + replay.string() + " --frames " +
        std::to_string(r.value("frames", 500L)) + " --write-trajectory " + freshFile.string());
    ASSERT_EQ(run.status, 0) << run.out;
    Trajectory fresh;
    ASSERT_TRUE(Trajectory::load(freshFile.string(), fresh, error)) << error;

    ASSERT_EQ(want.scene, stage);
    ASSERT_EQ(want.version, fresh.version) << stored << " was made for version " << want.version << " of stage "
                                           << stage << ", which has changed since; re-record it with: "
                                           << want.madeBy;
    double at = 0;
    EXPECT_LE(worstOffset(fresh, want, at), kTolerance) << "the fresh run leaves the stored way at t = " << at;
    EXPECT_LE(worstOffset(want, fresh, at), kTolerance) << "the stored way leaves the fresh run at t = " << at;
    EXPECT_NEAR(want.samples.back().t, fresh.samples.back().t, 1e-3);

    ASSERT_EQ(want.moments.size(), fresh.moments.size());
    for (std::size_t i = 0; i < want.moments.size(); ++i) {
        EXPECT_EQ(want.moments[i].kind, fresh.moments[i].kind) << "moment " << i;
        EXPECT_EQ(want.moments[i].name, fresh.moments[i].name) << "moment " << i;
        EXPECT_EQ(want.moments[i].number, fresh.moments[i].number) << "moment " << i;
        EXPECT_NEAR(want.moments[i].t, fresh.moments[i].t, 1e-3) << "moment " << i;
    }
    // Every stage's way ends at its door.
    ASSERT_FALSE(want.moments.empty());
    EXPECT_EQ(want.moments.back().kind, gloam::TrajectoryMoment::Kind::Door);
}

INSTANTIATE_TEST_SUITE_P(Stages, StoredTrajectory,
                         ::testing::Values("1-1", "1-2", "1-3", "1-4", "1-5", "1-6", "2-1", "2-2", "2-3", "2-4", "2-5",
                                           "2-6", "3-1", "3-2", "3-3", "3-4", "3-5", "3-6", "4-1", "4-2", "4-3", "4-4",
                                           "4-5", "4-6"),
                         [](const auto& info) {
                             std::string n = info.param;
                             n[1] = '_';
                             return "stage_" + n;
                         });

} // namespace
