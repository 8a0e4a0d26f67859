#pragma once
// Stored preferences: string values by key, one file per key in a per-user folder. A write goes
// to a temporary file that is synced and renamed over the old one, so a crash at any moment
// leaves either the old value or the new one. The temporary file is created fresh (never through
// a file or link already there), and those left by killed processes are removed at start.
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

/// What reading a key found.
struct PrefsValue {
    enum class State { Absent, Present, Unreadable };
    State state = State::Absent;
    std::string value;
    /// Why an unreadable value could not be read.
    std::string error;
};

class Prefs {
public:
    /// The folder need not exist yet; the first write creates it. Temporary files of processes
    /// that no longer run are removed.
    explicit Prefs(std::filesystem::path folder);

    /// The per-user data folder of the game (SDL's pref path for "gloam"/"gloam"); throws
    /// std::runtime_error when the platform has none.
    static std::filesystem::path defaultFolder();

    static bool isValidKey(std::string_view key);

    /// The stored value, or "" when the key has none or its file cannot be read. Throws
    /// PrefsKeyError for a bad key.
    std::string get(std::string_view key) const;
    /// The stored value, telling a key with no value from one whose file exists but cannot be
    /// read (or a folder that is not one). Throws PrefsKeyError for a bad key.
    PrefsValue read(std::string_view key) const;

    /// Renames the key's file to another key, replacing nothing: false (with a warning logged)
    /// when `to` is taken or the rename fails. Moves what cannot even be read.
    bool moveAside(std::string_view key, std::string_view to);

    /// False (with a warning logged) when the value could not be stored; the previous value is
    /// then still in place. Throws PrefsKeyError for a bad key.
    bool set(std::string_view key, std::string_view value);

    const std::filesystem::path& folder() const { return folder_; }

private:
    std::filesystem::path pathOf(std::string_view key) const;
    void removeStaleTemporaries() const;

    std::filesystem::path folder_;
};

namespace prefs_detail {
/// After every value stored: where the folder is only a copy of lasting storage (the browser's),
/// this sends it there.
void stored(const std::filesystem::path& folder);
} // namespace prefs_detail

} // namespace gloam
