// The local game services' files read as data files: whatever is on disk ends in the file's
// content or a located error, never an abort; what is read is written back the same.
#include "platform/services/cloud_files.h"

#include <gtest/gtest.h>

#include <string>

namespace gloam::cloud_files {
namespace {

// Picks which of the three parse and toText pairs a case goes through, since the text alone does
// not say what kind of file it is.
enum class Kind { Achievements, Scores, Version };

struct FileCase {
    // Also becomes the test's own name through the lambda at the end, so it must be unique among
    // the cases and hold only letters, digits and underscores.
    const char* name;
    Kind kind;
    // An owning string because some texts are built at run time by nested and nestedObjects; a
    // pointer into their temporaries would dangle by the time the test runs.
    std::string text;
    /// How the error begins; empty: the file reads.
    std::string error;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// FileCase. Without it a case would be printed as the raw bytes of the struct.
void PrintTo(const FileCase& c, std::ostream* os) { *os << c.name; }

// Reads text, writes the result into written and reads that again. False means either a refused
// text or a round trip that lost something; written stays empty in the first case, which tells the
// two apart in a failure message.
bool parseAs(Kind kind, const std::string& text, std::string& error, std::string& written)
{
    const std::string file = "f.json";
    switch (kind) {
    case Kind::Achievements: {
        Achievements a;
        if (!parse(text, file, a, error))
            return false;
        // The second read goes into a fresh object, so a value that toText dropped cannot survive
        // from the first read.
        Achievements again;
        written = toText(a);
        return parse(written, file, again, error) && again == a;
    }
    case Kind::Scores: {
        Scores s;
        if (!parse(text, file, s, error))
            return false;
        Scores again;
        written = toText(s);
        // Sizes are compared before the loop because it indexes both lists by the same i. Entries
        // are matched by position, so a round trip that reorders the boards fails too.
        if (!parse(written, file, again, error) || again.size() != s.size())
            return false;
        for (std::size_t i = 0; i < s.size(); ++i)
            if (again[i].leaderboard != s[i].leaderboard || again[i].score != s[i].score || again[i].tag != s[i].tag)
                return false;
        return true;
    }
    case Kind::Version: {
        SavedGameVersion v;
        if (!parse(text, file, v, error))
            return false;
        SavedGameVersion again;
        written = toText(v);
        // Only these three fields are compared, so an unknown key such as "device" may be read and
        // then not written back.
        return parse(written, file, again, error) && again.playedMs == v.playedMs
            && again.description == v.description && again.data == v.data;
    }
    }
    return false;
}

class CloudFile : public ::testing::TestWithParam<FileCase> { };

TEST_P(CloudFile, ReadsOrIsRefusedWithItsPlace)
{
    const FileCase& c = GetParam();
    std::string error, written;
    const bool read = parseAs(c.kind, c.text, error, written);
    if (c.error.empty()) {
        EXPECT_TRUE(read) << error;
    } else {
        EXPECT_FALSE(read) << written;
        // Compares only as much of the message as the case gives, so wording that follows it is
        // free to change. An error shorter than that is compared whole and fails, as substr stops
        // at the end.
        EXPECT_EQ(error.substr(0, c.error.size()), c.error) << error;
    }
}

std::string nested(int levels) { return std::string(levels, '[') + std::string(levels, ']'); }

// Two levels give {"a": {"a": 1}}. Each opening takes six characters, so 256 levels fill 1536
// columns and the brace that goes too deep stands at column 1537, as AchievementsNestedDeep
// expects; changing the opening text moves that column. The braces balance, leaving depth as the
// only fault.
std::string nestedObjects(int levels)
{
    std::string text;
    for (int i = 0; i < levels; ++i)
        text += "{\"a\": ";
    return text + "1" + std::string(levels, '}');
}

// Columns count from 1, and a text that ends early is reported one past its last character: the
// cut-short list has 15, hence column 16. The largest score that reads, 9007199254740992, is 2 to
// the 53rd, up to which a double holds every whole number exactly.
INSTANTIATE_TEST_SUITE_P(Cases, CloudFile,
    ::testing::Values(
        FileCase {"Achievements", Kind::Achievements, R"({"a0": 100, "a7": 42.5})", ""},
        FileCase {"NoAchievements", Kind::Achievements, "{}", ""},
        FileCase {"AchievementNotANumber", Kind::Achievements, R"({"a0": "done"})",
            "f.json: a0: expected a number, got \"done\""},
        FileCase {"AchievementPastItsEnd", Kind::Achievements, R"({"a0": 150})",
            "f.json: a0: expected a number in 0..100, got 150"},
        FileCase {"AchievementsAList", Kind::Achievements, R"(["a0"])", "f.json: expected an object, got a list"},
        FileCase {"AchievementsCutShort", Kind::Achievements, R"({"a0": 100, "a1)",
            "f.json: not JSON: line 1, column 16: syntax error while parsing object key"},
        FileCase {"AchievementsEmpty", Kind::Achievements, "",
            "f.json: not JSON: line 1, column 1: syntax error while parsing value"},
        FileCase {"AchievementsNestedDeep", Kind::Achievements, nestedObjects(200000),
            "f.json: not JSON: line 1, column 1537: nests deeper than 256 levels"},
        FileCase {"AchievementsNestedInAValue", Kind::Achievements, R"({"a0": {"percent": 100}})",
            "f.json: a0: expected a number, got an object"},
        FileCase {"AchievementTooLargeForANumber", Kind::Achievements, R"({"a0": 1e400})",
            "f.json: not JSON: line 1, column 8: the number 1e400 is too large"},
        FileCase {"Scores", Kind::Scores, R"({"board": {"score": 9007199254740992, "tag": "7"}, "other": {"score": -3}})", ""},
        FileCase {"ScoreNotAWholeNumber", Kind::Scores, R"({"board": {"score": 1.5}})",
            "f.json: board: score: expected a whole number, got 1.5"},
        FileCase {"ScorePastWhatIsKeptExactly", Kind::Scores, R"({"board": {"score": 18446744073709551615}})",
            "f.json: board: score: expected a number in -9.00719925e+15..9.00719925e+15, got 18446744073709551615"},
        FileCase {"ScoreMissing", Kind::Scores, R"({"board": {"tag": "x"}})", "f.json: board: score: missing"},
        FileCase {"ScoreEntryNotAnObject", Kind::Scores, R"({"board": 12})", "f.json: board: expected an object, got 12"},
        FileCase {"ScoreTagNotText", Kind::Scores, R"({"board": {"score": 1, "tag": 7}})",
            "f.json: board: tag: expected a string, got 7"},
        FileCase {"Version", Kind::Version, R"({"played_ms": 5000, "description": "Saved Game at noon", "data": "eA=="})", ""},
        FileCase {"VersionOfALaterGame", Kind::Version, R"({"played_ms": 0, "data": "", "device": "tablet"})", ""},
        FileCase {"DescriptionNotText", Kind::Version, R"({"played_ms": 5, "description": 5, "data": ""})",
            "f.json: description: expected a string, got 5"},
        FileCase {"PlayedTimeText", Kind::Version, R"({"played_ms": "5", "data": ""})",
            "f.json: played_ms: expected a number, got \"5\""},
        FileCase {"PlayedTimeNegative", Kind::Version, R"({"played_ms": -1, "data": ""})",
            "f.json: played_ms: expected a number in 0..1e+13, got -1"},
        FileCase {"PlayedTimeHuge", Kind::Version, R"({"played_ms": 1e300, "data": ""})",
            "f.json: played_ms: expected a number in 0..1e+13, got 1e+300"},
        FileCase {"DataMissing", Kind::Version, R"({"played_ms": 5})", "f.json: data: missing"},
        FileCase {"DataNotText", Kind::Version, R"({"played_ms": 5, "data": [1, 2]})",
            "f.json: data: expected a string, got a list"},
        FileCase {"VersionNull", Kind::Version, "null", "f.json: expected an object, got null"},
        FileCase {"VersionNestedDeep", Kind::Version, nested(300), "f.json: not JSON: line 1, column 257: nests deeper than 256 levels"}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace gloam::cloud_files
