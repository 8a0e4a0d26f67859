#pragma once
// Stored preferences: string values by key, one file per key in a per-user folder. A write goes
// to a temporary file that is synced and renamed over the old one, so a crash at any moment
// leaves either the old value or the new one.
#include <filesystem>
#include <stdexcept>
#include <string>
#include <string_view>

namespace gloam {

/// A key that cannot name a file of its own: empty, ".", "..", or a character other than
/// letters, digits, '.', '_' and '-'.
class PrefsKeyError : public std::invalid_argument {
public:
    using std::invalid_argument::invalid_argument;
};

class Prefs {
public:
    /// The folder need not exist yet; the first write creates it.
    explicit Prefs(std::filesystem::path folder);

    /// The per-user data folder of the game (SDL's pref path for "gloam"/"gloam"); throws
    /// std::runtime_error when the platform has none.
    static std::filesystem::path defaultFolder();

    static bool isValidKey(std::string_view key);

    /// The stored value, or "" when the key has none or its file cannot be read. Throws
    /// PrefsKeyError for a bad key.
    std::string get(std::string_view key) const;

    /// False (with a warning logged) when the value could not be stored; the previous value is
    /// then still in place. Throws PrefsKeyError for a bad key.
    bool set(std::string_view key, std::string_view value);

    const std::filesystem::path& folder() const { return folder_; }

private:
    std::filesystem::path pathOf(std::string_view key) const;

    std::filesystem::path folder_;
};

namespace prefs_detail {
/// After every value stored: where the folder is only a copy of lasting storage (the browser's),
/// this sends it there.
void stored(const std::filesystem::path& folder);
} // namespace prefs_detail

} // namespace gloam
