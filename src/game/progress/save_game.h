#pragma once
// The player's progress: one record, kept in the stored preferences as Base64 text of the
// AES-encrypted compact JSON, together with the playing-time clock.
#include "game/helpers.h"

#include <nlohmann/json.hpp>

#include <array>
#include <chrono>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>

namespace gloam {

class Prefs;

/// A decrypted text that is not a save record: not JSON, not an object, a key missing, unknown
/// or of the wrong type. The message names the key.
class SaveFormatError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class CSaveGame {
public:
    struct SaveData {
        /// Game-services id of the owner; "playerID" means no player.
        std::string playerID = "playerID";
        bool bEnableSound = true;
        /// 24 when all four chapters of six are cleared.
        std::int32_t iClearStageCount = 0;
        /// Over the whole game.
        std::int32_t iDeathCount = 0;
        /// Percent, 0 to 100.
        std::int32_t iVolume = 100;
        /// Story answers 0, 1 or 2; -1 while unanswered.
        std::int32_t iStoryChapter1Number = -1;
        std::int32_t iStoryChapter2Number = -1;
        std::int32_t iStoryChapter3Number = -1;
        std::int32_t iStoryChapter4Number = -1;
        bool bEnding1 = false;
        bool bEnding2 = false;
        bool bEnding3 = false;
        /// Total playing time as of the last save.
        double TotalMilliseconds = 0;
        /// Hints taken, by stage index ("1-1" is 0, "4-6" 23). Stored only once a hint has been
        /// taken, so that a record without any is the same text as before hints existed.
        std::array<std::int32_t, 24> iHintCount{};

        void clear();
        bool isZero() const;
        /// Restarts the story; sound, volume, deaths, playing time and owner stay.
        void StageInit();
        bool isStageAllClear() const;

        bool operator==(const SaveData&) const = default;
    };

    using Clock = std::chrono::steady_clock;
    using Milliseconds = std::chrono::duration<double, std::milli>;

    /// The store password; set from the settings at start-up.
    static std::string key;
    static constexpr std::string_view PlayerPrefsKey = "gamestate";
    /// Where a stored text that could not be read is kept before a save replaces it (then
    /// "gamestate.unreadable-2" and on, when that is taken).
    static constexpr std::string_view UnreadableKey = "gamestate.unreadable";

    SaveData data;
    /// The encrypted text last written to the stored preferences; empty before the first save.
    std::string json;

    /// A cleared record; the clock starts now.
    CSaveGame();
    /// The given record; the clock starts now from the record's total.
    explicit CSaveGame(const SaveData& record);

    /// A cleared record when there is no stored text or it cannot be read in any way; a record
    /// that lacks keys keeps the ones it has.
    static CSaveGame LoadFromDisk(const Prefs& prefs);
    /// Throws CryptoError or SaveFormatError when the text is not a record of this store.
    static CSaveGame FromString(std::string_view s);
    static CSaveGame FromBytes(const Etc::Bytes& b);

    std::string ToString() const;
    Etc::Bytes ToBytes() const;
    Etc::Bytes ToBytesFromDiskString() const;

    /// Refreshes TotalMilliseconds and stores the record; false when it could not be stored.
    bool SaveToDisk(Prefs& prefs);
    /// Stores the record as it stands, without refreshing the playing time (the save tools).
    bool StoreToDisk(Prefs& prefs);

    Milliseconds TotalPlayingTime() const;

private:
    void keepUnreadableText(Prefs& prefs) const;

    /// Playing time carried in from the loaded record.
    Milliseconds mPlayingTime{0};
    /// A steady clock, so that changing the device's clock cannot make the total jump.
    Clock::time_point mLoadedTime;
};

/// How a JSON object becomes a record.
enum class SaveKeys {
    /// Every key must be there and every value in its range; others are ignored.
    AllRequired,
    /// A stored record, perhaps of another version of the game: a missing key takes its cleared
    /// value and a value out of its range the nearest in it, each logged; others are ignored.
    Stored,
    /// A missing key takes its cleared value; an unknown key or a value out of its range is
    /// refused (hand-written records).
    MissingCleared,
};

/// The stage index of a stage scene, 6 × (chapter − 1) + (stage − 1) ("1-1" is 0, "4-6" 23);
/// -1 for any other scene.
int stageIndexOfScene(std::string_view scene);

nlohmann::ordered_json saveDataToJson(const CSaveGame::SaveData& data);
/// Throws SaveFormatError naming the key at fault.
CSaveGame::SaveData saveDataFromJson(const nlohmann::ordered_json& object, SaveKeys rule);

} // namespace gloam
