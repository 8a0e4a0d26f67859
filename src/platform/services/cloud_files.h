#pragma once
// The files the local game services keep for an account: the achievements reported, the best
// score of each leaderboard and the versions of a saved game. Each is read through the data
// files' checked path (see DataFields): a file that is not one of these is refused whole with a
// located error, and the services keep it aside before they write a new one.
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace gloam::cloud_files {

/// achievements.json: {"ID": percent 0..100, ...}, in the order they were first reported.
using Achievements = std::vector<std::pair<std::string, double>>;

struct Score {
    std::string leaderboard;
    std::int64_t score = 0;
    /// Empty: no tag.
    std::string tag;
};
/// scores.json: {"LEADERBOARD": {"score": N, "tag": TEXT}, ...}.
using Scores = std::vector<Score>;

/// saves/NAME.json, and NAME~DEVICE.json for a version another device left:
/// {"played_ms": N, "description": TEXT, "data": BASE64}.
struct SavedGameVersion {
    double playedMs = 0;
    std::string description;
    /// The saved bytes, Base64 as stored.
    std::string data;
};

/// Played times a version may claim, in milliseconds (some three centuries at most).
inline constexpr double kMaxPlayedMs = 1e13;

/// False with `error` = "FILE: PLACE: FIELD: what" when the text is not such a file.
bool parse(std::string_view text, const std::string& file, Achievements& out, std::string& error);
bool parse(std::string_view text, const std::string& file, Scores& out, std::string& error);
bool parse(std::string_view text, const std::string& file, SavedGameVersion& out, std::string& error);

std::string toText(const Achievements& achievements);
std::string toText(const Scores& scores);
std::string toText(const SavedGameVersion& version);

} // namespace gloam::cloud_files
