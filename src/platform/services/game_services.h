#pragma once
// What the game asks of a game-services platform: sign-in, achievement and score reports, the
// platform's own achievements screen and the cloud saved games. Every answer comes through a
// callback on the main thread on a later frame.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace gloam {

/// The status codes of the saved-game operations.
enum class SavedGameStatus : int {
    Success = 1,
    TimeoutError = -1,
    InternalError = -2,
    AuthenticationError = -3,
    BadInputError = -4,
};

/// "Success", "TimeoutError", ...
std::string_view savedGameStatusName(SavedGameStatus status);

struct SavedGameMetadata {
    std::string filename;
    /// Played time of the version, in milliseconds.
    double totalTimePlayedMs = 0;
    std::string description;
    /// Opened and not yet committed: only an open saved game can be read or written.
    bool isOpen = false;
};

/// An achievement as the platform's project defines it: what its screen lists.
struct AchievementInfo {
    std::string id;
    std::string name;
    /// How it is earned, in a line.
    std::string description;
};

struct SavedGameMetadataUpdate {
    double playedTimeMs = 0;
    std::string description;
};

class GameServices {
public:
    using Bytes = std::vector<std::uint8_t>;
    using AuthCallback = std::function<void(bool success)>;
    using ReportCallback = std::function<void(bool success)>;
    using OpenCallback = std::function<void(SavedGameStatus, const SavedGameMetadata&)>;
    using ReadCallback = std::function<void(SavedGameStatus, const Bytes&)>;

    virtual ~GameServices() = default;

    /// A silent sign-in shows nothing; otherwise the platform may ask the player.
    virtual void authenticate(bool silent, AuthCallback done) = 0;
    virtual void signOut() = 0;
    virtual bool authenticated() const = 0;
    /// The signed-in player's id; empty while nobody is signed in.
    virtual std::string localUserId() const = 0;

    virtual void reportProgress(const std::string& achievementId, double percent, ReportCallback done) = 0;
    /// Shows the platform's screen of the game's achievements, earned or not, over the game; the
    /// player closes it. Nothing while nobody is signed in.
    virtual void showAchievements() = 0;
    /// tag empty: no tag.
    virtual void reportScore(std::int64_t score, const std::string& leaderboardId, const std::string& tag,
        ReportCallback done) = 0;

    /// Opens the saved game by name; of conflicting versions the one with the longest played
    /// time is kept.
    virtual void openSavedGame(const std::string& filename, OpenCallback done) = 0;
    virtual void readSavedGame(const SavedGameMetadata& game, ReadCallback done) = 0;
    virtual void commitUpdate(const SavedGameMetadata& game, const SavedGameMetadataUpdate& update, const Bytes& data,
        OpenCallback done) = 0;
};

} // namespace gloam
