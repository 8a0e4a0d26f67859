#include "platform/services/cloud_files.h"

#include "platform/data/data_fields.h"

namespace gloam::cloud_files {
namespace {

using Json = nlohmann::ordered_json;

// A score is a whole number a double holds exactly.
constexpr Range kScoreRange = Range::between(-9007199254740992.0, 9007199254740992.0);
constexpr Range kPercentRange = Range::between(0, 100);
constexpr Range kPlayedRange = Range::between(0, kMaxPlayedMs);

bool finish(const DataFields& fields, std::string& error)
{
    if (fields.ok())
        return true;
    error = fields.text();
    return false;
}

// Ids come from outside; broken UTF-8 in one is mended rather than failing the write.
std::string dump(const Json& j) { return j.dump(2, ' ', false, Json::error_handler_t::replace) + "\n"; }

} // namespace

bool parse(std::string_view text, const std::string& file, Achievements& out, std::string& error)
{
    DataFields fields(file);
    Json j;
    Achievements read;
    if (fields.parse(text, j) && fields.object(j, "")) {
        for (const auto& [id, value] : j.items()) {
            double percent = 0;
            if (fields.read(value, "", id, percent, kPercentRange))
                read.emplace_back(id, percent);
        }
    }
    if (!finish(fields, error))
        return false;
    out = std::move(read);
    return true;
}

bool parse(std::string_view text, const std::string& file, Scores& out, std::string& error)
{
    DataFields fields(file);
    Json j;
    Scores read;
    if (fields.parse(text, j) && fields.object(j, "")) {
        for (const auto& [board, entry] : j.items()) {
            Score s;
            s.leaderboard = board;
            if (fields.object(entry, board) && fields.required(entry, board, "score", s.score, kScoreRange)
                && fields.optional(entry, board, "tag", s.tag))
                read.push_back(std::move(s));
        }
    }
    if (!finish(fields, error))
        return false;
    out = std::move(read);
    return true;
}

bool parse(std::string_view text, const std::string& file, SavedGameVersion& out, std::string& error)
{
    DataFields fields(file);
    Json j;
    SavedGameVersion read;
    // Keys a later version of the game may add are left alone, as in the save record.
    if (fields.parse(text, j) && fields.object(j, "")) {
        fields.required(j, "", "played_ms", read.playedMs, kPlayedRange);
        fields.optional(j, "", "description", read.description);
        fields.required(j, "", "data", read.data);
    }
    if (!finish(fields, error))
        return false;
    out = std::move(read);
    return true;
}

std::string toText(const Achievements& achievements)
{
    Json j = Json::object();
    for (const auto& [id, percent] : achievements)
        j[id] = percent;
    return dump(j);
}

std::string toText(const Scores& scores)
{
    Json j = Json::object();
    for (const Score& s : scores)
        j[s.leaderboard] = {{"score", s.score}, {"tag", s.tag}};
    return dump(j);
}

std::string toText(const SavedGameVersion& version)
{
    return dump({{"played_ms", version.playedMs}, {"description", version.description}, {"data", version.data}});
}

} // namespace gloam::cloud_files
