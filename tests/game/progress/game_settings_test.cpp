#include "game/progress/game_settings.h"

#include "game/progress/store_settings.h"
#include "platform/services/temp_folder.h"

#include <gtest/gtest.h>

namespace gloam {
namespace {

constexpr const char* GOOD = R"({"audio": {"music": 0.5}, "save": {"password": "abcdefghij01234567", "salt": "0123456789ABCDEF"}})";

TEST(GameSettings, ReadsTheSaveSectionAmongOthersAndAppliesIt)
{
    const GameSettings settings = parseGameSettings(GOOD, "settings.json");
    EXPECT_EQ(settings.save.password, "abcdefghij01234567");
    EXPECT_EQ(settings.save.salt, test::TEST_SALT);

    test::StoreSettings restore("other", {});
    applyGameSettings(settings);
    EXPECT_EQ(CSaveGame::key, "abcdefghij01234567");
    EXPECT_EQ(Etc::saltBytes, test::TEST_SALT);
}

TEST(GameSettings, ShippedFileIsValid)
{
    const GameSettings settings = loadGameSettings(std::filesystem::path(GLOAM_SOURCE_ASSETS) / "settings.json");
    EXPECT_EQ(settings.save.password.size(), 18u);
}

struct BadSettings {
    const char* text;
    /// Must appear in the message besides the file name.
    const char* fragment;
};

void PrintTo(const BadSettings& bad, std::ostream* os) { *os << bad.fragment; }

class GameSettingsError : public ::testing::TestWithParam<BadSettings> { };

TEST_P(GameSettingsError, NamesTheFileAndTheField)
{
    try {
        parseGameSettings(GetParam().text, "some/settings.json");
        FAIL() << "accepted";
    } catch (const SettingsError& e) {
        const std::string message = e.what();
        EXPECT_EQ(message.rfind("some/settings.json: ", 0), 0u) << message;
        EXPECT_NE(message.find(GetParam().fragment), std::string::npos) << message;
    }
}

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
        BadSettings {R"({"save": {"password": "abcdefghij01234567", "salt": [1, 2]}})", "\"save.salt\": must be a string"}));

TEST(GameSettings, MissingFileIsAnErrorNamingIt)
{
    test::TempFolder temp;
    for (const std::filesystem::path& file : {temp / "missing.json", temp.path()}) {
        try {
            loadGameSettings(file);
            FAIL() << "accepted " << file;
        } catch (const SettingsError& e) {
            EXPECT_NE(std::string(e.what()).find(file.string() + ": cannot be read"), std::string::npos) << e.what();
        }
    }
    EXPECT_EQ(loadGameSettings(temp.write("settings.json", GOOD)).save.password, "abcdefghij01234567");
}

} // namespace
} // namespace gloam
