// The local game-services platform: answers on a later frame, accounts kept apart in their own
// folders, and saved games whose conflicting versions resolve to the longest played.
#include "platform/services/local_game_services.h"

#include "platform/core/log.h"
#include "platform/services/cloud_files.h"
#include "platform/services/deferred.h"
#include "platform/services/temp_folder.h"

#include "platform/core/engine.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <fstream>
#include <functional>
#include <unistd.h>

namespace gloam::test {
namespace {

namespace fs = std::filesystem;

// Gives each test its own temporary folder, engine and services, signed out at first, with the
// single account ann under accounts/ann.
class LocalServices : public ::testing::Test {
protected:
    LocalServices() : deferred(engine), services(engine, deferred, {temp / "accounts", std::string("ann"), false}) { }

    // The engine has to move on before the delivery: answers come only on a later frame than the
    // request, so with the two calls swapped an answer would wait for one more frame().
    void frame()
    {
        engine.frame(0.02);
        deferred.deliver();
    }
    void signIn()
    {
        services.authenticate(true, [](bool) {});
        frame();
        frame();
        ASSERT_TRUE(services.authenticated());
    }
    // Plants one version straight on disk, behind the services' back. The text goes in as it is,
    // so callers pass it already in base64, and the description repeats the file name so that a
    // test can tell which version won.
    void putVersion(const std::string& file, double playedMs, const std::string& text)
    {
        fs::create_directories(temp / "accounts/ann/saves");
        nlohmann::json v = {{"played_ms", playedMs}, {"description", file}, {"data", text}};
        std::ofstream(temp / "accounts/ann/saves" / file) << v.dump();
    }

