// The hint's trajectory file: what it reads back, what it refuses, where a stretch runs, and the
// thinning that keeps a recording small.
#include "game/stage/trajectory.h"

#include <gtest/gtest.h>

#include <cmath>

namespace gloam {
namespace {

// Checks trajectories against values small enough to work out by hand. One route of four samples
// and five moments serves the tests for the round trip through JSON, for placing the player by
// time and for choosing a stretch. The refusal test feeds broken texts to the parser, and the
// thinning test builds a dense recording and plays the thinned one back through at() to compare
// the two.
TrajectorySample sample(double t, float x, float y, bool right = true, int state = 1) { return {t, x, y, right, state}; }

Trajectory walkWithMoments()
{
    Trajectory t;
    t.scene = "1-6";
    t.version = "abcdef012345";
    t.madeBy = "scripts/solve 1-6";
    // Three legs of ten seconds: right by 10, up by 5, then back. Facing and state change only at
    // the third sample and return at the last, so it shows which sample they are taken from.
    t.samples = {sample(0, 0, 0), sample(10, 10, 0), sample(20, 10, 5, false, 2), sample(30, 0, 5)};
    using K = TrajectoryMoment::Kind;
    // The switch's two changes, and the post and the key, lie one second apart on purpose: they
    // are the pairs too close to end separate stretches. Only the post carries a number; the
    // others hold -1.
    t.moments = {{4, K::Switch, "GearStick", -1}, {5, K::Switch, "GearStick", -1}, {12, K::Post, "checkPoint_1", 1},
                 {13, K::Key, "key", -1}, {25, K::Door, "door", -1}};
    return t;
}

TEST(Trajectory, ReadsBackWhatItWrites)
{
    const Trajectory t = walkWithMoments();
    Trajectory back;
    std::string error;
    ASSERT_TRUE(Trajectory::parse(t.toJson(), "1-6.trajectory.json", back, error)) << error;
    EXPECT_EQ(back.scene, "1-6");
    EXPECT_EQ(back.version, "abcdef012345");
    EXPECT_EQ(back.madeBy, "scripts/solve 1-6");
    ASSERT_EQ(back.samples.size(), 4u);
    EXPECT_FALSE(back.samples[2].right);
    EXPECT_EQ(back.samples[2].state, 2);
    ASSERT_EQ(back.moments.size(), 5u);
    EXPECT_EQ(back.moments[2].number, 1);
    EXPECT_EQ(back.moments[3].kind, TrajectoryMoment::Kind::Key);
}

TEST(Trajectory, PlacesThePlayerBetweenSamplesByTime)
{
    const Trajectory t = walkWithMoments();
    struct Case {
        double t;
        float x, y;
        bool right;
        int state;
    };
    // Position is interpolated, while facing and state hold from the earlier sample: at 15 s y is
    // halfway at 2.5 but the player still faces right, and at 29 s x is 1 with state 2. Exactly at
    // 20 s the new sample already counts. Times before the start or after the end give the first
    // or last sample.
    for (const Case& c : {Case{-1, 0, 0, true, 1}, Case{2.5, 2.5f, 0, true, 1}, Case{15, 10, 2.5f, true, 1},
                          Case{20, 10, 5, false, 2}, Case{29, 1, 5, false, 2}, Case{99, 0, 5, true, 1}}) {
        const TrajectorySample s = t.at(c.t);
        EXPECT_NEAR(s.x, c.x, 1e-5) << c.t;
        EXPECT_NEAR(s.y, c.y, 1e-5) << c.t;
        EXPECT_EQ(s.right, c.right) << c.t;
        EXPECT_EQ(s.state, c.state) << c.t;
    }
}

TEST(Trajectory, AStretchRunsFromItsPostToTheNextMomentsAtLeastTwoSecondsApart)
{
    const Trajectory t = walkWithMoments();
    struct Case {
        int post, count;
        double from, to;
    };
    // A moment counts only if it lies at least two seconds after the last one counted, or after
    // the start of the stretch. For post 0 and count 2, the moment at 4 counts, 5 is skipped and
    // 12 ends the stretch.
    for (const Case& c : {
             Case{0, 1, 0, 4},   // the start to the stick worked
             Case{0, 2, 0, 12},  // the stick's second change lies within two seconds of the first
             Case{0, 3, 0, 25},  // past the key, a second after the post
             Case{1, 1, 12, 25}, // from the post: the key is too near, so on to the door
             Case{1, 5, 12, 30}, // more than there are: to the end
             Case{7, 1, 0, 4},   // a post the solution never passed: from the start
         }) {
        const auto s = t.stretchFrom(c.post, c.count);
        ASSERT_TRUE(s) << c.post << "/" << c.count;
        EXPECT_DOUBLE_EQ(s->from, c.from) << c.post << "/" << c.count;
        EXPECT_DOUBLE_EQ(s->to, c.to) << c.post << "/" << c.count;
    }
    // Without samples there is no stretch to give, so the result is empty.
    EXPECT_FALSE(Trajectory().stretchFrom(0, 1));
}

TEST(Trajectory, RefusesABrokenFileNamingTheEntry)
{
    // A valid opening shared by most rows, so that the parser gets past it and the refusal comes
    // from the samples or moments.
    const std::string head = R"({"made_for": {"scene": "1-1", "version": "v"}, )";
    struct Case {
        std::string text, error;
    };
    for (const Case& c : {
             Case{"[1, 2", "hint.json: line 1"},
             Case{R"({"samples": [[0, 0, 0, 1, 0]]})", "hint.json: a trajectory starts {\"made_for\""},
             Case{head + R"("samples": []})", "hint.json: \"samples\" must be a list of at least one"},
             Case{head + R"("samples": [[0, 0, 0, 1]]})", "hint.json: samples[0]: a sample is [t, x, y, facing, state]"},
             Case{head + R"("samples": [[0, 0, 0, 1, 0], [0, 1, 0, 1, 0]]})", "samples[1]: t must grow"},
             Case{head + R"("samples": [[0, 1e9, 0, 1, 0]]})", "samples[0]: x and y must lie in -100000..100000"},
             Case{head + R"("samples": [[0, 0, 0, 0, 0]]})", "samples[0]: facing must be 1 (right) or -1 (left)"},
             Case{head + R"("samples": [[0, 0, 0, 1, 12]]})", "samples[0]: state must be a behaviour state"},
             Case{head + R"("samples": [[0, 0, 0, 1, 0]], "moments": [{"t": 1, "kind": "jump", "name": "x"}]})",
                  "moments[0]: kind must be post, key, switch or door, not \"jump\""},
             Case{head + R"("samples": [[0, 0, 0, 1, 0]], "moments": [{"t": 1, "kind": "post", "name": "p"}]})",
                  "moments[0]: a post's moment carries its \"number\""},
             Case{head + R"("samples": [[0, 0, 0, 1, 0]], "moments": [{"t": 2, "kind": "key", "name": "k"},
                  {"t": 1, "kind": "door", "name": "door"}]})",
                  "moments[1]: moments must come in time order"},
         }) {
        Trajectory t;
        std::string error;
        EXPECT_FALSE(Trajectory::parse(c.text, "hint.json", t, error)) << c.text;
        // Searches for a part of the message, so a row may leave out the file name and give only
        // the entry and the reason.
        EXPECT_NE(error.find(c.error), std::string::npos) << error;
    }
}

