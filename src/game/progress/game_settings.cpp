/*
 * Turns the settings JSON into a checked GameSettings and holds the copy in force for the rest of
 * the game. loadGameSettings() reads the whole file and hands its text to parseGameSettings(),
 * where a Reader checks and copies one section after another. The first problem throws a
 * SettingsError, so a caller gets a complete result or none. Parsing changes nothing outside its
 * result: applyGameSettings() has to follow before gameSettings() and the save store see the
 * values, and until then gameSettings() gives the defaults.
 */
#include "game/progress/game_settings.h"

#include "game/helpers.h"
#include "game/progress/save_game.h"
#include "platform/core/paths.h"
#include "platform/data/json_text.h"
#include "platform/services/links.h"

#include <nlohmann/json.hpp>

#include <fstream>
#include <sstream>

namespace gloam {
namespace {

using Json = nlohmann::json;

// The messages in password() and salt() spell these two numbers out, so they have to change
// together.
constexpr std::size_t PASSWORD_LENGTH = 18;
constexpr std::size_t SALT_HEX_DIGITS = 16;

bool isLowerAlnum(char c) { return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9'); }

// Takes either case, so 'b' gives 11 and 'F' gives 15. The -1 for any other character must be
// tested before the value goes into a byte.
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

    // Being noreturn, it lets the checks below go straight on to use the value, with no else
    // branch.
    [[noreturn]] void fail(std::string_view field, std::string_view problem) const
    {
        throw SettingsError(fileName_ + ": field \"" + std::string(field) + "\": " + std::string(problem));
    }

    // The reference points into the parsed document and is good only as long as that lives. An
    // empty parent gives the bare name in messages ("save"), any other a dotted one
    // ("save.password"). Callers check for an object first, since find() on another kind of JSON
    // value finds nothing and would report the field as missing.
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
            // Two digits make one byte, the high one first: "a3" gives 10 * 16 + 3 = 163. The
            // length check above keeps 2 * i + 1 at 15 or less, inside the text.
            const int high = hexValue(text[2 * i]);
            const int low = hexValue(text[2 * i + 1]);
            if (high < 0 || low < 0)
                fail("save.salt", "must hold only hex digits");
            bytes[i] = static_cast<std::uint8_t>(high * 16 + low);
        }
        return bytes;
    }

    std::string text(const Json& object, std::string_view parent, const char* name) const
    {
        const Json& value = member(object, parent, name);
        const std::string field = std::string(parent) + "." + name;
        // The type is tested first because get<std::string>() on another type throws the JSON
        // library's own exception, not a SettingsError.
        if (!value.is_string() || value.get<std::string>().empty())
            fail(field, "must be a text that is not empty");
        return value.get<std::string>();
    }

    std::string link(const Json& object, std::string_view parent, const char* name) const
    {
        std::string value = text(object, parent, name);
        if (!isHttpsLink(value))
            fail(std::string(parent) + "." + name, "must be an https link");
        return value;
    }

    GameSettings::Services services(const Json& section) const
    {
        if (!section.is_object())
            fail("services", "must be an object");
        GameSettings::Services out;
        const Json& list = member(section, "services", "achievements");
        if (!list.is_array() || list.size() != out.achievements.size())
            fail("services.achievements", "must list 23 achievements");
        for (std::size_t i = 0; i < list.size(); ++i) {
            const std::string field = "services.achievements[" + std::to_string(i) + "]";
            if (!list[i].is_object())
                fail(field, "must be an object with an id, a name and a description");
            // The position in the list is the achievement's index, so reordering the file moves
            // ids to other achievements. With `field` as the parent, a bad entry is named in full,
            // like "services.achievements[3].name".
            out.achievements[i] = {text(list[i], field, "id"), text(list[i], field, "name"), text(list[i], field, "description")};
        }
        out.leaderboardId = text(section, "services", "leaderboard");
        return out;
    }

    GameSettings::Adverts adverts(const Json& section) const
    {
        if (!section.is_object())
            fail("adverts", "must be an object");
        GameSettings::Adverts out;
        const Json& enabled = member(section, "adverts", "enabled");
        if (!enabled.is_boolean())
            fail("adverts.enabled", "must be true or false");
        out.enabled = enabled.get<bool>();
        out.interstitialUnitId = text(section, "adverts", "interstitial_unit");
        const Json& sdk = member(section, "adverts", "sdk_int");
        // A fraction such as 30.0 is refused as well as a quoted "30". The upper bound also keeps
        // the narrowing to int below from losing anything.
        if (!sdk.is_number_integer() || sdk.get<long>() < 1 || sdk.get<long>() > 1000)
            fail("adverts.sdk_int", "must be a whole number from 1 to 1000");
        out.sdkInt = sdk.get<int>();
        out.storeSearchLink = link(section, "adverts", "store_search_link");
        return out;
    }

    std::array<GameSettings::Promotion, 4> promotion(const Json& list) const
    {
        std::array<GameSettings::Promotion, 4> out{};
        // A shorter list is refused rather than filled up, as every entry needs both a sprite and
        // a link.
        if (!list.is_array() || list.size() != out.size())
            fail("promotion", "must list 4 entries");
        for (std::size_t i = 0; i < out.size(); ++i) {
            const std::string field = "promotion[" + std::to_string(i) + "]";
            if (!list[i].is_object())
                fail(field, "must be an object");
            out[i].sprite = text(list[i], field, "sprite");
            out[i].link = link(list[i], field, "link");
        }
        return out;
    }

private:
    // Only a reference, so the file name's string has to outlive the Reader; in
    // parseGameSettings() it is the caller's argument.
    const std::string& fileName_;
};

} // namespace

std::filesystem::path defaultSettingsPath() { return std::filesystem::path(assetsDir()) / "settings.json"; }

GameSettings loadGameSettings(const std::filesystem::path& file)
{
    std::error_code ec;
    std::ifstream in(file, std::ios::binary);
    // The error_code form returns false for a path that cannot be examined instead of throwing a
    // filesystem_error, so the caller still gets a SettingsError.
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
    // Fetched with member(), which throws when the section is absent; the later ones use find()
    // and may be.
    const Json& save = reader.member(root, "", "save");
    if (!save.is_object())
        reader.fail("save", "must be an object");
    GameSettings settings;
    settings.save.password = reader.password(save);
    settings.save.salt = reader.salt(save);
    // The other sections are optional, so a file with the store alone still serves (tests).
    if (const auto found = root.find("services"); found != root.end())
        settings.services = reader.services(*found);
    // Optional means absent: a section that is there but null or of the wrong type still throws.
    if (const auto found = root.find("adverts"); found != root.end())
        settings.adverts = reader.adverts(*found);
    if (const auto found = root.find("promotion"); found != root.end())
        settings.promotion = reader.promotion(*found);
    return settings;
}

namespace {

// Built on the first call, so it can be used even while other files' statics are being set up.
GameSettings& applied()
{
    static GameSettings settings;
    return settings;
}

} // namespace

const GameSettings& gameSettings() { return applied(); }

// Copies the values, so a later change to `settings` needs another call. A reference taken earlier
// from gameSettings() stays valid and shows the new values, because the same object is assigned
// over.
void applyGameSettings(const GameSettings& settings)
{
    applied() = settings;
    CSaveGame::key = settings.save.password;
    Etc::saltBytes = settings.save.salt;
}

} // namespace gloam
