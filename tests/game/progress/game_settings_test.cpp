/*
 * Checks that settings text becomes a filled GameSettings or a SettingsError whose message leads a
 * person to the faulty field. Most tests parse text held in memory; two go through
 * loadGameSettings, which starts from a path and fails in the same way when the file cannot be
 * read. Parsing only returns values, and a separate apply step copies the save section into the
 * statics the save code uses. The faulty inputs are tables, each row pairing a text with a
 * fragment its message must contain.
 */
#include "game/progress/game_settings.h"

#include "game/progress/store_settings.h"
#include "platform/services/temp_folder.h"

#include <gtest/gtest.h>

namespace gloam {
namespace {

// Only the save section is required: this text has no services, adverts or promotion and still
// parses, and the audio section does no harm. The password has the required 18 characters and the
// salt 16 hex digits, here in upper case, while other texts below use lower case.
constexpr const char* GOOD = R"({"audio": {"music": 0.5}, "save": {"password": "abcdefghij01234567", "salt": "0123456789ABCDEF"}})";

TEST(GameSettings, ReadsTheSaveSectionAmongOthersAndAppliesIt)
{
    const GameSettings settings = parseGameSettings(GOOD, "settings.json");
    EXPECT_EQ(settings.save.password, "abcdefghij01234567");
    EXPECT_EQ(settings.save.salt, test::TEST_SALT);

    // Made before the apply call, because applying overwrites CSaveGame::key and Etc::saltBytes,
    // which outlive this test.
    test::StoreSettings restore("other", {});
    applyGameSettings(settings);
    EXPECT_EQ(CSaveGame::key, "abcdefghij01234567");
    EXPECT_EQ(Etc::saltBytes, test::TEST_SALT);
}

// Reads the real settings file from the source assets, so an edit there can fail this test. A
// SettingsError is not caught here and fails it too. The expected advert values must change
// together with the file.
TEST(GameSettings, ShippedFileIsValid)
{
    const GameSettings settings = loadGameSettings(std::filesystem::path(GLOAM_SOURCE_ASSETS) / "settings.json");
    EXPECT_EQ(settings.save.password.size(), 18u);
    for (const AchievementInfo& a : settings.services.achievements) {
        EXPECT_FALSE(a.id.empty());
        EXPECT_FALSE(a.name.empty());
        EXPECT_FALSE(a.description.empty());
    }
    EXPECT_EQ(settings.adverts.sdkInt, 30);
    EXPECT_TRUE(settings.adverts.enabled);
}

// The store section with one more section after it.
std::string withSection(const std::string& section)
{
    // The save section is valid, so an error can only come from the section under test. That
    // section is passed as a bare "name": value pair, without braces around it.
    return R"({"save": {"password": "abcdefghij01234567", "salt": "0123456789abcdef"}, )" + section + "}";
}

// Builds a JSON array with ids counting from a0; a count of 2 gives entries a0 and a1. The comma
// goes before each entry but the first, so none trails.
std::string achievementList(int count)
{
    std::string list;
    for (int i = 0; i < count; ++i)
        list += std::string(i ? ", " : "") + R"({"id": "a)" + std::to_string(i) + R"(", "name": "N", "description": "D"})";
    return "[" + list + "]";
}

const char* const GOOD_ADVERTS
    = R"("adverts": {"enabled": false, "interstitial_unit": "u", "sdk_int": 26, "store_search_link": "https://s.test/q"})";

TEST(GameSettings, ReadsTheServiceSections)
{
    const GameSettings s = parseGameSettings(withSection(R"("services": {"achievements": )" + achievementList(23)
        + R"(, "leaderboard": "b"}, )" + GOOD_ADVERTS), "settings.json");
    // Index 22 is the last of the required 23 entries, so this also shows that the list is read to
    // its end and in order.
    EXPECT_EQ(s.services.achievements[22].id, "a22");
    EXPECT_EQ(s.services.achievements[22].name, "N");
    EXPECT_EQ(s.services.achievements[22].description, "D");
    EXPECT_EQ(s.services.leaderboardId, "b");
    EXPECT_FALSE(s.adverts.enabled);
    EXPECT_EQ(s.adverts.sdkInt, 26);
    EXPECT_EQ(s.adverts.storeSearchLink, "https://s.test/q");
}

TEST(GameSettings, ServiceSectionsNameTheFieldAtFault)
{
    // Rows with insert(1, ...) put a bad entry right after the opening bracket of a list of 22.
    // That makes 23, so the count is right and the error must name entry 0. The row with
    // "enabled": 1 lacks the other advert fields too, so it also fixes that enabled is reported
    // first. For sdk_int, zero, a fraction and 2^64 - 1 are all refused with the same message.
    const std::pair<std::string, const char*> cases[] = {
        {R"("services": {"achievements": )" + achievementList(22) + R"(, "leaderboard": "b"})", "\"services.achievements\": must list 23"},
        {R"("services": {"achievements": )" + achievementList(23) + "}", "\"services.leaderboard\": missing"},
        {R"("services": {"achievements": )" + achievementList(22).insert(1, R"("a", )") + R"(, "leaderboard": "b"})",
            "\"services.achievements[0]\": must be an object"},
        {R"("services": {"achievements": )" + achievementList(22).insert(1, R"({"id": "a", "name": "N"}, )") + R"(, "leaderboard": "b"})",
            "\"services.achievements[0].description\": missing"},
        {R"("adverts": {"enabled": 1})", "\"adverts.enabled\": must be true or false"},
        {R"("adverts": {"enabled": true, "interstitial_unit": "u", "sdk_int": 0, "store_search_link": "https://s"})",
            "\"adverts.sdk_int\": must be a whole number"},
        {R"("adverts": {"enabled": true, "interstitial_unit": "u", "sdk_int": 30, "store_search_link": "http://s"})",
            "\"adverts.store_search_link\": must be an https link"},
        {R"("adverts": {"enabled": true, "interstitial_unit": "u", "sdk_int": 18446744073709551615, "store_search_link": "https://s"})",
            "\"adverts.sdk_int\": must be a whole number"},
        {R"("adverts": {"enabled": true, "interstitial_unit": "u", "sdk_int": 30.5, "store_search_link": "https://s"})",
            "\"adverts.sdk_int\": must be a whole number"},
        {R"("promotion": [])", "\"promotion\": must list 4 entries"},
        {R"("promotion": [{"sprite": "a", "link": "https://a"}, {"sprite": "b", "link": "https://b"},
            {"sprite": "c", "link": "https://c"}, {"sprite": "d", "link": "ftp://d"}])",
            "\"promotion[3].link\": must be an https link"},
    };
    for (const auto& [section, fragment] : cases) {
        try {
            parseGameSettings(withSection(section), "settings.json");
            // Unlike FAIL, ADD_FAILURE does not return, so the remaining rows still run.
            ADD_FAILURE() << "accepted " << section;
        } catch (const SettingsError& e) {
            EXPECT_NE(std::string(e.what()).find(fragment), std::string::npos) << e.what();
        }
    }
}

