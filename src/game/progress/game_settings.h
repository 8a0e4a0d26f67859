#pragma once
// The game's settings file (assets/settings.json). Only the save store's section is read here;
// other top-level sections belong to other parts of the game and are left alone.
#include <array>
#include <cstdint>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <string_view>

namespace gloam {

/// A settings file that cannot be used; the message names the file and the field.
class SettingsError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

struct GameSettings {
    struct Save {
        /// 18 lowercase letters and digits.
        std::string password;
        /// The key derivation's salt, written in the file as 16 hex digits.
        std::array<std::uint8_t, 8> salt{};
    };
    Save save;
};

/// assetsDir()/settings.json.
std::filesystem::path defaultSettingsPath();

/// Throws SettingsError.
GameSettings loadGameSettings(const std::filesystem::path& file);
/// `fileName` only names the source in messages.
GameSettings parseGameSettings(std::string_view text, const std::string& fileName);

/// Sets the save store's password and salt.
void applyGameSettings(const GameSettings& settings);

} // namespace gloam
