#pragma once
// Sets the save store's password and salt for one test and puts the previous ones back after.
#include "game/helpers.h"
#include "game/progress/save_game.h"

#include <string>

namespace gloam::test {

/// The values the reference cipher texts in these tests were made with (openssl command line).
inline constexpr const char* TEST_PASSWORD = "abcdefghij01234567";
inline constexpr std::array<std::uint8_t, 8> TEST_SALT {0x01, 0x23, 0x45, 0x67, 0x89, 0xab, 0xcd, 0xef};

class StoreSettings {
public:
    explicit StoreSettings(std::string password = TEST_PASSWORD, std::array<std::uint8_t, 8> salt = TEST_SALT)
        : password_(CSaveGame::key), salt_(Etc::saltBytes)
    {
        set(std::move(password), salt);
    }
    ~StoreSettings() { set(password_, salt_); }
    StoreSettings(const StoreSettings&) = delete;
    StoreSettings& operator=(const StoreSettings&) = delete;

    static void set(std::string password, std::array<std::uint8_t, 8> salt)
    {
        CSaveGame::key = std::move(password);
        Etc::saltBytes = salt;
    }

private:
    std::string password_;
    std::array<std::uint8_t, 8> salt_;
};

} // namespace gloam::test
