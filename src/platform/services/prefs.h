#pragma once
// Stored preferences: string values by key, one file per key in a per-user folder, each written
// whole or not at all (see DurableFolder). One process at a time may claim the folder for its
// whole life, so that two copies of the game never write one record over the other.
#include "platform/services/durable_folder.h"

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
using PrefsValue = StoredFile;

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
    /// Keeps the key's file before it is replaced: moved to `asideKey`, or `asideKey`-2 and on
    /// when that is taken, unless one of those holds it already. False (logged) when it could
    /// not be kept.
    bool keepAside(std::string_view key, std::string_view asideKey);

    /// False (with a warning logged) when the value could not be stored; the previous value is
    /// then still in place. Throws PrefsKeyError for a bad key.
    bool set(std::string_view key, std::string_view value);

    /// Claims the folder for this process until it ends: InUse while another process holds it.
    DurableFolder::Claim claim(std::string& error) { return files_.claim(error); }

    const std::filesystem::path& folder() const { return files_.folder(); }

private:
    void checkKey(std::string_view key) const;

    DurableFolder files_;
};

namespace prefs_detail {
/// After every value stored: where the folder is only a copy of lasting storage (the browser's),
/// this sends it there.
void stored(const std::filesystem::path& folder);
} // namespace prefs_detail

} // namespace gloam
