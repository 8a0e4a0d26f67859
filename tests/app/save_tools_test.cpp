/*
 * Calls the two save tools in this process, one storing a record from a JSON file and one printing
 * the stored record, and reads their messages from string streams. A fixture gives each test its
 * own settings file and preferences folder. A record goes from its file through runSaveWrite into
 * Prefs, encrypted, and comes back through runSaveShow or CSaveGame::FromString. What can be read
 * depends on the password and salt in the settings, which some tests replace between calls. A
 * table of bad files covers the refusals, and the last suite exchanges records with the openssl
 * command line, skipping itself where that cannot derive the key.
 */
#include "app/save_tools.h"

#include "game/progress/save_game.h"
#include "game/progress/store_settings.h"
#include "platform/services/prefs.h"
#include "platform/services/temp_folder.h"
#include "support/run_binary.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <sstream>

namespace gloam {
namespace {

using Json = nlohmann::ordered_json;

// SaveToolsWithOpenssl::SetUp spells out the same password and salt in its shell commands, so a
// change here has to be made there too.
constexpr const char* SETTINGS = R"({"save": {"password": "abcdefghij01234567", "salt": "0123456789abcdef"}})";

// The four story numbers 2, 0, 1 and -1 cover the whole allowed range, and the half millisecond in
// the total shows up any rounding to whole numbers. There is no iHintCount, a key the store does
// know: a record without it is still complete and is printed back without it.
constexpr const char* FULL_RECORD = R"({
  "playerID": "g07",
  "bEnableSound": false,
  "iClearStageCount": 17,
  "iDeathCount": 321,
  "iVolume": 40,
  "iStoryChapter1Number": 2,
  "iStoryChapter2Number": 0,
  "iStoryChapter3Number": 1,
  "iStoryChapter4Number": -1,
  "bEnding1": true,
  "bEnding2": false,
  "bEnding3": true,
  "TotalMilliseconds": 3723004.5
})";

class SaveToolsTest : public ::testing::Test {
protected:
    test::StoreSettings restore;
    // Has to stand before settingsPath and prefsDir: members are initialised in the order of
    // declaration, and both are made from this folder.
    test::TempFolder temp;
    const std::string settingsPath = temp.write("settings.json", SETTINGS).string();
    // Only a path: the fixture does not create the folder, so a test can start without one or put
    // a file in its place.
    const std::string prefsDir = (temp / "prefs").string();
    std::ostringstream out;
    std::ostringstream err;

    int show() { return runSaveShow(prefsDir, settingsPath, out, err); }
    int write(const std::string& file) { return runSaveWrite(file, prefsDir, settingsPath, out, err); }
    // Opens a new Prefs on each call, so the text comes from the folder and not from an object the
    // test wrote through. It is empty when nothing is stored.
    std::string stored() const { return Prefs(prefsDir).get(CSaveGame::PlayerPrefsKey); }
    // FULL_RECORD without spaces, in the same key order. The openssl test compares this text byte
    // for byte with what the tool encrypted, so the two constants must be changed together.
    static std::string fullRecordCompact()
    {
        return "{\"playerID\":\"g07\",\"bEnableSound\":false,\"iClearStageCount\":17,\"iDeathCount\":321,"
               "\"iVolume\":40,\"iStoryChapter1Number\":2,\"iStoryChapter2Number\":0,\"iStoryChapter3Number\":1,"
               "\"iStoryChapter4Number\":-1,\"bEnding1\":true,\"bEnding2\":false,\"bEnding3\":true,"
               "\"TotalMilliseconds\":3723004.5}";
    }
    static CSaveGame::SaveData fullRecord()
    {
        return saveDataFromJson(Json::parse(FULL_RECORD), SaveKeys::AllRequired);
    }
};

TEST_F(SaveToolsTest, ShowWithoutARecordFails)
{
    // Nothing has been written yet. The failure must leave the output stream empty and speak only
    // on the error stream, so that a reader of the output does not take a message for a record.
    EXPECT_EQ(show(), 1);
    EXPECT_EQ(out.str(), "");
    EXPECT_NE(err.str().find("no saved record under \"gamestate\" in " + prefsDir), std::string::npos) << err.str();
}

TEST_F(SaveToolsTest, WrittenRecordIsStoredAsItStandsAndShownBack)
{
    ASSERT_EQ(write(temp.write("record.json", FULL_RECORD).string()), 0) << err.str();
    EXPECT_NE(out.str().find("stored the record"), std::string::npos);
    EXPECT_EQ(CSaveGame::FromString(stored()).data, fullRecord());

    // Drops the "stored the record" line, which would otherwise stand before the JSON and make the
    // parse below fail.
    out.str("");
    ASSERT_EQ(show(), 0) << err.str();
    // Both sides are ordered_json, whose objects compare as sequences, so this holds the order of
    // the keys as well as their values.
    EXPECT_EQ(Json::parse(out.str()), Json::parse(FULL_RECORD));
    EXPECT_EQ(err.str(), "");
}

