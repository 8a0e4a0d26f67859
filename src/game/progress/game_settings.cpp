#include "game/progress/game_settings.h"

#include "game/etc.h"
#include "game/progress/save_game.h"
#include "platform/core/paths.h"
#include "platform/data/json_text.h"

#include <nlohmann/json.hpp>

#include <fstream>
#include <sstream>

namespace gloam {
namespace {

using Json = nlohmann::json;

constexpr std::size_t PASSWORD_LENGTH = 18;
constexpr std::size_t SALT_HEX_DIGITS = 16;

bool isLowerAlnum(char c) { return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9'); }

int hexValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

class Reader {
public:
    explicit Reader(const std::string& fileName) : fileName_(fileName) { }

    [[noreturn]] void fail(std::string_view field, std::string_view problem) const
    {
        throw SettingsError(fileName_ + ": field \"" + std::string(field) + "\": " + std::string(problem));
    }

    const Json& member(const Json& object, std::string_view parent, const char* name) const
    {
        const std::string field = parent.empty() ? std::string(name) : std::string(parent) + "." + name;
        const auto found = object.find(name);
        if (found == object.end())
            fail(field, "missing");
        return *found;
    }

    std::string password(const Json& save) const
    {
        const Json& value = member(save, "save", "password");
        if (!value.is_string())
            fail("save.password", "must be a string");
        const std::string text = value.get<std::string>();
        if (text.size() != PASSWORD_LENGTH)
            fail("save.password", "must be 18 characters, not " + std::to_string(text.size()));
        for (char c : text)
            if (!isLowerAlnum(c))
                fail("save.password", "must hold only lowercase letters and digits");
        return text;
    }

    std::array<std::uint8_t, 8> salt(const Json& save) const
    {
        const Json& value = member(save, "save", "salt");
        if (!value.is_string())
            fail("save.salt", "must be a string of 16 hex digits");
        const std::string text = value.get<std::string>();
        if (text.size() != SALT_HEX_DIGITS)
            fail("save.salt", "must be 16 hex digits, not " + std::to_string(text.size()) + " characters");
        std::array<std::uint8_t, 8> bytes{};
        for (std::size_t i = 0; i < bytes.size(); ++i) {
            const int high = hexValue(text[2 * i]);
            const int low = hexValue(text[2 * i + 1]);
            if (high < 0 || low < 0)
                fail("save.salt", "must hold only hex digits");
            bytes[i] = static_cast<std::uint8_t>(high * 16 + low);
        }
        return bytes;
    }

private:
    const std::string& fileName_;
};

} // namespace

std::filesystem::path defaultSettingsPath() { return std::filesystem::path(assetsDir()) / "settings.json"; }

GameSettings loadGameSettings(const std::filesystem::path& file)
{
    std::error_code ec;
    std::ifstream in(file, std::ios::binary);
    if (!std::filesystem::is_regular_file(file, ec) || !in)
        throw SettingsError(file.string() + ": cannot be read (missing or not a file)");
    std::ostringstream text;
    text << in.rdbuf();
    if (in.bad())
        throw SettingsError(file.string() + ": cannot be read");
    return parseGameSettings(text.str(), file.string());
}

GameSettings parseGameSettings(std::string_view text, const std::string& fileName)
{
    Json root;
    std::string error;
    if (!parseJsonText(text, root, error))
        throw SettingsError(fileName + ": not valid JSON: " + error);
    if (!root.is_object())
        throw SettingsError(fileName + ": must hold a JSON object");
    const Reader reader(fileName);
    const Json& save = reader.member(root, "", "save");
    if (!save.is_object())
        reader.fail("save", "must be an object");
    GameSettings settings;
    settings.save.password = reader.password(save);
    settings.save.salt = reader.salt(save);
    return settings;
}

void applyGameSettings(const GameSettings& settings)
{
    CSaveGame::key = settings.save.password;
    Etc::saltBytes = settings.save.salt;
}

} // namespace gloam
