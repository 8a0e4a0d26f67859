// The question screens end to end: each plan's replay answers by touch through the real binary
// with the progress keeper, the next scene loads, and the answer is in the stored save record.
#include "platform/services/temp_folder.h"
#include "support/run_binary.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <string>

namespace {

namespace fs = std::filesystem;

std::string run(const std::string& args, int& status)
{
    gloam::test::RunResult r = gloam::test::runBinary(args);
    status = r.status;
    return r.out;
}

// The last matching line wins, so anything the program printed before it is passed over. Parsing
// is told not to throw. If no line matches, the result stays null, and the caller's value() then
// throws and fails the test.
nlohmann::json lastObject(const std::string& out, const std::string& startsWith)
{
    nlohmann::json found;
    std::size_t at = 0;
    while (at < out.size()) {
        std::size_t end = out.find('\n', at);
        // A final line without a newline is still read: find gives npos, and the rest of the text
        // is taken.
        std::string line = out.substr(at, end == std::string::npos ? std::string::npos : end - at);
        if (line.starts_with(startsWith))
            found = nlohmann::json::parse(line, nullptr, false);
        if (end == std::string::npos)
            break;
        at = end + 1;
    }
    return found;
}

TEST(StoryQuestions, AnAnswerByTouchLoadsTheNextSceneAndIsSaved)
{
    // Each row gives the replay's name stem, the question scene to start in, the scene expected
    // after the answer, and the record field with its expected value. The value is the answer's
    // place on its screen: purple is 0, mute is 1, mirror is 2.
    const struct {
        const char* plan;
        const char* scene;
        const char* next;
        const char* field;
        int answer;
    } rows[] = {
        {"movie_1-1-Choise-purple", "movie_1-1 Choise", "1-1", "iStoryChapter1Number", 0},
        {"movie_2-1-Choise-mute", "movie_2-1 Choise", "2-1", "iStoryChapter2Number", 1},
        {"movie_3-1-Choise-mirror", "movie_3-1 Choise", "movie_3-1", "iStoryChapter3Number", 2},
        {"movie_ending-Choise-pill", "movie_ending Choise", "movie_ending2", "iStoryChapter4Number", 0},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.plan);
        gloam::test::TempFolder folder; // this run's own: parallel runs must not share a save
        const fs::path& prefs = folder.path();
        fs::path replay = fs::path(GLOAM_E2E_DIR) / "solutions" / (std::string(r.plan) + ".replay.json");
        int status = 0;
        // The scene name is quoted because it contains a space, as in "movie_1-1 Choise".
        std::string out = run("--headless --keeper --prefs-dir " + prefs.string() + " --scene \"" + r.scene +
                                  "\" --frames 250 --replay " + replay.string(),
                              status);
        ASSERT_EQ(status, 0) << out;
        nlohmann::json summary = lastObject(out, "{\"first_scene\"");
        EXPECT_EQ(summary.value("last_scene", ""), r.next) << out;
        // A second process reads the same folder, so the value it prints was stored on disk and
        // not merely held in the first run's memory.
        std::string shown = run("--save-show --prefs-dir " + prefs.string(), status);
        ASSERT_EQ(status, 0) << shown;
        // The search is for literal text such as "iStoryChapter1Number": 0, so the test also
        // relies on the spacing of the printed record.
        EXPECT_NE(shown.find(std::string("\"") + r.field + "\": " + std::to_string(r.answer)), std::string::npos) << shown;
    }
}

} // namespace
