#pragma once
// The way a stage's proven solution went, as a ghost can walk it again: the player's place,
// facing and behaviour state by game time, and the key moments that split the way into stretches
// (a post passed, the key taken, a switch worked, the door reached). scripts/solve writes one
// beside each stage solution, NAME.trajectory.json, stamped with the stage's version like the
// replay; the build ships them in assets/hints.
//
//   {"made_for": {"scene": "1-1", "version": "fe726a60aaee"}, "made_by": "scripts/solve 1-1",
//    "moments": [{"t": 5.28, "kind": "post", "name": "checkPoint_1", "number": 1}, ...],
//    "samples": [[t, x, y, facing, state], ...]}
//
// t is game time in seconds since the stage began, strictly increasing over the samples; x and y
// the player's place in the world; facing 1 (right) or -1 (left); state the player's behaviour
// state (0..11). Between samples the place is linear: a recording keeps only the samples that a
// straight line between its neighbours would miss by more than a few millimetres, and every
// change of facing or state.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace gloam {

struct TrajectorySample {
    double t = 0;
    float x = 0;
    float y = 0;
    bool right = true;
    int state = 0;
};

struct TrajectoryMoment {
    enum class Kind { Post, Key, Switch, Door };
    double t = 0;
    Kind kind = Kind::Post;
    /// The post's, key's or switch's object; "door" for the door.
    std::string name;
    /// A post's number (0 is the stage start); -1 for the other kinds.
    int number = -1;
};

struct Trajectory {
    /// Moments nearer than this to the start of a stretch belong to it: a stretch that ended
    /// a moment after it began would show nothing.
    static constexpr double kMinStretch = 2.0;
    /// A thinned recording stays this close (world units) to every frame it was made from.
    static constexpr float kTolerance = 0.005f;
    /// The behaviour states a sample may carry.
    static constexpr int kStateCount = 12;

    std::string scene;
    std::string version;
    std::string madeBy;
    std::vector<TrajectorySample> samples;
    /// In time order.
    std::vector<TrajectoryMoment> moments;

    /// Where the solution's player stood at game time t: linear between samples, the facing and
    /// state of the sample at or before t; the ends beyond them. Needs a sample.
    TrajectorySample at(double t) const;

    struct Stretch {
        double from = 0;
        double to = 0;
    };
    /// What a hint shows after post `post` (0 is the start): from the moment the solution passed
    /// that post (the start when it never did) up to the `count`-th key moment after it, or the
    /// end when fewer are left. Empty without samples.
    std::optional<Stretch> stretchFrom(int post, int count) const;

    /// The file's text: one moment and one sample a line, so that a remade trajectory reads as a diff.
    std::string toJson() const;
    /// False with `error` naming `file` and the entry at fault.
    static bool parse(std::string_view text, const std::string& file, Trajectory& out, std::string& error);
    /// Reads and parses a file.
    static bool load(const std::string& path, Trajectory& out, std::string& error);
};

std::string_view momentKindName(TrajectoryMoment::Kind kind);

/// Drops the samples a straight line between the kept ones passes within `tolerance` of,
/// keeping the first, the last and every change of facing or state.
std::vector<TrajectorySample> thinSamples(const std::vector<TrajectorySample>& all, float tolerance);

} // namespace gloam
