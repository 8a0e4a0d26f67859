#pragma once
// The game's settings file (assets/settings.json): the save store's password and salt, the
// game-services ids, the advert settings and the promotion entries. Other top-level sections
// belong to other parts of the game and are left alone.
#include "platform/services/game_services.h"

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

    struct Services {
        /// The game-services achievements by achievement index: the id the game reports and the
        /// name and line the services' screen shows; empty without the section.
        std::array<AchievementInfo, 23> achievements{};
        std::string leaderboardId;
    };
    Services services;

    struct Adverts {
        /// Off: no advert client is asked for anything, and the game goes on as without adverts.
        bool enabled = true;
        std::string interstitialUnitId;
        /// What the device reports as its SDK level where it cannot be read.
        int sdkInt = 30;
        /// The store page listing the maker's other games (https).
        std::string storeSearchLink;
    };
    Adverts adverts;

    struct Promotion {
        std::string sprite;
        /// The promoted game's store page (https).
        std::string link;
    };
    /// The cross-promotion banner's four entries.
    std::array<Promotion, 4> promotion{};
};

/// assetsDir()/settings.json.
std::filesystem::path defaultSettingsPath();

/// Throws SettingsError.
GameSettings loadGameSettings(const std::filesystem::path& file);
/// `fileName` only names the source in messages.
GameSettings parseGameSettings(std::string_view text, const std::string& fileName);

/// Sets the save store's password and salt and keeps the settings for gameSettings().
void applyGameSettings(const GameSettings& settings);
/// The settings applied last (defaults before any).
const GameSettings& gameSettings();

} // namespace gloam
