/*
 * Checks that a player's record survives storage, and what becomes of stored text that cannot be
 * read. A record travels from SaveData to JSON, through encryption under a static password and
 * salt, to Base64 text under one preferences key, and loading takes the same way back. The first
 * tests walk this path whole and then with damage at different layers; others cover the record's
 * own rules and the playing time. The parameterised suite at the end plants a fault in the folder,
 * then runs the same load, save and reload for each row.
 */
#include "game/progress/save_game.h"

#include "game/progress/store_settings.h"
#include "platform/core/log.h"
#include "platform/services/crypto.h"
#include "platform/services/prefs.h"
#include "platform/services/temp_folder.h"

#include <gtest/gtest.h>

#include <csignal>
#include <fstream>
#include <functional>
#include <optional>
#include <sys/resource.h>
#include <thread>
#include <unistd.h>

namespace gloam {
namespace {

using Json = nlohmann::ordered_json;
using SaveData = CSaveGame::SaveData;

// The order of the keys and the form of the numbers are part of the expectation, since the
// encrypted text depends on every byte. No iHintCount appears, because the list is written only
// once a hint has been taken.
constexpr const char* CLEARED_JSON = "{\"playerID\":\"playerID\",\"bEnableSound\":true,\"iClearStageCount\":0,"
                                     "\"iDeathCount\":0,\"iVolume\":100,\"iStoryChapter1Number\":-1,"
                                     "\"iStoryChapter2Number\":-1,\"iStoryChapter3Number\":-1,"
                                     "\"iStoryChapter4Number\":-1,\"bEnding1\":false,\"bEnding2\":false,"
                                     "\"bEnding3\":false,\"TotalMilliseconds\":0.0}";

// CLEARED_JSON encrypted with the openssl command line under the test password and salt.
constexpr const char* CLEARED_CIPHER
    = "IFuxvzmMgdIxCGxJwB2Zy7obtZNGJQQAkHWjeZLdvyAfaW7tp9VZ+I3OBqHiqK2NWYACX4e39Gz2urt1wwh0rkmEyWNj0AoTf9te/RczMIkS"
      "OoPTR1a1wMm6PYoVQ6E+Exxf1z2flxwxJJE5LN2KDMvXAaDzG+ho7XdTw3j1ymn1kMEQn17Or9JOmGgVfoJWNIA9WJ5dQ7/QYInXIJ3ird4u"
      "68G82Hbv8cBRkQPDZzRhH+VDS54ZlOPcbSWVVGUcpWnEzBEs1U1n1mhmHXXJPomjq7T+jQWA7aWksWKnDM7PxxlIIRcjbImZWvcOgCpLEGiW"
      "2K5QXkgC2Cd/1krm5zhCHPVZGjV+uj4ItyhmXnoJTDzurITn3M9OMp8w+X7J";

// Every field away from its cleared value, so that a half-read record shows.
SaveData sampleRecord()
{
    SaveData d;
    d.playerID = "g07 Ünïcødé";
    d.bEnableSound = false;
    d.iClearStageCount = 13;
    // The largest value a 32-bit count can hold, so that a narrower type or a detour through a
    // smaller range would show.
    d.iDeathCount = 2147483647;
    d.iVolume = 35;
    d.iStoryChapter1Number = 0;
    d.iStoryChapter2Number = 1;
    d.iStoryChapter3Number = 2;
    d.iStoryChapter4Number = 1;
    d.bEnding1 = true;
    d.bEnding2 = false;
    d.bEnding3 = true;
    // The fraction is a sixteenth, which a double holds exactly, so the tests may compare the
    // total with plain equality.
    d.TotalMilliseconds = 123456789.0625;
    // The first and the last of the 24 counts, to catch a list cut short at either end.
    d.iHintCount[0] = 1;
    d.iHintCount[23] = 2147483647;
    return d;
}

class SaveGameTest : public ::testing::Test {
protected:
    test::StoreSettings settings;
    test::TempFolder temp;
    // Has to stay below temp: members are built in the order of their declaration, and this one
    // needs the folder's path.
    Prefs prefs {temp / "prefs"};

