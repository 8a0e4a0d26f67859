#pragma once
// Command-line tools for the stored save record: show it decrypted, or store one written by hand.
#include <ostream>
#include <string>

namespace gloam {

/// Prints the stored record as JSON. prefsDir empty: the default per-user folder; settingsPath
/// empty: the assets' settings.json. 0 on success, 1 with a message on err otherwise.
int runSaveShow(const std::string& prefsDir, const std::string& settingsPath, std::ostream& out, std::ostream& err);

/// Reads a record from a JSON file (unknown keys and wrong types refused, missing keys cleared),
/// encrypts it and stores it as "gamestate". Exit status as runSaveShow.
int runSaveWrite(const std::string& file, const std::string& prefsDir, const std::string& settingsPath,
    std::ostream& out, std::ostream& err);

} // namespace gloam
