// The progress keeper: one per process, saving to disk and the cloud, sign-in and the cloud copy,
// and the achievements.
#include "game/progress/keeper_fixture.h"

#include "platform/services/crypto.h"
#include "platform/services/full_disk.h"
#include "platform/services/local_game_services.h"

#include "platform/ui/ui_notice.h"

#include <fstream>

namespace gloam::test {
namespace {

namespace fs = std::filesystem;

class Keeper : public KeeperTest { };

TEST_F(Keeper, ASecondKeeperRemovesItselfAndTheFirstKeepsItsRecord)
{
    MultiPlayMenuManager& first = makeKeeper();
    // Lets the sign-in and the cloud read finish first, so that neither can replace the values set
    // below.
    t.frames(6);
    first.mProgress.data.iClearStageCount = 9;
    first.isFirstAD_Request = false;
    // The loaded scene brings a second keeper from a template, which must give way to the one
    // already living in the persistent scene.
    t.load(R"({"objects": [{"template": "progress-keeper"}]})");
    t.frames(1);
    // The first keeper must still be the shared instance with its values untouched. The search
    // below then shows that the second component is really gone, not just ignored.
    EXPECT_EQ(MultiPlayMenuManager::Instance, &first);
    EXPECT_EQ(first.mProgress.data.iClearStageCount, 9);
    EXPECT_FALSE(first.isFirstAD_Request);
    std::vector<MultiPlayMenuManager*> keepers;
    t.engine().findComponents(keepers, true);
    EXPECT_EQ(keepers.size(), 1u);
}

TEST_F(Keeper, RecordSavedWhileSignedInKeepsItsOwnerForTheNextStart)
{
    MultiPlayMenuManager& keeper = makeKeeper();
    t.frames(2); // sign-in answers on a later frame
    ASSERT_EQ(keeper.playerID, "player");
    keeper.SaveProgress();
    // The owner matters at the next sign-in: a record of the same player with played time is kept,
    // one of another player is cleared, as the SignIn cases show.
    EXPECT_EQ(storedRecord().data.playerID, "player");
}

/// What a save writes, by who is known, whose the record is, and when the saves come.
struct SaveCase {
    const char* name;
    // False takes the user id out of the configuration, so the sign-in has no account to answer
    // with.
    bool signIn;
    /// Set on the record in memory before the saves; null: leave it.
    const char* recordOwner;
    bool signOutFirst;
    /// Game seconds from start to the first save, and between the saves (0: one save).
    float firstAt;
    // Counted from the first save, not from the start.
    float secondAfter;
    // False in the one row where a player is signed in and the record in memory belongs to someone
    // else.
    bool diskWritten;
    int cloudSaves;
    // Text that must appear in the log during the saves; null skips the check.
    const char* logged;
};

void PrintTo(const SaveCase& c, std::ostream* os) { *os << c.name; }

class SaveRules : public KeeperTest, public ::testing::WithParamInterface<SaveCase> {
protected:
    static ServicesConfig configFor(const SaveCase& c)
    {
        ServicesConfig config;
        if (!c.signIn)
            config.userId.reset();
        return config;
    }
    SaveRules() : KeeperTest(configFor(GetParam())) { }
};

TEST_P(SaveRules, DiskAndCloud)
{
    const SaveCase& c = GetParam();
    MultiPlayMenuManager& keeper = makeKeeper();
    seconds(1); // the sign-in and the cloud read have answered
    // Set after the sign-in, because the sign-in itself clears a stored record of another owner
    // and the save rule would never be reached.
    if (c.recordOwner)
        keeper.mProgress.data.playerID = c.recordOwner;
    if (c.signOutFirst)
        keeper.SignOut();
    // firstAt counts from the start and one second has already passed: for 16, fifteen more are
    // run.
    seconds(c.firstAt - 1);
    // Capturing starts here, so lines written by the sign-in and the first cloud read are left
    // out.
    log::Capture log;
    // The death count marks which save reached the disk: 1 for the first, 2 for the second.
    keeper.mProgress.data.iDeathCount = 1;
    keeper.SaveProgress();
    if (c.secondAfter > 0) {
        seconds(c.secondAfter);
        keeper.mProgress.data.iDeathCount = 2;
        keeper.SaveProgress();
    }
    // The cloud answers on later frames, so its file can be checked only after a short wait.
    seconds(0.5f);
    const std::string stored = services->prefs().get("gamestate");
    if (c.diskWritten) {
        ASSERT_FALSE(stored.empty());
        EXPECT_EQ(storedRecord().data.iDeathCount, c.secondAfter > 0 ? 2 : 1);
    } else {
        EXPECT_TRUE(stored.empty());
    }
    // Cloud saves are counted by their log line, since the file checked below can show only that
    // there was at least one.
    int cloudSaves = 0;
    for (const auto& line : log.lines())
        cloudSaves += line.text == "Saving progress to the cloud..." ? 1 : 0;
    EXPECT_EQ(cloudSaves, c.cloudSaves) << log.joined();
    // The file must be absent when no cloud save is expected, which also catches a write that
    // logged nothing.
    EXPECT_EQ(fs::exists(temp / "prefs/cloud/player/saves/gamestate.json"), c.cloudSaves > 0);
    if (c.logged) {
        EXPECT_TRUE(log.contains(c.logged)) << log.joined();
    }
}

// The cloud takes a save only when fifteen seconds have passed since the start or since its last
// save. A save at 5 seconds stays on the disk; saves at 16 and 26 reach the cloud once; saves at
// 16 and 32 reach it twice. The disk follows another rule and is refused only for another player's
// record.
INSTANTIATE_TEST_SUITE_P(Cases, SaveRules,
    ::testing::Values(
        SaveCase {"NobodyKnownWritesTheDiskOnly", false, nullptr, false, 20, 0, true, 0, nullptr},
        SaveCase {"NobodyKnownWritesWhateverTheRecordsOwner", false, "someone", false, 20, 0, true, 0, nullptr},
        SaveCase {"AnotherPlayersRecordIsNotSaved", true, "someone", false, 20, 0, false, 0, nullptr},
        SaveCase {"NoCloudBeforeFifteenSeconds", true, nullptr, false, 5, 0, true, 0, nullptr},
        SaveCase {"TwoSavesTenSecondsApartReachTheCloudOnce", true, nullptr, false, 16, 10, true, 1,
            "Game Saved Game at "},
        SaveCase {"TwoSavesSixteenSecondsApartReachTheCloudTwice", true, nullptr, false, 16, 16, true, 2, nullptr},
        SaveCase {"AfterSignOutTheDiskIsWrittenAndTheCloudRefused", true, nullptr, true, 16, 0, true, 0,
            "Authenticated false"}),
    [](const auto& info) { return std::string(info.param.name); });

// The cloud copy of account "player", as another device left it.
void putCloudCopy(const fs::path& prefs, const CSaveGame::SaveData& data, double playedMs, const std::string& file = "gamestate")
{
    // The record's own text form is wrapped in base64 inside a JSON version, next to the played
    // time and the description.
    const std::string text = CSaveGame(data).ToString();
    nlohmann::json version = {{"played_ms", playedMs}, {"description", "elsewhere"},
        {"data", crypto::base64Encode(crypto::bytesOf(text))}};
    // Tests call this before any keeper has saved, so the folder may not exist yet.
    fs::create_directories(prefs / "cloud/player/saves");
    // The stream is a temporary that closes at the end of the statement, so the file is complete
    // before a keeper reads it.
    std::ofstream(prefs / "cloud/player/saves" / (file + ".json")) << version.dump();
}

struct SignInCase {
    const char* name;
    const char* localOwner; // null: no stored record
    // Played time of the stored record. Zero lets the cloud copy win when the owner does not
    // differ.
    double localMs;
    /// The record in memory after the sign-in: its cleared-stage count and owner.
    int count;
    // "playerID" is the owner of a record that belongs to nobody yet.
    const char* owner;
};

void PrintTo(const SignInCase& c, std::ostream* os) { *os << c.name; }

class SignIn : public KeeperTest, public ::testing::WithParamInterface<SignInCase> { };

TEST_P(SignIn, ReadsKeepsOrClearsTheRecord)
{
    const SignInCase& c = GetParam();
    CSaveGame::SaveData cloud;
    cloud.playerID = "player";
    // The three possible outcomes have different counts: 7 for the cloud copy, 2 for the local
    // record and 0 for a cleared one.
    cloud.iClearStageCount = 7;
    cloud.TotalMilliseconds = 5000;
    putCloudCopy(temp / "prefs", cloud, 5000);
    if (c.localOwner) {
        CSaveGame::SaveData local;
        local.playerID = c.localOwner;
        local.iClearStageCount = 2;
        local.TotalMilliseconds = c.localMs;
        // Stored before the keeper is made, because the keeper reads the disk when it is created.
        storeRecord(local);
    }
    MultiPlayMenuManager& keeper = makeKeeper();
    t.frames(6); // sign-in, open, read: one frame each
    EXPECT_EQ(keeper.playerID, "player");
    EXPECT_EQ(keeper.mProgress.data.iClearStageCount, c.count);
    EXPECT_EQ(keeper.mProgress.data.playerID, c.owner);
}

// The two times are not compared: a local record with 1000 ms is kept although the cloud has 5000.
// Another player's record is cleared, and the cloud copy is not taken in its place during these
// frames.
INSTANTIATE_TEST_SUITE_P(Cases, SignIn,
    ::testing::Values(SignInCase {"NoOwnerNoTimeTakesTheCloudCopy", nullptr, 0, 7, "player"},
        SignInCase {"OwnRecordWithoutTimeTakesTheCloudCopy", "player", 0, 7, "player"},
        SignInCase {"NoOwnerWithTimeKeepsTheLocalRecord", "playerID", 1000, 2, "playerID"},
        SignInCase {"OwnRecordWithTimeKeepsIt", "player", 1000, 2, "player"},
        SignInCase {"AnotherOwnerClearsTheRecordAndLeavesTheCloud", "someone", 1000, 0, "playerID"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Keeper, KeptLocalRecordReplacesTheCloudCopyAtTheNextCloudSave)
{
    CSaveGame::SaveData cloud;
    cloud.iClearStageCount = 7;
    putCloudCopy(temp / "prefs", cloud, 5000);
    CSaveGame::SaveData local;
    local.iClearStageCount = 2;
    local.TotalMilliseconds = 90000;
    storeRecord(local);
    MultiPlayMenuManager& keeper = makeKeeper();
    // Covers both the sign-in, which keeps the local record because it has played time, and the
    // fifteen seconds before the cloud accepts a save.
    seconds(16);
    keeper.SaveProgress();
    t.frames(4);
    nlohmann::json version = nlohmann::json::parse(std::ifstream(temp / "prefs/cloud/player/saves/gamestate.json"));
    // Undoes the wrapping that putCloudCopy applies, to see which record the cloud now holds.
    const crypto::Bytes bytes = crypto::base64Decode(version["data"].get<std::string>());
    EXPECT_EQ(CSaveGame::FromBytes(bytes).data.iClearStageCount, 2);
    // At least, not exactly: the time played in this run may be added to the stored 90000.
    EXPECT_GE(version["played_ms"].get<double>(), 90000);
    // A search that may match only at position 0 makes this a test of the beginning; the rest of
    // the description varies.
    EXPECT_EQ(version["description"].get<std::string>().rfind("Saved Game at ", 0), 0u);
}

TEST_F(Keeper, UnreadableCloudCopyLeavesTheLocalRecord)
{
    // The version file is valid JSON, but its data is no record, so the failure comes only when
    // the record itself is read.
    fs::create_directories(temp / "prefs/cloud/player/saves");
    std::ofstream(temp / "prefs/cloud/player/saves/gamestate.json")
        << R"({"played_ms": 10, "description": "x", "data": "bm90IGEgcmVjb3Jk"})";
    MultiPlayMenuManager& keeper = makeKeeper();
    // Set before the frames in which the cloud read answers, so a read that overwrote or cleared
    // the record would show.
    keeper.mProgress.data.iDeathCount = 3;
    t.frames(6);
    EXPECT_EQ(keeper.mProgress.data.iDeathCount, 3);
}

/// The achievements a record earns, in the order they are reported.
struct AchievementCase {
    const char* name;
    // One answer per chapter, with -1 for a chapter not answered yet.
    std::array<int, 4> answers;
    int cleared;
    int deaths;
    std::array<bool, 3> endings;
    // Indices into the achievements of the settings. The order is compared too, so changing the
    // order of the checks in the keeper breaks these rows.
    std::vector<int> reported;
};

void PrintTo(const AchievementCase& c, std::ostream* os) { *os << c.name; }

class Achievements : public KeeperTest, public ::testing::WithParamInterface<AchievementCase> { };

TEST_P(Achievements, ReportedInOrderOncePerRun)
{
    const AchievementCase& c = GetParam();
    MultiPlayMenuManager& keeper = makeKeeper();
    // Nothing is reported while nobody is signed in, so the sign-in has to answer first.
    t.frames(4);
    CSaveGame::SaveData& d = keeper.mProgress.data;
    d.iStoryChapter1Number = c.answers[0];
    d.iStoryChapter2Number = c.answers[1];
    d.iStoryChapter3Number = c.answers[2];
    d.iStoryChapter4Number = c.answers[3];
    d.iClearStageCount = c.cleared;
    d.iDeathCount = c.deaths;
    d.bEnding1 = c.endings[0];
    d.bEnding2 = c.endings[1];
    d.bEnding3 = c.endings[2];
    keeper.UnlockAchievement();
    // The second call finds the same record and must add nothing, or the list below would hold
    // each index twice.
    keeper.UnlockAchievement();
    EXPECT_EQ(keeper.achievementsThisRun(), c.reported);
    t.frames(1);
    // Only the local implementation keeps a list of what it was sent; the cast gives null if the
    // services run on another one.
    auto* local = dynamic_cast<LocalGameServices*>(&services->gameServices());
    ASSERT_NE(local, nullptr);
    // Compares what arrived at the service with what the keeper noted, so an achievement that is
    // noted but not sent fails the test.
    EXPECT_EQ(local->reportedAchievements().size(), c.reported.size());
}

// An answer's index is 4 + 3 * chapter + answer, with chapters from 0: answer 1 in the second
// chapter gives 4 + 3 + 1 = 8. Stage counts 6 and 12 add 0 and 1, and 24 gives all of 0 to 3. Ten
// deaths give 19 and 20, fifty add 21 and a hundred add 22. Endings one and two report 17 and 16,
// in that crossed order.
INSTANTIATE_TEST_SUITE_P(Cases, Achievements,
    ::testing::Values(AchievementCase {"FreshRecordEarnsNothing", {-1, -1, -1, -1}, 0, 0, {}, {}},
        AchievementCase {"EachAnswerItsOwn", {0, 1, 2, -1}, 0, 0, {}, {4, 8, 12}},
        AchievementCase {"FourthChapter", {-1, -1, -1, 2}, 0, 0, {}, {15}},
        AchievementCase {"SixStagesIsTheFirstThreshold", {-1, -1, -1, -1}, 6, 0, {}, {0}},
        AchievementCase {"FiveStagesEarnNothing", {-1, -1, -1, -1}, 5, 0, {}, {}},
        AchievementCase {"AllStages", {-1, -1, -1, -1}, 24, 0, {}, {0, 1, 2, 3}},
        AchievementCase {"FiftyDeaths", {-1, -1, -1, -1}, 0, 50, {}, {19, 20, 21}},
        AchievementCase {"HundredDeaths", {-1, -1, -1, -1}, 0, 100, {}, {19, 20, 21, 22}},
        AchievementCase {"EndingOneReportsSeventeen", {-1, -1, -1, -1}, 0, 0, {true, false, false}, {17}},
        AchievementCase {"EndingTwoReportsSixteen", {-1, -1, -1, -1}, 0, 0, {false, true, false}, {16}},
        AchievementCase {"EverythingInItsOrder", {2, 0, 1, 0}, 12, 10, {true, true, true},
            {6, 7, 11, 13, 0, 1, 19, 20, 17, 16, 18}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Keeper, OneAchievementOncePerRunAndNoneWhileNobodyIsSignedIn)
{
    MultiPlayMenuManager& keeper = makeKeeper();
    EXPECT_FALSE(keeper.UnlockAchievement(3)); // the sign-in has not answered yet
    t.frames(4);
    EXPECT_TRUE(keeper.UnlockAchievement(3));
    EXPECT_FALSE(keeper.UnlockAchievement(3));
    // The highest index the Achievements cases report is 22, so 23 lies beyond them and must be
    // refused without harm.
    EXPECT_FALSE(keeper.UnlockAchievement(23));
    keeper.SignOut();
    // Index 4 has not been reported in this run, so the refusal comes from signing out and not
    // from the once-per-run rule.
    EXPECT_FALSE(keeper.UnlockAchievement(4));
}

TEST_F(Keeper, ScoresOnlyAboveTheHighestPosted)
{
    MultiPlayMenuManager& keeper = makeKeeper();
    log::Capture before;
    keeper.PostToLeaderboard(5);
    // The message prints both numbers whichever condition failed. Here 5 is above 0, and the
    // missing sign-in is the reason.
    EXPECT_TRUE(before.contains("Not reporting score, auth = False 5 <= 0")) << before.joined();
    t.frames(4);
    keeper.PostToLeaderboard(5);
    EXPECT_EQ(keeper.mHighestPostedScore, 5);
    log::Capture after;
    keeper.PostToLeaderboard(4);
    // Now signed in, the lower score is the reason, and the highest posted score stays at 5.
    EXPECT_TRUE(after.contains("Not reporting score, auth = True 4 <= 5")) << after.joined();
}

TEST_F(Keeper, FailedSignInKeepsThePlayerAndLogs)
{
    // The stored record gives the keeper a player to hold on to. The lambda is called on the spot
    // to build it.
    storeRecord([] {
        CSaveGame::SaveData d;
        d.playerID = "earlier";
        return d;
    }());
    log::Capture log;
    // These services have no user to sign in. They are put in place before the keeper is made,
    // because it starts its sign-in by itself.
    services->setGameServices(std::make_unique<LocalGameServices>(
        t.engine(), services->deferred(), LocalGameServicesConfig {temp / "cloud", std::nullopt, false}));
    MultiPlayMenuManager& keeper = makeKeeper();
    // The name comes from the disk before any sign-in has answered, and the failed answer two
    // frames later must not remove it.
    EXPECT_EQ(keeper.playerID, "earlier");
    t.frames(2);
    EXPECT_EQ(keeper.playerID, "earlier");
    EXPECT_TRUE(log.contains("Starting sign-in...")) << log.joined();
    EXPECT_TRUE(log.contains("In Auth callback, success = False")) << log.joined();
    EXPECT_TRUE(log.contains("Auth failed!!")) << log.joined();
}

// With interactive set, the sign-in waits for an answer on a card.
ServicesConfig inTheWindow()
{
    ServicesConfig c;
    c.interactive = true;
    return c;
}

class SignInCard : public KeeperTest {
protected:
    SignInCard() : KeeperTest(inTheWindow()) { }
};

TEST_F(SignInCard, AsksInTheWindowAndTheBackKeyIsNotNow)
{
    struct Row {
        Key key;
        bool signedIn;
        const char* logged;
    };
    for (const Row& row : {Row {Key::Return, true, "In Auth callback, success = True"},
             Row {Key::Escape, false, "Auth failed!!"}}) {
        log::Capture log;
        // Fresh services for each row, so the account signed in by the first row is not still
        // there in the second.
        services->setGameServices(std::make_unique<LocalGameServices>(
            t.engine(), services->deferred(), LocalGameServicesConfig {temp / "cloud", std::string("player"), true}));
        MultiPlayMenuManager& keeper = makeKeeper();
        t.frames(1);
        ServiceCard* card = ServiceCard::top();
        ASSERT_NE(card, nullptr);
        EXPECT_EQ(card->spec().name, "SignInCard");
        EXPECT_EQ(card->body(), "Sign in as player?");
        // Stays set while the card waits for an answer and is cleared by either answer.
        EXPECT_TRUE(keeper.mSigningIn);
        t.engine().input().keyEvent(row.key, true);
        t.frames(3);
        EXPECT_EQ(ServiceCard::top(), nullptr);
        EXPECT_FALSE(keeper.mSigningIn);
        EXPECT_EQ(keeper.Authenticated(), row.signedIn);
        EXPECT_TRUE(log.contains(row.logged)) << log.joined();
        // After Return the player is signed in and no card comes; after Escape a new one does.
        keeper.SocialLogin(); // asks again, unless signed in already
        t.frames(1);
        EXPECT_EQ(ServiceCard::top() != nullptr, !row.signedIn);
        if (ServiceCard* again = ServiceCard::top())
            again->close();
        // A keeper made while another exists removes itself, so this one must be gone before the
        // next row makes its own. The frame after it lets the removal take effect.
        t.engine().persistentScene().destroy(keeper.gameObject());
        t.frames(1);
    }
}

TEST_F(SignInCard, TheAnswerIsRememberedForLaterLaunches)
{
    // Each launch: new game services on the same preferences, and a new keeper that signs in.
    auto launch = [&]() -> MultiPlayMenuManager& {
        // The preferences are handed over here, unlike in the test above, so the answer outlives
        // these services and reaches the next launch.
        services->setGameServices(std::make_unique<LocalGameServices>(t.engine(), services->deferred(),
            LocalGameServicesConfig {temp / "cloud", std::string("player"), true, &services->prefs()}));
        MultiPlayMenuManager& keeper = makeKeeper();
        t.frames(1);
        return keeper;
    };
    // Closes a card left open and removes the keeper, so the next launch starts with neither.
    auto quit = [&](MultiPlayMenuManager& keeper) {
        if (ServiceCard* card = ServiceCard::top())
            card->close();
        t.engine().persistentScene().destroy(keeper.gameObject());
        t.frames(1);
    };
    struct Row {
        const char* answer;
        Key key;
        bool askedNext;    // the card at the next launch
        bool signedInNext; // signed in by itself at the next launch
    };
    for (const Row& row : {Row {"Sign in", Key::Return, false, true}, Row {"Not now", Key::Escape, false, false}}) {
        SCOPED_TRACE(row.answer);
        // Resets the remembered answer, so that the second row also begins with a launch that
        // asks.
        services->prefs().set("signInAnswer", "");
        MultiPlayMenuManager& first = launch();
        ASSERT_NE(ServiceCard::top(), nullptr) << "the first launch asks";
        t.engine().input().keyEvent(row.key, true);
        t.frames(3);
        // Releases the key, so it is not still held down when the next launch runs.
        t.engine().input().keyEvent(row.key, false);
        quit(first);

        MultiPlayMenuManager& next = launch();
        t.frames(2);
        EXPECT_EQ(ServiceCard::top() != nullptr, row.askedNext);
        EXPECT_EQ(next.Authenticated(), row.signedInNext);
        // "Not now" stops only the question at the start; a sign-in asked for by the player shows
        // the card again.
        if (!row.signedInNext) {
            next.SocialLogin(); // the settings' sign-in button still asks
            t.frames(1);
            EXPECT_NE(ServiceCard::top(), nullptr);
        }
        quit(next);
    }

    // Signing out in the settings forgets the yes: the next launch stays signed out, unasked.
    services->prefs().set("signInAnswer", "accepted player");
    MultiPlayMenuManager& signedIn = launch();
    t.frames(2);
    ASSERT_TRUE(signedIn.Authenticated());
    signedIn.SignOut();
    quit(signedIn);
    MultiPlayMenuManager& after = launch();
    t.frames(2);
    // Signing out does not bring back the state of a first launch, which would ask again. It acts
    // like "Not now": no card and no sign-in.
    EXPECT_EQ(ServiceCard::top(), nullptr);
    EXPECT_FALSE(after.Authenticated());
    quit(after);
}

// A disk that is full when a stage is cleared: the stored record stays whole, the player reads
// once that the save failed, and the next save with room stores the progress kept in memory.
TEST_F(Keeper, FailedSaveIsToldOnceAndTheNextSaveTriesAgain)
{
    CSaveGame::SaveData before;
    before.iClearStageCount = 3;
    storeRecord(before);
    // The raw stored text is kept, so that the comparison after the failed save covers the whole
    // record and not just one count.
    const std::string storedBefore = services->prefs().get("gamestate");
    MultiPlayMenuManager& keeper = makeKeeper();
    t.frames(2);
    // No notice may be up yet, or the one found below could have another cause.
    ASSERT_EQ(UINotice::current(), nullptr);
    {
        FullDisk full;
        keeper.mProgress.data.iClearStageCount = 4;
        keeper.SaveProgress();
        // Room is given back before the checks, so the old text found there was left whole by the
        // failed save.
        full.free();
        EXPECT_EQ(services->prefs().get("gamestate"), storedBefore);
        ASSERT_NE(UINotice::current(), nullptr);
        EXPECT_EQ(UINotice::current()->text(), "Could not save — your progress is kept while the game runs");
        // One frame of six seconds outlasts the notice, so the next check for a notice starts from
        // an empty screen.
        t.frames(1, 6.0); // the notice has gone
        EXPECT_EQ(UINotice::current(), nullptr);
    }
    {
        FullDisk full;
        keeper.SaveProgress();
        full.free();
        EXPECT_EQ(UINotice::current(), nullptr) << "told once while saving keeps failing";
    }
    keeper.SaveProgress();
    // The 4 was set before the first failed save and never again, so it can only come from the
    // record kept in memory.
    EXPECT_EQ(storedRecord().data.iClearStageCount, 4);
    {
        // The save that got through has reset the told-once rule, so this failure brings the
        // notice back.
        FullDisk full;
        keeper.SaveProgress();
        full.free();
        EXPECT_NE(UINotice::current(), nullptr) << "a failure after a save that got through is told again";
    }
}

// Two copies of the game on one preferences folder: the one that came second plays with the
// stored progress, says on screen that it saves nothing, and leaves the first one's record be.
TEST_F(Keeper, SecondCopyOnTheFolderSavesNothingAndSaysSo)
{
    CSaveGame::SaveData first;
    first.iClearStageCount = 3;
    storeRecord(first);
    // Lives until the end of the test, so the folder stays claimed throughout. It is claimed
    // before the keeper is made, which makes the keeper the second copy.
    DurableFolder otherCopy(temp / "prefs", "the other copy");
    std::string error;
    ASSERT_EQ(otherCopy.claim(error), DurableFolder::Claim::Held) << error;
    MultiPlayMenuManager& keeper = makeKeeper();
    t.frames(2);
    EXPECT_TRUE(keeper.saveInUse());
    // Reading still works without the claim: the player goes on from the stored 3 stages.
    EXPECT_EQ(keeper.mProgress.data.iClearStageCount, 3);
    ASSERT_NE(UINotice::current(), nullptr);
    const std::string inUse = "The save is in use by another copy of the game — this one plays without saving";
    EXPECT_EQ(UINotice::current()->text(), inUse);
    // Lets the first notice run out, so that the next one found must come from the skipped save.
    t.frames(1, 6.0);
    keeper.mProgress.data.iClearStageCount = 4;
    keeper.SaveProgress();
    // Memory holds 4 by now, but the disk must still show the 3 that was stored before.
    EXPECT_EQ(storedRecord().data.iClearStageCount, 3);
    ASSERT_NE(UINotice::current(), nullptr) << "told again when a save is skipped";
    EXPECT_EQ(UINotice::current()->text(), inUse);
    t.frames(1, 6.0);
    // The notice comes at the start and at the first skipped save, two times in all; this second
    // skipped save stays silent.
    keeper.SaveProgress();
    EXPECT_EQ(UINotice::current(), nullptr) << "and then no more";
}

} // namespace
} // namespace gloam::test