TEST_F(SaveToolsTest, MissingKeysTakeClearedValues)
{
    ASSERT_EQ(write(temp.write("record.json", R"({"iClearStageCount": 24, "bEnding2": true})").string()), 0)
        << err.str();
    // A default-constructed SaveData stands for the cleared record; just the two keys given in the
    // file differ from it.
    CSaveGame::SaveData expected;
    expected.iClearStageCount = 24;
    expected.bEnding2 = true;
    EXPECT_EQ(CSaveGame::FromString(stored()).data, expected);
}

TEST_F(SaveToolsTest, WriteOverAnUnreadableRecordKeepsItAside)
{
    // This text does not decrypt under the settings in use, so the tool meets a record it cannot
    // read. It must move the text to UnreadableKey, unchanged, before it stores the new one.
    ASSERT_TRUE(Prefs(prefsDir).set(CSaveGame::PlayerPrefsKey, "made under another password"));
    ASSERT_EQ(write(temp.write("record.json", FULL_RECORD).string()), 0) << err.str();
    EXPECT_EQ(Prefs(prefsDir).get(CSaveGame::UnreadableKey), "made under another password");
}

// One row of the refusal table. The name becomes part of the test's name, where GoogleTest accepts
// only letters, digits and underscores.
struct BadRecordFile {
    const char* name;
    /// nullptr: no such file.
    const char* content;
    const char* fragment;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the struct's namespace.
// Without it a failing row would be printed as raw bytes.
void PrintTo(const BadRecordFile& bad, std::ostream* os) { *os << bad.name; }

// The fixture already derives from ::testing::Test, so WithParamInterface is added for GetParam()
// alone; TestWithParam would bring in a second Test base.
class SaveWriteRefusal : public SaveToolsTest, public ::testing::WithParamInterface<BadRecordFile> { };

TEST_P(SaveWriteRefusal, NamesTheFileAndTheKeyAndStoresNothing)
{
    // Any text will do as the earlier record: a refused file has to stop the tool before it
    // touches the store.
    ASSERT_TRUE(Prefs(prefsDir).set(CSaveGame::PlayerPrefsKey, "previous"));
    const std::string file = GetParam().content ? temp.write("record.json", GetParam().content).string()
                                                : (temp / "absent.json").string();
    EXPECT_EQ(write(file), 1);
    EXPECT_NE(err.str().find(file + ": "), std::string::npos) << err.str();
    EXPECT_NE(err.str().find(GetParam().fragment), std::string::npos) << err.str();
    EXPECT_EQ(stored(), "previous");
}

// The rows go from the file as a whole to single keys. Types are not converted: "40" is no integer
// and 1 is no boolean. 100000 fits into 32 bits, so it passes the type check and fails on the
// range 0..100. The last row has the right 24 counts with -1 at the end, and the message must give
// its index from 0, hence 23.
INSTANTIATE_TEST_SUITE_P(Cases, SaveWriteRefusal,
    ::testing::Values(BadRecordFile {"Missing", nullptr, "cannot be read"},
        BadRecordFile {"NotJson", "{\"iVolume\": ", "not valid JSON"},
        BadRecordFile {"NotAnObject", "[1]", "not a JSON object"},
        BadRecordFile {"UnknownKey", R"({"iVolum": 40})", "unknown key \"iVolum\""},
        BadRecordFile {"StringForInt", R"({"iVolume": "40"})", "key \"iVolume\": expected a 32-bit integer"},
        BadRecordFile {"IntForBool", R"({"bEnding1": 1})", "key \"bEnding1\": expected true or false"},
        BadRecordFile {"BoolForString", R"({"playerID": false})", "key \"playerID\": expected a string"},
        BadRecordFile {"StringForNumber", R"({"TotalMilliseconds": "1"})", "key \"TotalMilliseconds\": expected a number"},
        BadRecordFile {"VolumeOutOfRange", R"({"iVolume": 100000})", "key \"iVolume\": 100000 lies outside 0..100"},
        BadRecordFile {"AnswerOutOfRange", R"({"iStoryChapter3Number": 9})", "key \"iStoryChapter3Number\": 9 lies outside -1..2"},
        BadRecordFile {"HintsOfAnotherLength", R"({"iHintCount": [1]})", "key \"iHintCount\": 1 counts, not 24"},
        BadRecordFile {"HintCountBelowZero", R"({"iHintCount": [0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,-1]})",
            "key \"iHintCount[23]\": -1 lies outside 0..2147483647"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(SaveToolsTest, FolderForTheRecordFileOrFileForThePrefsFolderSaySo)
{
    EXPECT_EQ(write(temp.path().string()), 1);
    EXPECT_NE(err.str().find(temp.path().string() + ": is a folder, not a file"), std::string::npos) << err.str();
    err.str("");
    // Puts a file where the preferences folder should be. This works because the refused write
    // above has not created that folder.
    temp.write("prefs", "a file, not the folder");
    EXPECT_EQ(show(), 1);
    EXPECT_NE(err.str().find("the preferences folder " + prefsDir + " is a file, not a folder"), std::string::npos)
        << err.str();
}

TEST_F(SaveToolsTest, ShowOfAnUnreadableRecordFails)
{
    ASSERT_EQ(write(temp.write("record.json", FULL_RECORD).string()), 0) << err.str();
    // Replaces the settings file between the calls. The password differs in its last digit and
    // keeps its length, so the settings are still accepted and the failure comes from reading the
    // record.
    temp.write("settings.json", R"({"save": {"password": "abcdefghij01234568", "salt": "0123456789abcdef"}})");
    EXPECT_EQ(show(), 1);
    // The line from the earlier write is still in `out`, so the test looks for an opening brace
    // instead of asking for an empty stream.
    EXPECT_EQ(out.str().find('{'), std::string::npos);
    EXPECT_NE(err.str().find("cannot be read"), std::string::npos) << err.str();
}

TEST_F(SaveToolsTest, BadSettingsStopBothTools)
{
    temp.write("settings.json", R"({"save": {"password": "short", "salt": "0123456789abcdef"}})");
    // The record file is a good one, so the settings are the only reason for the second tool to
    // fail.
    const std::string record = temp.write("record.json", FULL_RECORD).string();
    EXPECT_EQ(show(), 1);
    EXPECT_EQ(write(record), 1);
    EXPECT_NE(err.str().find(settingsPath + ": field \"save.password\""), std::string::npos) << err.str();
    EXPECT_EQ(stored(), "");
}

// The store's format is the standard one: the openssl command line reads and writes it.
class SaveToolsWithOpenssl : public SaveToolsTest {
protected:
    using Result = test::RunResult;

    /// Its output without the closing line break; errors dropped.
    static Result run(const std::string& command)
    {
        Result result = test::runCommand(command + " 2>/dev/null");
        while (!result.out.empty() && (result.out.back() == '\n' || result.out.back() == '\r'))
            result.out.pop_back();
        return result;
    }

    // Derives with openssl the key the store uses, so the tests compare two separate
    // implementations. A GTEST_SKIP in SetUp also keeps the test body from running.
    void SetUp() override
    {
        if (run("command -v openssl").status != 0)
            GTEST_SKIP() << "no openssl command line";
        // The password is not used directly: its SHA-256 digest is, written by od as 64 hex
        // digits, with spaces and line breaks removed so that it fits hexpass.
        const Result hashed = run("printf %s abcdefghij01234567 | openssl dgst -sha256 -binary | od -An -tx1 | tr -d ' \\n'");
        // Asks for 48 bytes in one go, 32 for the AES-256 key and 16 for the IV. The salt is read
        // as hex digits, so its 16 characters stand for 8 bytes.
        const Result derived = run("openssl kdf -keylen 48 -kdfopt digest:SHA1 -kdfopt hexpass:" + hashed.out
            + " -kdfopt hexsalt:0123456789abcdef -kdfopt iter:1000 PBKDF2 | tr -d ':' | tr A-F a-f");
        // A pipeline reports the status of its last command, here tr, so an openssl without kdf
        // can still give 0. The length is what shows it: 48 bytes make 96 hex digits.
        if (hashed.status != 0 || derived.status != 0 || derived.out.size() != 96)
            GTEST_SKIP() << "this openssl has no kdf command";
        // The first 64 digits are the key and the other 32 the IV. -A keeps the base64 on one
        // line, the form in which the store holds it.
        aesOptions = " -aes-256-cbc -K " + derived.out.substr(0, 64) + " -iv " + derived.out.substr(64) + " -base64 -A";
    }

    std::string aesOptions;
};

TEST_F(SaveToolsWithOpenssl, ShowReadsARecordEncryptedByOpenssl)
{
    const std::string plain = temp.write("plain.json", fullRecordCompact()).string();
    const Result cipher = run("openssl enc" + aesOptions + " -in " + plain);
    ASSERT_EQ(cipher.status, 0);
    // Stores the openssl text straight through Prefs, past the write tool, so that only the
    // reading side is tested.
    ASSERT_TRUE(Prefs(prefsDir).set(CSaveGame::PlayerPrefsKey, cipher.out));
    ASSERT_EQ(show(), 0) << err.str();
    EXPECT_EQ(saveDataFromJson(Json::parse(out.str()), SaveKeys::AllRequired), fullRecord());
}

TEST_F(SaveToolsWithOpenssl, WrittenRecordDecryptsWithOpensslToTheCompactJson)
{
    ASSERT_EQ(write(temp.write("record.json", FULL_RECORD).string()), 0) << err.str();
    // Reads the entry as a plain file: the preferences folder holds one named after the key, with
    // the base64 text as its content.
    const Result plain = run("openssl enc -d" + aesOptions + " -in " + (std::filesystem::path(prefsDir) / "gamestate").string());
    ASSERT_EQ(plain.status, 0);
    // Compares text and not parsed data, so a change in key order, spacing or number format fails
    // here even if the game could still read the record.
    EXPECT_EQ(plain.out, fullRecordCompact());
}

} // namespace
} // namespace gloam
