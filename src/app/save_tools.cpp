/*
 * Prints the stored save record as JSON, or checks a record from a JSON file and stores it. Both
 * entry points apply the game settings before touching the record's stored form, because the
 * password and salt it is read with come from there. The helpers put their own message on err and
 * return false or an empty optional, so the entry points only have to turn that into exit status
 * 1.
 */
#include "app/save_tools.h"

#include "game/progress/game_settings.h"
#include "game/progress/save_game.h"
#include "platform/data/json_text.h"
#include "platform/services/prefs.h"

#include <fstream>
#include <optional>
#include <sstream>

namespace gloam {
namespace {

using Json = nlohmann::ordered_json;

bool applySettings(const std::string& settingsPath, std::ostream& err)
{
    try {
        applyGameSettings(loadGameSettings(settingsPath.empty() ? defaultSettingsPath() : std::filesystem::path(settingsPath)));
        return true;
    } catch (const SettingsError& e) {
        err << "gloam: " << e.what() << '\n';
        return false;
    }
}

std::optional<Prefs> openPrefs(const std::string& prefsDir, std::ostream& err)
{
    if (!prefsDir.empty())
        return Prefs(prefsDir);
    try {
        return Prefs(Prefs::defaultFolder());
    } catch (const std::runtime_error& e) {
        err << "gloam: " << e.what() << '\n';
        return std::nullopt;
    }
}

// Failures in reading, in JSON syntax and in the record's own format get separate messages, each
// led by the file name; all of them return an empty optional.
std::optional<CSaveGame::SaveData> readRecordFile(const std::string& file, std::ostream& err)
{
    std::string text, error;
    if (!readTextFile(file, text, error)) {
        err << "gloam: " << file << ": " << error << '\n';
        return std::nullopt;
    }
    Json object;
    if (!parseJsonText(text, object, error)) {
        err << "gloam: " << file << ": not valid JSON: " << error << '\n';
        return std::nullopt;
    }
    try {
        return saveDataFromJson(object, SaveKeys::MissingCleared);
    } catch (const SaveFormatError& e) {
        err << "gloam: " << file << ": " << e.what() << '\n';
    }
    return std::nullopt;
}

} // namespace

int runSaveShow(const std::string& prefsDir, const std::string& settingsPath, std::ostream& out, std::ostream& err)
{
    if (!applySettings(settingsPath, err))
        return 1;
    const std::optional<Prefs> prefs = openPrefs(prefsDir, err);
    if (!prefs)
        return 1;
    const PrefsValue stored = prefs->read(CSaveGame::PlayerPrefsKey);
    // Tested before the empty text below, so that a store that cannot be read is not reported as
    // one without a record.
    if (stored.state == PrefsValue::State::Unreadable) {
        err << "gloam: the saved record cannot be read: " << stored.error << '\n';
        return 1;
    }
    const std::string& text = stored.value;
    if (text.empty()) {
        err << "gloam: no saved record under \"" << CSaveGame::PlayerPrefsKey << "\" in " << prefs->folder().string()
            << '\n';
        return 1;
    }
    try {
        // The whole text is built before anything is written, so a record that fails to decode
        // leaves out empty.
        out << saveDataToJson(CSaveGame::FromString(text).data).dump(2) << '\n';
        return 0;
    } catch (const std::exception& e) {
        err << "gloam: the saved record in " << prefs->folder().string() << " cannot be read (" << e.what()
            << "); wrong password or salt in the settings, or a damaged store\n";
        return 1;
    }
}

int runSaveWrite(const std::string& file, const std::string& prefsDir, const std::string& settingsPath,
    std::ostream& out, std::ostream& err)
{
    const std::optional<CSaveGame::SaveData> record = readRecordFile(file, err);
    // The file is parsed first and the settings applied next, so a bad record or bad settings end
    // the run before the store is opened.
    if (!record || !applySettings(settingsPath, err))
        return 1;
    std::optional<Prefs> prefs = openPrefs(prefsDir, err);
    if (!prefs)
        return 1;
    // A running game would write its own record over this one at its next save.
    std::string why;
    // Only InUse stops the run here; after any other result the store is tried, and StoreToDisk
    // reports whether it worked.
    if (prefs->claim(why) == DurableFolder::Claim::InUse) {
        err << "gloam: the save in " << prefs->folder().string() << " is in use by a running game; close it first\n";
        return 1;
    }
    // Stored as written: a save would add the few microseconds since this record was made.
    CSaveGame save(*record);
    if (!save.StoreToDisk(*prefs)) {
        err << "gloam: cannot store the record in " << prefs->folder().string() << '\n';
        return 1;
    }
    out << "stored the record from " << file << " as \"" << CSaveGame::PlayerPrefsKey << "\" in "
        << prefs->folder().string() << '\n';
    return 0;
}

} // namespace gloam