    // Reads the password at the time of the call, so a test that changes CSaveGame::key gets text
    // under the new one.
    static std::string encrypt(const std::string& text) { return Etc::EncryptText(text, CSaveGame::key); }
    static std::string encrypt(const Json& object) { return encrypt(object.dump()); }
    static std::string textOf(const SaveData& d)
    {
        CSaveGame game(d);
        return game.ToString();
    }
};

TEST_F(SaveGameTest, FirstStartGivesTheClearedRecord)
{
    const CSaveGame game = CSaveGame::LoadFromDisk(prefs);
    EXPECT_EQ(game.data, SaveData());
    EXPECT_EQ(game.data.playerID, "playerID");
    EXPECT_TRUE(game.data.bEnableSound);
    EXPECT_EQ(game.data.iVolume, 100);
    EXPECT_EQ(game.data.iStoryChapter3Number, -1);
    // The json member holds the encrypted text that was stored, not JSON, and is empty when the
    // store had none.
    EXPECT_TRUE(game.json.empty());
    EXPECT_EQ(saveDataToJson(game.data).dump(), CLEARED_JSON);
}

// Compares with text made outside the game. A round trip alone would still pass if encryption and
// decryption changed together, while players' existing records became unreadable.
TEST_F(SaveGameTest, ClearedRecordEncryptsToTheTextMadeWithStandardTools)
{
    EXPECT_EQ(CSaveGame().ToString(), CLEARED_CIPHER);
    EXPECT_EQ(CSaveGame::FromString(CLEARED_CIPHER).data, SaveData());
}

// Starts from the sample record, so a field that clear() forgets keeps its odd value and breaks
// the comparison.
TEST_F(SaveGameTest, ClearResetsEveryField)
{
    SaveData d = sampleRecord();
    d.clear();
    EXPECT_EQ(d, SaveData());
}

// Takes one record through each pair of conversions in turn. ToString and ToBytes leave the data
// as it is, so those results are compared with the sample itself.
TEST_F(SaveGameTest, RecordRoundTripsThroughTextBytesAndTheStore)
{
    CSaveGame game(sampleRecord());
    const std::string text = game.ToString();
    EXPECT_EQ(text, game.ToString()) << "same record, same text";
    EXPECT_EQ(CSaveGame::FromString(text).data, sampleRecord());
    EXPECT_EQ(game.ToBytes(), Etc::Bytes(text.begin(), text.end()));
    EXPECT_EQ(CSaveGame::FromBytes(game.ToBytes()).data, sampleRecord());

    ASSERT_TRUE(game.SaveToDisk(prefs));
    EXPECT_EQ(prefs.get(CSaveGame::PlayerPrefsKey), game.json);
    EXPECT_EQ(game.ToBytesFromDiskString(), Etc::Bytes(game.json.begin(), game.json.end()));
    // Compared with game.data and not with the sample, because SaveToDisk first brings the playing
    // time up to date.
    EXPECT_EQ(CSaveGame::LoadFromDisk(prefs).data, game.data);
}

TEST_F(SaveGameTest, ChangedPasswordOrSaltReadsAsTheClearedRecord)
{
    // StoreToDisk writes the record as it stands, without touching the playing time as SaveToDisk
    // does.
    ASSERT_TRUE(CSaveGame(sampleRecord()).StoreToDisk(prefs));
    const std::pair<const char*, std::function<void()>> changes[] = {
        {"password", [] { CSaveGame::key = "abcdefghij01234568"; }},
        {"salt", [] { Etc::saltBytes[0] ^= 0x80; }},
    };
    for (const auto& [what, change] : changes) {
        SCOPED_TRACE(what);
        // Back to the test password and salt before each change. Otherwise the salt row would run
        // with the password of the row before and prove nothing about the salt.
        test::StoreSettings::set(test::TEST_PASSWORD, test::TEST_SALT);
        change();
        EXPECT_EQ(CSaveGame::LoadFromDisk(prefs).data, SaveData());
    }
}

struct BrokenText {
    const char* name;
    // Builds the text only when the row is run.
    std::function<std::string()> make;
};

// Replaces a single value in an otherwise good record, so that a refusal can only come from that
// value. The integer rows lie just past the ends of the 32-bit range, at 2147483648 and
// -2147483649.
std::string withKey(const char* key, Json value)
{
    Json object = saveDataToJson(sampleRecord());
    object[key] = std::move(value);
    return Etc::EncryptText(object.dump(), CSaveGame::key);
}

std::string cipherWithBadPadding()
{
    const std::string json = saveDataToJson(sampleRecord()).dump();
    // Worked on as bytes: the change must hit one byte of the cipher and still leave valid Base64
    // of whole blocks, so that decoding succeeds and only the padding is wrong.
    crypto::Bytes cipher = crypto::base64Decode(Etc::EncryptText(json, CSaveGame::key));
    // The last plain byte is the pad count; xor-ing the block before with it makes the pad 0.
    const auto pad = static_cast<std::uint8_t>(16 - json.size() % 16);
    // The last byte of the block before the last one: 16 bytes back from the final byte at size -
    // 1. Decryption xors it into the final plain byte.
    cipher[cipher.size() - 17] ^= pad;
    return crypto::base64Encode(cipher);
}

TEST_F(SaveGameTest, BrokenStoredTextReadsAsTheClearedRecordSilently)
{
    const std::string good = textOf(sampleRecord());
    // The rows go inwards layer by layer: Base64, cipher blocks, padding, JSON syntax, then the
    // type of single values. Cutting one character breaks the Base64 itself, while cutting four
    // leaves valid Base64 whose last cipher block is incomplete.
    const BrokenText cases[] = {
        {"empty", [] { return std::string(); }},
        {"not Base64", [] { return std::string("this is not Base64!"); }},
        {"Base64 with a line break", [&] { return good.substr(0, 64) + "\n" + good.substr(64); }},
        {"cut inside Base64", [&] { return good.substr(0, good.size() - 1); }},
        {"cut to part of a block", [&] { return good.substr(0, good.size() - 4); }},
        {"last block dropped",
            [&] {
                crypto::Bytes cipher = crypto::base64Decode(good);
                // Drops exactly one block, so the length still looks right and the fault shows
                // only after decryption.
                cipher.resize(cipher.size() - 16);
                return crypto::base64Encode(cipher);
            }},
        {"bad padding", cipherWithBadPadding},
        {"plain JSON", [] { return saveDataToJson(sampleRecord()).dump(); }},
        {"not JSON", [] { return encrypt(std::string("{\"playerID\":")); }},
        {"JSON then junk", [] { return encrypt(saveDataToJson(sampleRecord()).dump() + "x"); }},
        {"not UTF-8", [] { return encrypt(std::string("{\"playerID\":\"\xff\xfe\"}")); }},
        {"array", [] { return encrypt(std::string("[1,2,3]")); }},
        {"null", [] { return encrypt(std::string("null")); }},
        {"string for int", [] { return withKey("iVolume", "35"); }},
        {"bool for int", [] { return withKey("iClearStageCount", true); }},
        {"fraction for int", [] { return withKey("iDeathCount", 3.5); }},
        {"int above 32 bits", [] { return withKey("iDeathCount", 2147483648LL); }},
        {"int below 32 bits", [] { return withKey("iStoryChapter1Number", -2147483649LL); }},
        {"int for bool", [] { return withKey("bEnableSound", 1); }},
        {"null for string", [] { return withKey("playerID", nullptr); }},
        {"string for number", [] { return withKey("TotalMilliseconds", "0"); }},
        {"object for string", [] { return withKey("playerID", Json::object()); }},
        {"count for the hints' list", [] { return withKey("iHintCount", 3); }},
        {"string among the hints", [] { return withKey("iHintCount", Json::array({"1"})); }},
    };
    for (const BrokenText& broken : cases) {
        SCOPED_TRACE(broken.name);
        const std::string text = broken.make();
        ASSERT_TRUE(prefs.set(CSaveGame::PlayerPrefsKey, text));
        // Started after the text is planted and before the load, so it sees what the load logs,
        // which must be nothing.
        log::Capture capture;
        EXPECT_EQ(CSaveGame::LoadFromDisk(prefs).data, SaveData());
        EXPECT_TRUE(capture.lines().empty()) << capture.joined();
        // FromString throws where LoadFromDisk quietly gives the cleared record. The empty text is
        // checked through the load alone.
        if (!text.empty()) {
            EXPECT_ANY_THROW(CSaveGame::FromString(text));
        }
    }
}

// Leaving the list out while all counts are zero keeps such a record's JSON, and so its encrypted
// text, the same as that of a record without the field.
TEST_F(SaveGameTest, HintsAreStoredOnlyOnceOneIsTaken)
{
    SaveData d;
    EXPECT_FALSE(saveDataToJson(d).contains("iHintCount"));
    d.iHintCount[7] = 2;
    const Json object = saveDataToJson(d);
    ASSERT_TRUE(object.contains("iHintCount"));
    // One hint is enough to write the whole list, zeros included, so an index in the stored list
    // is the index in the record.
    EXPECT_EQ(object["iHintCount"].size(), 24u);
    EXPECT_EQ(object["iHintCount"][7], 2);
    EXPECT_EQ(object.items().begin().key(), "playerID");
    EXPECT_EQ(std::prev(object.end()).key(), "iHintCount"); // after the record's own keys
}

// An unknown key is passed over and not treated as damage, so a record written with more fields
// still loads with all the known ones.
TEST_F(SaveGameTest, StoredRecordMayCarryKeysOfALaterVersion)
{
    Json object = saveDataToJson(sampleRecord());
    object["iNewerField"] = 7;
    EXPECT_EQ(CSaveGame::FromString(encrypt(object)).data, sampleRecord());
}

// Only cleared stages, deaths and volume decide. Counts below zero are taken as nothing played,
// and the sound switch, story answers and playing time have no say.
TEST(SaveData, IsZeroWhenNothingWasPlayedAndTheVolumeIsUntouched)
{
    const std::pair<std::function<void(SaveData&)>, bool> cases[] = {
        {[](SaveData&) {}, true},
        {[](SaveData& d) { d.iClearStageCount = 1; }, false},
        {[](SaveData& d) { d.iDeathCount = 1; }, false},
        {[](SaveData& d) { d.iVolume = 99; }, false},
        {[](SaveData& d) { d.iClearStageCount = -3; d.iDeathCount = -1; }, true},
        {[](SaveData& d) { d.bEnableSound = false; d.iStoryChapter1Number = 2; d.TotalMilliseconds = 9e9; }, true},
    };
    int row = 0;
    for (const auto& [change, zero] : cases) {
        // A fresh record for each row, so one row's change never reaches the next.
        SaveData d;
        change(d);
        EXPECT_EQ(d.isZero(), zero) << "row " << row++;
    }
}

// The expected record is a second sample with the reset fields written out, so comparing the whole
// also catches a field that StageInit touches by mistake, such as the volume or the hints.
TEST(SaveData, StageInitRestartsTheStoryAndKeepsTheRest)
{
    SaveData d = sampleRecord();
    d.StageInit();
    SaveData expected = sampleRecord();
    expected.iClearStageCount = 0;
    expected.iStoryChapter1Number = expected.iStoryChapter2Number = -1;
    expected.iStoryChapter3Number = expected.iStoryChapter4Number = -1;
    expected.bEnding1 = expected.bEnding2 = expected.bEnding3 = false;
    EXPECT_EQ(d, expected);
    EXPECT_EQ(d.iDeathCount, 2147483647);
    EXPECT_EQ(d.playerID, "g07 Ünïcødé");
}

// A chapter counts as answered from 0 upwards, -1 being the mark for no answer. The stage count
// has to reach 24, and 25 passes as well.
TEST(SaveData, AllClearNeedsEveryAnswerAndAllStages)
{
    const auto record = [](std::int32_t stages, std::array<std::int32_t, 4> answers) {
        SaveData d;
        d.iClearStageCount = stages;
        d.iStoryChapter1Number = answers[0];
        d.iStoryChapter2Number = answers[1];
        d.iStoryChapter3Number = answers[2];
        d.iStoryChapter4Number = answers[3];
        return d;
    };
    EXPECT_TRUE(record(24, {0, 1, 2, 0}).isStageAllClear());
    EXPECT_TRUE(record(25, {2, 2, 2, 2}).isStageAllClear());
    EXPECT_FALSE(record(23, {0, 1, 2, 0}).isStageAllClear());
    // Takes away one answer at a time, so that a chapter left out of the check is named by its
    // number.
    for (int unanswered = 0; unanswered < 4; ++unanswered) {
        std::array<std::int32_t, 4> answers {0, 1, 2, 0};
        answers[static_cast<std::size_t>(unanswered)] = -1;
        EXPECT_FALSE(record(24, answers).isStageAllClear()) << "chapter " << unanswered + 1;
    }
}

// The clock adds the time since loading to the stored total. Lower bounds are exact because a
// sleep lasts at least as long as asked.
TEST_F(SaveGameTest, PlayingTimeRunsOnFromTheLoadedTotalAndSavesKeepTheClock)
{
    SaveData d;
    d.TotalMilliseconds = 5000;
    CSaveGame game = CSaveGame::FromString(textOf(d));
    EXPECT_GE(game.TotalPlayingTime().count(), 5000);
    // A whole second of room, so that a slow machine does not fail the test.
    EXPECT_LT(game.TotalPlayingTime().count(), 6000);
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
    ASSERT_TRUE(game.SaveToDisk(prefs));
    const double first = game.data.TotalMilliseconds;
    EXPECT_GE(first, 5030);
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
    ASSERT_TRUE(game.SaveToDisk(prefs));
    // A save writes the total but does not restart the clock, so the second one must include the
    // first total and the further 10 ms.
    EXPECT_GE(game.data.TotalMilliseconds, first + 10);
    // Plain equality is meant: the total must come back from its JSON form without rounding.
    EXPECT_EQ(CSaveGame::LoadFromDisk(prefs).data.TotalMilliseconds, game.data.TotalMilliseconds);
}

// With -250 taken as it stands, the time right after loading would be below zero. The upper bound
// of 250 also rules out that the sign was merely dropped.
TEST_F(SaveGameTest, NegativeStoredTotalCountsFromZero)
{
    SaveData d;
    d.TotalMilliseconds = -250;
    const CSaveGame game = CSaveGame::FromString(textOf(d));
    EXPECT_GE(game.TotalPlayingTime().count(), 0);
    EXPECT_LT(game.TotalPlayingTime().count(), 250);
}

// Loading hides the damage behind a cleared record, so the next save would overwrite the only copy
// of the old text. The save therefore puts that text under UnreadableKey first.
TEST_F(SaveGameTest, FirstSaveKeepsAnUnreadableStoredTextAside)
{
    ASSERT_TRUE(prefs.set(CSaveGame::PlayerPrefsKey, "broken text"));
    CSaveGame game = CSaveGame::LoadFromDisk(prefs);
    ASSERT_TRUE(game.SaveToDisk(prefs));
    EXPECT_EQ(prefs.get(CSaveGame::UnreadableKey), "broken text");
    EXPECT_EQ(CSaveGame::LoadFromDisk(prefs).data, game.data);
}

// To the game, a record under another password looks just like a broken one. Since the text is
// kept aside unchanged, setting the old password again brings back every field.
TEST_F(SaveGameTest, RecordUnderAnOldPasswordCanBeRecovered)
{
    ASSERT_TRUE(CSaveGame(sampleRecord()).StoreToDisk(prefs));
    CSaveGame::key = "zzzzzzzzzz99999999";
    CSaveGame fresh = CSaveGame::LoadFromDisk(prefs);
    ASSERT_EQ(fresh.data, SaveData());
    ASSERT_TRUE(fresh.SaveToDisk(prefs));

    CSaveGame::key = test::TEST_PASSWORD;
    EXPECT_EQ(CSaveGame::FromString(prefs.get(CSaveGame::UnreadableKey)).data, sampleRecord());
}

// The first save finds no stored text and the second finds a readable one; neither may leave a
// copy.
TEST_F(SaveGameTest, ReadableOrMissingTextIsNotKeptAside)
{
    CSaveGame game(sampleRecord());
    ASSERT_TRUE(game.SaveToDisk(prefs));
    game.data.iDeathCount = 1;
    ASSERT_TRUE(game.SaveToDisk(prefs));
    // Looks for the file itself, as the store keeps each key in a file of that name.
    EXPECT_FALSE(std::filesystem::exists(prefs.folder() / std::string(CSaveGame::UnreadableKey)));
}

// The store's faults, each planted in a fresh folder before the game loads and saves: what the
// load reads, whether the save goes ahead, and what is kept.
struct StoreFault {
    // Becomes part of the test's name through the generator at the end of the table, so it may
    // hold only letters, digits and underscores and must be unique.
    const char* name;
    /// Puts the fault in place in the (existing) preferences folder.
    std::function<void(const std::filesystem::path& folder)> plant;
    /// What the load reads.
    std::function<SaveData()> loaded;
    /// A line the load or the save logs ("" for none).
    const char* logged;
    /// What the first aside key holds after the save (none: nothing is kept aside; nullopt: the
    /// row's own check looks).
    std::function<std::optional<std::string>(const std::filesystem::path& folder)> keptAside;
    /// Anything else the fault must leave as it was.
    std::function<void(const std::filesystem::path& folder)> check;
    /// Planted once the game has loaded, just before it saves.
    bool plantBeforeSave = false;
    /// A limit on the size of any one file during the save (0 for none).
    rlim_t fileSizeLimit = 0;
};

// GoogleTest finds this by its name and prints the row's name in failures, where it would
// otherwise dump the bytes of the struct.
void PrintTo(const StoreFault& fault, std::ostream* os) { *os << fault.name; }

const std::string kAside(CSaveGame::UnreadableKey);

// Takes a function and not a value as withKey does, so that a row can erase keys or change several
// at once. It is called from plant, during the test, because the table itself is built before the
// fixture has set the password.
std::string storedWith(std::function<void(Json&)> change)
{
    Json object = saveDataToJson(sampleRecord());
    change(object);
    return Etc::EncryptText(object.dump(), CSaveGame::key);
}

// Writes the file directly and goes round Prefs, so that a row can put down anything, including
// names that a finished save would not leave behind.
void store(const std::filesystem::path& folder, const std::string& key, const std::string& text)
{
    std::ofstream(folder / key, std::ios::binary) << text;
}

std::string fileText(const std::filesystem::path& file) { return test::readFile(file); }

// rlimit on the size of any one file: the new record fits, a copy of a long text would not.
struct FileSizeLimit {
    rlimit previous {};
    void (*handler)(int) = nullptr;
    explicit FileSizeLimit(rlim_t bytes)
    {
        getrlimit(RLIMIT_FSIZE, &previous);
        // Lowers only the soft limit. The hard one stays as it was, so the destructor may raise
        // the soft limit again without special rights.
        rlimit small = previous;
        small.rlim_cur = bytes;
        // Must come before the limit: by default SIGXFSZ ends the process, whereas with the signal
        // ignored the write just fails with an error the store can handle.
        handler = std::signal(SIGXFSZ, SIG_IGN);
        setrlimit(RLIMIT_FSIZE, &small);
    }
    ~FileSizeLimit()
    {
        // Undone in reverse order, so that the signal is still ignored for as long as the small
        // limit holds.
        setrlimit(RLIMIT_FSIZE, &previous);
        std::signal(SIGXFSZ, handler);
    }
};

class StoreFaults : public SaveGameTest, public ::testing::WithParamInterface<StoreFault> { };

// Every row runs the same course: plant, load, change, save, then load again through a new Prefs.
// Whatever the fault, the save must succeed and the new record must be readable.
TEST_P(StoreFaults, LoadAndSaveLoseNothing)
{
    const StoreFault& fault = GetParam();
    const std::filesystem::path folder = temp / "prefs";
    std::filesystem::create_directories(folder);
    if (!fault.plantBeforeSave)
        fault.plant(folder);
    // Set up before the store is opened, so that lines logged on opening, loading or saving are
    // all caught.
    log::Capture capture;
    Prefs prefsHere(folder);
    CSaveGame game = CSaveGame::LoadFromDisk(prefsHere);
    EXPECT_EQ(game.data, fault.loaded());
    // Marks the record about to be saved. Neither the sample with 2147483647 nor a cleared record
    // with 0 has this count, so finding 7 later proves that the new record arrived.
    game.data.iDeathCount = 7;
    if (fault.plantBeforeSave)
        fault.plant(folder);
    {
        // The limit applies to the whole process, so it lives only for this block and is gone
        // before the checks below.
        std::optional<FileSizeLimit> limit;
        if (fault.fileSizeLimit)
            limit.emplace(fault.fileSizeLimit);
        EXPECT_TRUE(game.SaveToDisk(prefsHere)) << capture.joined();
    }
    // An empty text means that the row does not look at the log, not that the log must be empty.
    if (*fault.logged) {
        EXPECT_TRUE(capture.contains(fault.logged)) << capture.joined();
    }
    // A new Prefs on the folder, so the count has to come from the file and not from anything the
    // first one remembers.
    EXPECT_EQ(CSaveGame::LoadFromDisk(Prefs(folder)).data.iDeathCount, 7);
    if (!fault.keptAside) {
        EXPECT_FALSE(std::filesystem::exists(folder / kAside));
    } else if (const std::optional<std::string> aside = fault.keptAside(folder)) {
        EXPECT_EQ(fileText(folder / kAside), *aside);
    }
    if (fault.check)
        fault.check(folder);
    // A '~' marks the temporary files of the store, named after the key and the process number. A
    // finished save must leave none, not even those it found.
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        EXPECT_EQ(entry.path().filename().string().find('~'), std::string::npos) << entry.path();
}

// Longer than the 1024 bytes that its row allows for one file, so keeping it aside cannot work by
// writing a second copy, while the new record still fits.
const std::string kLongBrokenText(6000, 'x');

INSTANTIATE_TEST_SUITE_P(Store, StoreFaults,
    ::testing::Values(
        StoreFault {"CorruptRecordOnAFullDisk",
            [](const std::filesystem::path& folder) { store(folder, "gamestate", kLongBrokenText); },
            [] { return SaveData(); }, "",
            [](const std::filesystem::path&) { return std::optional<std::string>(kLongBrokenText); }, nullptr, false, 1024},
        StoreFault {"RecordThatCannotBeRead",
            [](const std::filesystem::path& folder) {
                // A folder where the record's file belongs cannot be read as text. It must be
                // moved aside whole, with the file in it, to make room for the new record.
                std::filesystem::create_directories(folder / "gamestate");
                store(folder / "gamestate", "inside", "kept");
            },
            [] { return SaveData(); }, "is a folder, not a file",
            [](const std::filesystem::path&) { return std::optional<std::string>(); },
            [](const std::filesystem::path& folder) {
                EXPECT_EQ(fileText(folder / kAside / "inside"), "kept");
            }},
        StoreFault {"AsideKeyTaken",
            [](const std::filesystem::path& folder) {
                // The older text must not be overwritten by the newer one, which goes to the next
                // name, ending in "-2".
                store(folder, "gamestate", "broken text");
                store(folder, kAside, "an older broken text");
            },
            [] { return SaveData(); }, "",
            [](const std::filesystem::path&) { return std::optional<std::string>("an older broken text"); },
            [](const std::filesystem::path& folder) { EXPECT_EQ(fileText(folder / (kAside + "-2")), "broken text"); }},
        StoreFault {"LinkPlantedAtTheTemporaryName",
            [](const std::filesystem::path& folder) {
                store(folder.parent_path(), "outside", "not the game's");
                // The link sits at the very name this process uses for its temporary file. A save
                // that wrote through it would overwrite the file outside the folder, and one that
                // renamed it would leave the record as a link; the row's check rules out both.
                std::filesystem::create_symlink(folder.parent_path() / "outside",
                    folder / ("gamestate~" + std::to_string(::getpid())));
            },
            [] { return SaveData(); }, "", nullptr,
            [](const std::filesystem::path& folder) {
                EXPECT_EQ(fileText(folder.parent_path() / "outside"), "not the game's");
                EXPECT_FALSE(std::filesystem::is_symlink(folder / "gamestate"));
            },
            true},
        StoreFault {"TemporariesOfKilledProcesses",
            [](const std::filesystem::path& folder) {
                // The number after '~' is that of the writing process. On 64-bit Linux process
                // numbers stay below 4194304, so no running process can own this file and it may
                // be removed.
                store(folder, "gamestate~4194305", "half a record of a process that is gone");
                // The parent process is sure to be another one that still runs, so its unfinished
                // file must be left alone.
                store(folder, "other~" + std::to_string(::getppid()), "still being written");
            },
            [] { return SaveData(); }, "removed gamestate~4194305", nullptr,
            [](const std::filesystem::path& folder) {
                // Kept: its writer still runs. Removed here so that the common check passes.
                EXPECT_TRUE(std::filesystem::remove(folder / ("other~" + std::to_string(::getppid()))));
            }},
        StoreFault {"ValuesOutOfRange",
            [](const std::filesystem::path& folder) {
                // The values have the right type but lie outside their range. Unlike a wrong type,
                // which clears the whole record, each is moved to the nearest limit: 100000
                // becomes 100, 9 becomes 2 and -4 becomes 0.
                store(folder, "gamestate", storedWith([](Json& o) {
                    o["iVolume"] = 100000;
                    o["iStoryChapter2Number"] = 9;
                    o["iClearStageCount"] = -4;
                }));
            },
            [] {
                SaveData d = sampleRecord();
                d.iVolume = 100;
                d.iStoryChapter2Number = 2;
                d.iClearStageCount = 0;
                return d;
            },
            "key \"iVolume\": 100000 lies outside 0..100; read as 100", nullptr, nullptr},
        StoreFault {"KeysOfAnOlderVersionMissing",
            [](const std::filesystem::path& folder) {
                // Missing keys do not make a record unreadable either: each takes its cleared
                // value, the others stay, and a single log line names them all.
                store(folder, "gamestate", storedWith([](Json& o) {
                    o.erase("bEnding3");
                    o.erase("TotalMilliseconds");
                }));
            },
            [] {
                SaveData d = sampleRecord();
                d.bEnding3 = false;
                d.TotalMilliseconds = 0;
                return d;
            },
            "Save record: no bEnding3, TotalMilliseconds; read as cleared", nullptr, nullptr},
        StoreFault {"RecordOfTheGameBeforeHints",
            [](const std::filesystem::path& folder) {
                // A record in which no hint was taken has no such key, so its absence is ordinary
                // and simply means 24 zeros.
                store(folder, "gamestate", storedWith([](Json& o) { o.erase("iHintCount"); }));
            },
            [] {
                SaveData d = sampleRecord();
                d.iHintCount.fill(0);
                return d;
            },
            "", nullptr, nullptr},
        StoreFault {"HintCountsOfAnotherLength",
            [](const std::filesystem::path& folder) {
                // The list is too short and holds a negative count. The 3 stays, -2 is raised to
                // 0, and the 21 missing entries are filled with 0.
                store(folder, "gamestate", storedWith([](Json& o) { o["iHintCount"] = Json::array({3, 0, -2}); }));
            },
            [] {
                SaveData d = sampleRecord();
                d.iHintCount.fill(0);
                d.iHintCount[0] = 3;
                return d;
            },
            "key \"iHintCount\": 3 counts, not 24; the missing read as 0", nullptr, nullptr}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace gloam