TEST(Trajectory, ThinningKeepsTheWayWithinItsToleranceAndEveryChange)
{
    // A walk, a jump's arc and a landing, one frame of 0.016 s apart.
    std::vector<TrajectorySample> all;
    // The arc peaks at 0.5 halfway, at i = 125. The state changes at 100 and 150, and the facing
    // turns at 250 in the middle of a straight walk, where the shape of the path alone would give
    // no reason to keep a sample.
    for (int i = 0; i <= 300; ++i) {
        const double t = i * 0.016;
        const float x = static_cast<float>(t * 2.4);
        const bool jumping = i >= 100 && i < 150;
        const float y = jumping ? static_cast<float>(4 * 0.5 * (i - 100) / 50.0 * (1 - (i - 100) / 50.0)) : 0.0f;
        all.push_back(sample(t, x, y, i < 250, jumping ? 2 : 5));
    }
    const std::vector<TrajectorySample> kept = thinSamples(all, 0.005f);
    EXPECT_LT(kept.size(), all.size() / 4);
    Trajectory t;
    t.samples = kept;
    // Every original sample is compared at its own time, not just with the nearest point of the
    // path, so the timing has to survive the thinning too. The extra 1e-5 allows for float
    // rounding.
    for (const TrajectorySample& s : all) {
        const TrajectorySample o = t.at(s.t);
        EXPECT_LE(std::hypot(s.x - o.x, s.y - o.y), 0.005f + 1e-5f) << s.t;
        EXPECT_EQ(o.state, s.state) << s.t;
        EXPECT_EQ(o.right, s.right) << s.t;
    }
    // Both ends must be kept, or the thinned recording would cover less time than the original.
    EXPECT_DOUBLE_EQ(kept.front().t, 0);
    EXPECT_DOUBLE_EQ(kept.back().t, 300 * 0.016);
}

} // namespace
} // namespace gloam