    // Declared in the order they are built: services takes the engine, the deferred queue and the
    // folder, so it must come last and is destroyed first.
    TempFolder temp;
    Engine engine;
    Deferred deferred;
    LocalGameServices services;
};

TEST_F(LocalServices, AnswersComeOnALaterFrame)
{
    int answers = 0;
    services.authenticate(true, [&](bool ok) {
        EXPECT_TRUE(ok);
        ++answers;
    });
    deferred.deliver(); // the same frame: not yet
    EXPECT_EQ(answers, 0);
    EXPECT_FALSE(services.authenticated());
    // Here the engine moves on, and exactly one answer arrives; the signed-in state changes with
    // it, not with the request.
    frame();
    EXPECT_EQ(answers, 1);
    EXPECT_TRUE(services.authenticated());
    EXPECT_EQ(services.localUserId(), "ann");
}

TEST_F(LocalServices, FolderNamesCannotLeaveTheAccountsFolder)
{
    struct Row {
        const char* id;
        bool keptAsIs;
    };
    // The last id holds only accepted characters, so it is its length that gets it replaced.
    for (const Row& row : {Row {"ann", true}, Row {"Player_7-b", true}, Row {"../evil", false}, Row {"a/b", false},
             Row {".", false}, Row {"..", false}, Row {"", false}, Row {"x y", false},
             Row {"aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa", false}}) {
        const std::string name = LocalGameServices::folderNameFor(row.id);
        if (row.keptAsIs) {
            EXPECT_EQ(name, row.id);
        } else {
            EXPECT_EQ(name.rfind("id-", 0), 0u) << row.id;
            EXPECT_EQ(name.find_first_not_of("abcdefghijklmnopqrstuvwxyz0123456789-"), std::string::npos) << name;
        }
    }
    // If each bad character were merely swapped for the same filler, these two ids would share one
    // folder and mix two accounts' files.
    EXPECT_NE(LocalGameServices::folderNameFor("a/b"), LocalGameServices::folderNameFor("a\\b"));
}

TEST_F(LocalServices, OpeningKeepsTheLongestPlayedVersion)
{
    signIn();
    // Three versions of one game: the plain name and two with a ~ suffix. The longest played is
    // neither first nor last, and not under the plain name, so order or name cannot pick it by
    // luck.
    putVersion("gamestate.json", 1000, "c2hvcnQ=");     // "short"
    putVersion("gamestate~tablet.json", 9000, "bG9uZw=="); // "long"
    putVersion("gamestate~phone.json", 5000, "bWlkZGxl");  // "middle"
    SavedGameMetadata opened;
    services.openSavedGame("gamestate", [&](SavedGameStatus s, const SavedGameMetadata& m) {
        EXPECT_EQ(s, SavedGameStatus::Success);
        opened = m;
    });
    frame();
    EXPECT_EQ(opened.totalTimePlayedMs, 9000);
    EXPECT_EQ(opened.description, "gamestate~tablet.json");
    std::string read;
    services.readSavedGame(opened, [&](SavedGameStatus s, const GameServices::Bytes& data) {
        EXPECT_EQ(s, SavedGameStatus::Success);
        read.assign(data.begin(), data.end());
    });
    frame();
    EXPECT_EQ(read, "long");
    // Once opened and read, the folder is settled: the tablet's version stands under the plain
    // name and the other files are gone.
    std::vector<std::string> left;
    for (const auto& entry : fs::directory_iterator(temp / "accounts/ann/saves"))
        left.push_back(entry.path().filename().string());
    EXPECT_EQ(left, std::vector<std::string>{"gamestate.json"});
}

TEST_F(LocalServices, CommitWritesDataAndMetadata)
{
    signIn();
    SavedGameMetadata opened;
    services.openSavedGame("gamestate", [&](SavedGameStatus, const SavedGameMetadata& m) { opened = m; });
    frame();
    // With no file on disk the game still opens, and the commit below needs that opened handle.
    ASSERT_TRUE(opened.isOpen);
    // Starts as a failure, so a callback that never runs cannot pass for success.
    SavedGameStatus status = SavedGameStatus::InternalError;
    services.commitUpdate(opened, {1234, "Saved Game at noon"}, {'a', 'b'},
        [&](SavedGameStatus s, const SavedGameMetadata&) { status = s; });
    frame();
    EXPECT_EQ(status, SavedGameStatus::Success);
    // Opened a second time so the values checked come from the services' answer, not from what the
    // test passed in.
    services.openSavedGame("gamestate", [&](SavedGameStatus, const SavedGameMetadata& m) { opened = m; });
    frame();
    EXPECT_EQ(opened.totalTimePlayedMs, 1234);
    EXPECT_EQ(opened.description, "Saved Game at noon");
}

TEST_F(LocalServices, StatusCodesForTheWrongRequests)
{
    struct Row {
        const char* file;
        bool signedIn;
        SavedGameStatus status;
    };
    std::vector<SavedGameStatus> got;
    // The signed-out row must come first: the sign-in for the second row lasts for the rest of the
    // test.
    for (const Row& row : {Row {"gamestate", false, SavedGameStatus::AuthenticationError},
             Row {"../gamestate", true, SavedGameStatus::BadInputError}, Row {"", true, SavedGameStatus::BadInputError}}) {
        if (row.signedIn && !services.authenticated())
            signIn();
        services.openSavedGame(row.file, [&](SavedGameStatus s, const SavedGameMetadata&) { got.push_back(s); });
        frame();
        ASSERT_FALSE(got.empty());
        EXPECT_EQ(got.back(), row.status) << row.file;
    }
    // The JSON itself is sound; the blank and the exclamation mark lie outside the base64
    // alphabet, so it is the decoding at the read that fails.
    putVersion("gamestate.json", 10, "not base64!");
    SavedGameMetadata opened;
    services.openSavedGame("gamestate", [&](SavedGameStatus, const SavedGameMetadata& m) { opened = m; });
    frame();
    services.readSavedGame(opened, [&](SavedGameStatus s, const GameServices::Bytes&) { got.push_back(s); });
    frame();
    EXPECT_EQ(got.back(), SavedGameStatus::InternalError);
    EXPECT_EQ(savedGameStatusName(SavedGameStatus::TimeoutError), "TimeoutError");
    // Pins the number itself, so renumbering the enum fails here even where the names still match.
    EXPECT_EQ(static_cast<int>(SavedGameStatus::BadInputError), -4);
}

TEST_F(LocalServices, NoAccountMeansEverySignInFails)
{
    LocalGameServices nobody(engine, deferred, {temp / "accounts", std::nullopt, false});
    // Starts true, so only the callback can bring the expected false.
    bool answer = true;
    nobody.authenticate(false, [&](bool ok) { answer = ok; });
    frame();
    EXPECT_FALSE(answer);
    EXPECT_FALSE(nobody.authenticated());
    EXPECT_TRUE(nobody.accountFolder().empty());
}

// What a file of the account may hold instead of its content; the services neither stop nor
// lose it: it is kept aside as NAME.unreadable.json before the new one is written.
struct BadFile {
    const char* name;
    /// Puts the bad thing in the file's place.
    std::function<void(const fs::path& file)> plant;
};

struct StoreCase {
    const char* name;
    /// The file under the account's folder.
    const char* file;
    /// Writes it anew; returns what it wrote, as the file's reader reads it back.
    std::function<void(LocalGameServices&, std::function<void()> frame)> write;
    std::function<void(const std::string& text)> checkWritten;
};

// googletest finds this by argument lookup when it prints a parameter; otherwise it would dump the
// struct's bytes.
void PrintTo(const BadFile& c, std::ostream* os) { *os << c.name; }
void PrintTo(const StoreCase& c, std::ostream* os) { *os << c.name; }

// The stream buffer iterators keep blanks and line ends, which >> would skip. A file that cannot
// be opened gives an empty string.
std::string text(const fs::path& file)
{
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

class UnreadableFile : public LocalServices, public ::testing::WithParamInterface<std::tuple<StoreCase, BadFile>> { };

TEST_P(UnreadableFile, IsKeptAsideAndANewOneWritten)
{
    const auto& [store, bad] = GetParam();
    // Signing in first means the services come upon the bad file at the write, not at sign-in.
    signIn();
    const fs::path file = temp / "accounts/ann" / store.file;
    fs::create_directories(file.parent_path());
    bad.plant(file);
    const bool wasFolder = fs::is_directory(file);
    const std::string before = wasFolder ? "" : text(file);
    log::Capture log;
    store.write(services, [this] { frame(); });
    ASSERT_TRUE(fs::is_regular_file(file)) << log.joined();
    store.checkWritten(text(file));
    std::string kept = store.file;
    // Cuts the 5 characters of .json: saves/gamestate.json becomes
    // saves/gamestate.unreadable.json.
    kept.replace(kept.size() - 5, 5, ".unreadable.json");
    const fs::path aside = temp / "accounts/ann" / kept;
    ASSERT_TRUE(fs::exists(aside)) << log.joined();
    if (wasFolder)
        EXPECT_TRUE(fs::is_directory(aside));
    else
        EXPECT_EQ(text(aside), before);
    EXPECT_TRUE(log.contains("which cannot be read, as " + fs::path(kept).filename().string())) << log.joined();
}

// Each of the 3 files meets each of the 5 kinds of damage, 15 tests in all. WrongType and
// HugeNumber carry fields for all three files, so one text serves every case; 1e999 is beyond the
// range of a double.
INSTANTIATE_TEST_SUITE_P(Files, UnreadableFile,
    ::testing::Combine(
        ::testing::Values(
            StoreCase {"Achievements", "achievements.json",
                [](LocalGameServices& s, std::function<void()> frame) {
                    s.reportProgress("a3", 100, {});
                    frame();
                },
                [](const std::string& t) {
                    cloud_files::Achievements a;
                    std::string error;
                    ASSERT_TRUE(cloud_files::parse(t, "achievements.json", a, error)) << error;
                    // Exactly one entry: the a0 in some damaged texts must not come through.
                    EXPECT_EQ(a, (cloud_files::Achievements {{"a3", 100.0}}));
                }},
            StoreCase {"Scores", "scores.json",
                [](LocalGameServices& s, std::function<void()> frame) {
                    s.reportScore(12, "board", "", {});
                    frame();
                },
                [](const std::string& t) {
                    cloud_files::Scores scores;
                    std::string error;
                    ASSERT_TRUE(cloud_files::parse(t, "scores.json", scores, error)) << error;
                    ASSERT_EQ(scores.size(), 1u);
                    EXPECT_EQ(scores[0].score, 12);
                }},
            StoreCase {"SavedGame", "saves/gamestate.json",
                [](LocalGameServices& s, std::function<void()> frame) {
                    SavedGameMetadata opened;
                    s.openSavedGame("gamestate", [&](SavedGameStatus status, const SavedGameMetadata& m) {
                        EXPECT_EQ(status, SavedGameStatus::Success);
                        opened = m;
                    });
                    frame();
                    EXPECT_EQ(opened.totalTimePlayedMs, 0) << "one that cannot be read opens as none";
                    SavedGameStatus read = SavedGameStatus::Success;
                    s.readSavedGame(opened, [&](SavedGameStatus status, const GameServices::Bytes&) { read = status; });
                    frame();
                    EXPECT_EQ(read, SavedGameStatus::InternalError);
                    // The handle from the unreadable opening is still good for a commit, and this
                    // write is what sets the bad file aside.
                    s.commitUpdate(opened, {700, "Saved Game at noon"}, {'o', 'k'}, [](SavedGameStatus, const SavedGameMetadata&) {});
                    frame();
                },
                [](const std::string& t) {
                    cloud_files::SavedGameVersion v;
                    std::string error;
                    ASSERT_TRUE(cloud_files::parse(t, "gamestate.json", v, error)) << error;
                    EXPECT_EQ(v.playedMs, 700);
                    // The bytes o and k are 6F 6B in hex; cut into six bits they give 27, 54 and
                    // 44, which base64 spells b2s, padded with one =.
                    EXPECT_EQ(v.data, "b2s=");
                }}),
        ::testing::Values(
            BadFile {"WrongType", [](const fs::path& f) { std::ofstream(f) << R"({"played_ms": 5, "description": 5, "data": "", "a0": "x", "board": 1})"; }},
            BadFile {"CutShort", [](const fs::path& f) { std::ofstream(f) << R"({"played_ms": 5, "des)"; }},
            BadFile {"NestedDeep",
                [](const fs::path& f) {
                    std::ofstream out(f);
                    for (int i = 0; i < 200000; ++i)
                        out << "{\"a\":";
                    // As many braces close as were opened, so the text is well-formed JSON and
                    // only its depth of 200000 is wrong; a parser that recurses per level could
                    // run out of stack.
                    out << 1 << std::string(200000, '}');
                }},
            BadFile {"HugeNumber", [](const fs::path& f) { std::ofstream(f) << R"({"played_ms": 1e999, "a0": 1e999, "board": {"score": 1e999}})"; }},
            BadFile {"AFolder", [](const fs::path& f) { fs::create_directories(f / "inside"); }})),
    [](const auto& info) {
        return std::string(std::get<0>(info.param).name) + "_" + std::get<1>(info.param).name;
    });

// Writes go where the services mean them to, whatever is planted in the account's folder, and
// what a killed process left half written is gone when the services start.
TEST_F(LocalServices, WritesFollowNoPlantedLinkAndStaleTemporariesAreCleared)
{
    const fs::path account = temp / "accounts/ann";
    fs::create_directories(account / "saves");
    std::ofstream(temp / "outside") << "not the game's";
    // The link sits under a temporary-style name with this process's own id; a write opened
    // through it would overwrite the outside file.
    fs::create_symlink(temp / "outside", account / ("achievements.json~" + std::to_string(::getpid())));
    // 4194305 is above the largest process id Linux hands out; the old builds' "~tmp" form too.
    for (const char* left : {"scores.json~4194305", "saves/gamestate.json~tmp4194305", "achievements.json~tmp4194305"})
        std::ofstream(account / left) << "{";
    // A second instance, built after the planting, because the clearing happens when services
    // start and the fixture's own were built before the leftovers existed.
    LocalGameServices fresh(engine, deferred, {temp / "accounts", std::string("ann"), false});
    fresh.authenticate(true, [](bool) {});
    frame();
    fresh.reportProgress("a0", 100, {});
    frame();
    EXPECT_EQ(text(temp / "outside"), "not the game's");
    // is_symlink looks at the entry itself, so a link renamed into place would show up here.
    EXPECT_FALSE(fs::is_symlink(account / "achievements.json"));
    EXPECT_EQ(fresh.reportedAchievements(), (std::vector<std::pair<std::string, double>> {{"a0", 100.0}}));
    std::vector<std::string> left;
    for (const fs::path& folder : {account, account / "saves"})
        for (const auto& entry : fs::directory_iterator(folder))
            if (entry.path().filename().string().find('~') != std::string::npos)
                left.push_back(entry.path().filename().string());
    EXPECT_TRUE(left.empty()) << left.front();
}

} // namespace
} // namespace gloam::test