struct BadSettings {
    const char* text;
    /// Must appear in the message besides the file name.
    const char* fragment;
};

// GoogleTest finds this overload by its name and parameter type and prints the fragment for a
// failing row instead of the struct's raw bytes.
void PrintTo(const BadSettings& bad, std::ostream* os) { *os << bad.fragment; }

class GameSettingsError : public ::testing::TestWithParam<BadSettings> { };

TEST_P(GameSettingsError, NamesTheFileAndTheField)
{
    try {
        parseGameSettings(GetParam().text, "some/settings.json");
        FAIL() << "accepted";
    } catch (const SettingsError& e) {
        const std::string message = e.what();
        // With a start position of 0, rfind can match only at the very beginning, so this checks
        // that the message starts with the file name, not merely that it contains it.
        EXPECT_EQ(message.rfind("some/settings.json: ", 0), 0u) << message;
        EXPECT_NE(message.find(GetParam().fragment), std::string::npos) << message;
    }
}

// The rows go from text that is not JSON, through a wrong top level and missing or mistyped
// fields, to wrong lengths and characters. Lengths 17 and 19 sit on both sides of the required 18.
// 1e400 is beyond the range of a double and is reported as such, not as a password of the wrong
// type. The nested brackets are never closed, yet the depth is what gets reported, so the limit
// must apply before the end of the text is reached.
INSTANTIATE_TEST_SUITE_P(Cases, GameSettingsError,
    ::testing::Values(BadSettings {"", "not valid JSON"}, BadSettings {"{\"save\": {", "not valid JSON"},
        BadSettings {"[]", "JSON object"}, BadSettings {"{}", "\"save\": missing"},
        BadSettings {R"({"save": "x"})", "\"save\": must be an object"},
        BadSettings {R"({"save": {"salt": "0123456789abcdef"}})", "\"save.password\": missing"},
        BadSettings {R"({"save": {"password": 7, "salt": "0123456789abcdef"}})", "\"save.password\": must be a string"},
        BadSettings {R"({"save": {"password": "abcdefghij0123456", "salt": "0123456789abcdef"}})",
            "\"save.password\": must be 18 characters, not 17"},
        BadSettings {R"({"save": {"password": "abcdefghij012345678", "salt": "0123456789abcdef"}})",
            "\"save.password\": must be 18 characters, not 19"},
        BadSettings {R"({"save": {"password": "ABCDEFGHIJ01234567", "salt": "0123456789abcdef"}})",
            "\"save.password\": must hold only lowercase"},
        BadSettings {R"({"save": {"password": "abcdefghij01234567"}})", "\"save.salt\": missing"},
        BadSettings {R"({"save": {"password": "abcdefghij01234567", "salt": "0123456789abcde"}})",
            "\"save.salt\": must be 16 hex digits, not 15"},
        BadSettings {R"({"save": {"password": "abcdefghij01234567", "salt": "0123456789abcdeg"}})",
            "\"save.salt\": must hold only hex digits"},
        BadSettings {R"({"save": {"password": "abcdefghij01234567", "salt": [1, 2]}})", "\"save.salt\": must be a string"},
        BadSettings {R"({"save": {"password": 1e400, "salt": "0123456789abcdef"}})", "the number 1e400 is too large"},
        BadSettings {"{\"deep\": [[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[["
                     "[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[["
                     "[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[",
            "nests deeper than 256 levels"}));

TEST(GameSettings, MissingFileIsAnErrorNamingIt)
{
    test::TempFolder temp;
    // The second path is the folder itself: it exists but is no file, and must give the same error
    // as a missing one.
    for (const std::filesystem::path& file : {temp / "missing.json", temp.path()}) {
        try {
            loadGameSettings(file);
            FAIL() << "accepted " << file;
        } catch (const SettingsError& e) {
            EXPECT_NE(std::string(e.what()).find(file.string() + ": cannot be read"), std::string::npos) << e.what();
        }
    }
    // A good file in the same folder loads, so the errors above come from the paths and not from
    // the folder.
    EXPECT_EQ(loadGameSettings(temp.write("settings.json", GOOD)).save.password, "abcdefghij01234567");
}

} // namespace
} // namespace gloam
