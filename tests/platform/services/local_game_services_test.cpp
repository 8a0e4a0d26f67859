// The local game-services platform: answers on a later frame, accounts kept apart in their own
// folders, and saved games whose conflicting versions resolve to the longest played.
#include "platform/services/local_game_services.h"

#include "platform/services/deferred.h"
#include "platform/services/temp_folder.h"

#include "platform/core/engine.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <fstream>

namespace gloam::test {
namespace {

namespace fs = std::filesystem;

// Signs in as "ann" with the accounts kept in a temporary folder, so a test can place or inspect
// files on disk behind the service's back.
class LocalServices : public ::testing::Test {
protected:
    LocalServices() : deferred(engine), services(engine, deferred, {temp / "accounts", std::string("ann"), false}) { }

    void frame()
    {
        // The engine must move on before the delivery: an answer asked for in the current frame is
        // held back until a later one.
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
    // Writes a version straight to disk, without the service. The description repeats the file
    // name so that a test can tell which version won; text is the content as base64.
    void putVersion(const std::string& file, double playedMs, const std::string& text)
    {
        fs::create_directories(temp / "accounts/ann/saves");
        nlohmann::json v = {{"played_ms", playedMs}, {"description", file}, {"data", text}};
        // The stream is a temporary, so the file is flushed and closed when this statement ends,
        // before the service can read it.
        std::ofstream(temp / "accounts/ann/saves" / file) << v.dump();
    }

    // Members are built in this order and destroyed in reverse. The services use the folder, the
    // engine and the deferred queue, so they come last.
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
    // The long row holds only allowed letters and is refused for its length alone. The others fail
    // on a character, on being empty or on being a name for a folder itself.
    for (const Row& row : {Row {"ann", true}, Row {"Player_7-b", true}, Row {"../evil", false}, Row {"a/b", false},
             Row {".", false}, Row {"..", false}, Row {"", false}, Row {"x y", false},
             Row {"aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa", false}}) {
        const std::string name = LocalGameServices::folderNameFor(row.id);
        if (row.keptAsIs) {
            EXPECT_EQ(name, row.id);
        } else {
            // rfind with position 0 matches only at the start, so this asks whether the name
            // begins with "id-".
            EXPECT_EQ(name.rfind("id-", 0), 0u) << row.id;
            EXPECT_EQ(name.find_first_not_of("abcdefghijklmnopqrstuvwxyz0123456789-"), std::string::npos) << name;
        }
    }
    // Replacing each bad character with the same one would give both ids one name, and two
    // accounts would then share a folder.
    EXPECT_NE(LocalGameServices::folderNameFor("a/b"), LocalGameServices::folderNameFor("a\\b"));
}

TEST_F(LocalServices, OpeningKeepsTheLongestPlayedVersion)
{
    signIn();
    putVersion("gamestate.json", 1000, "c2hvcnQ=");     // "short"
    putVersion("gamestate~tablet.json", 9000, "bG9uZw=="); // "long"
    putVersion("gamestate~phone.json", 5000, "bWlkZGxl");  // "middle"
    SavedGameMetadata opened;
    // The callback runs inside the later frame() and writes to a local by reference, so opened
    // holds nothing useful until then.
    services.openSavedGame("gamestate", [&](SavedGameStatus s, const SavedGameMetadata& m) {
        EXPECT_EQ(s, SavedGameStatus::Success);
        opened = m;
    });
    frame();
    EXPECT_EQ(opened.totalTimePlayedMs, 9000);
    // The metadata is that of the winner, with 9000 ms against 5000 and 1000, although its content
    // now lives under the main name.
    EXPECT_EQ(opened.description, "gamestate~tablet.json");
    std::string read;
    services.readSavedGame(opened, [&](SavedGameStatus s, const GameServices::Bytes& data) {
        EXPECT_EQ(s, SavedGameStatus::Success);
        read.assign(data.begin(), data.end());
    });
    frame();
    EXPECT_EQ(read, "long");
    std::vector<std::string> left;
    for (const auto& entry : fs::directory_iterator(temp / "accounts/ann/saves"))
        left.push_back(entry.path().filename().string());
    // Opening settles the conflict on disk too: the "~" versions are gone and the main file
    // remains.
    EXPECT_EQ(left, std::vector<std::string>{"gamestate.json"});
}

TEST_F(LocalServices, CommitWritesDataAndMetadata)
{
    signIn();
    SavedGameMetadata opened;
    services.openSavedGame("gamestate", [&](SavedGameStatus, const SavedGameMetadata& m) { opened = m; });
    frame();
    ASSERT_TRUE(opened.isOpen);
    // Starts as a failure, so a callback that never runs cannot pass for success.
    SavedGameStatus status = SavedGameStatus::InternalError;
    services.commitUpdate(opened, {1234, "Saved Game at noon"}, {'a', 'b'},
        [&](SavedGameStatus s, const SavedGameMetadata&) { status = s; });
    frame();
    EXPECT_EQ(status, SavedGameStatus::Success);
    // Opens the game again so that the values compared below come from the service and not from
    // the handle used for the commit.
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
    // The signed-out row has to come first, because the sign-in made for the second row lasts for
    // the rest of the test.
    for (const Row& row : {Row {"gamestate", false, SavedGameStatus::AuthenticationError},
             Row {"../gamestate", true, SavedGameStatus::BadInputError}, Row {"", true, SavedGameStatus::BadInputError}}) {
        if (row.signedIn && !services.authenticated())
            signIn();
        services.openSavedGame(row.file, [&](SavedGameStatus s, const SavedGameMetadata&) { got.push_back(s); });
        frame();
        ASSERT_FALSE(got.empty());
        EXPECT_EQ(got.back(), row.status) << row.file;
    }
    // The JSON itself is well formed and only its data field cannot be decoded, which the read
    // must report as InternalError.
    putVersion("gamestate.json", 10, "not base64!");
    SavedGameMetadata opened;
    services.openSavedGame("gamestate", [&](SavedGameStatus, const SavedGameMetadata& m) { opened = m; });
    frame();
    services.readSavedGame(opened, [&](SavedGameStatus s, const GameServices::Bytes&) { got.push_back(s); });
    frame();
    EXPECT_EQ(got.back(), SavedGameStatus::InternalError);
    EXPECT_EQ(savedGameStatusName(SavedGameStatus::TimeoutError), "TimeoutError");
    // Fixes the numeric value as well as the name, so reordering the enum fails here.
    EXPECT_EQ(static_cast<int>(SavedGameStatus::BadInputError), -4);
}

TEST_F(LocalServices, NoAccountMeansEverySignInFails)
{
    // Shares the fixture's engine and queue, so frame() delivers its answers too. The missing
    // account is what makes it refuse.
    LocalGameServices nobody(engine, deferred, {temp / "accounts", std::nullopt, false});
    // Starts as true, so the check below passes only if the callback ran and said no.
    bool answer = true;
    nobody.authenticate(false, [&](bool ok) { answer = ok; });
    frame();
    EXPECT_FALSE(answer);
    EXPECT_FALSE(nobody.authenticated());
    EXPECT_TRUE(nobody.accountFolder().empty());
}

} // namespace
} // namespace gloam::test
