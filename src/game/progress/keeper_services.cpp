// The keeper's game services: sign-in, achievements, the leaderboard and the cloud saved game.
#include "game/progress/game_settings.h"
#include "game/progress/progress_keeper.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/services/services.h"

#include <ctime>
#include <exception>

namespace gloam {
namespace {

std::string trueFalse(bool b) { return b ? "True" : "False"; }

std::string statusText(SavedGameStatus status) { return std::string(savedGameStatusName(status)); }

// The format gives 19 characters, such as "2001-02-03 04:05:06", which fit the buffer with their
// terminator.
std::string localDateTime()
{
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S", &local);
    return text;
}

} // namespace

void MultiPlayMenuManager::Authorize(bool silent)
{
    // One sign-in at a time: a second call while the first is unanswered is dropped.
    if (mSigningIn) {
        log::info("Already started signing in");
        return;
    }
    Services* s = services();
    if (!s)
        return;
    log::info("Starting sign-in...");
    try {
        s->gameServices().authenticate(silent, whileAlive([this](bool success) {
            log::info("In Auth callback, success = " + trueFalse(success));
            // Cleared before the result is looked at, so a failed sign-in can be tried again.
            mSigningIn = false;
            if (!success) {
                log::info("Auth failed!!");
                return;
            }
            // Set before the load starts, because ProcessCloudData() compares the record's owner
            // with it.
            playerID = services()->gameServices().localUserId();
            LoadFromCloud(playerID);
        }));
        mSigningIn = true;
    } catch (const std::exception& e) {
        log::warning(std::string("Sign-in could not start: ") + e.what());
    }
}

void MultiPlayMenuManager::SignOut()
{
    if (Services* s = services())
        s->gameServices().signOut();
}

bool MultiPlayMenuManager::Authenticated() const
{
    Services* s = services();
    return s && s->gameServices().authenticated();
}

bool MultiPlayMenuManager::UnlockAchievement(int idx)
{
    // The range is checked before the cast, which would turn a negative index into a huge one.
    // Without a sign-in nothing is marked, so the same achievement can still be reported later.
    if (idx < 0 || idx >= kAchievementCount || !Authenticated())
        return false;
    const auto i = static_cast<std::size_t>(idx);
    if (mUnlockedAchievements[i])
        return false;
    // The answer is not waited for: a report that fails is made again in the next run.
    services()->gameServices().reportProgress(mUnlockedAchievementIds[i], 100.0, {});
    mUnlockedAchievements[i] = true;
    reportedOrder_.push_back(idx);
    return true;
}

// Works out from the save record what has been earned. It can be called as often as wanted, since
// the overload with an index drops what was already reported. The limits add up: 12 cleared stages
// report both 0 and 1.
void MultiPlayMenuManager::UnlockAchievement()
{
    const CSaveGame::SaveData& data = mProgress.data;
    const int answers[] = {data.iStoryChapter1Number, data.iStoryChapter2Number, data.iStoryChapter3Number,
        data.iStoryChapter4Number};
    // Each chapter has three achievements in a row from index 4, one for each answer. The third
    // chapter (2) with answer 1 gives 4 + 2 * 3 + 1 = 11, and the whole block covers 4 to 15. An
    // answer outside 0 to 2 reports nothing.
    for (int chapter = 0; chapter < 4; ++chapter)
        if (answers[chapter] >= 0 && answers[chapter] <= 2)
            UnlockAchievement(4 + chapter * 3 + answers[chapter]);
    if (data.iClearStageCount > 5)
        UnlockAchievement(0);
    if (data.iClearStageCount > 11)
        UnlockAchievement(1);
    if (data.iClearStageCount > 17)
        UnlockAchievement(2);
    if (data.iClearStageCount > 23)
        UnlockAchievement(3);
    if (data.iDeathCount > 0)
        UnlockAchievement(19);
    if (data.iDeathCount > 9)
        UnlockAchievement(20);
    if (data.iDeathCount >= 50)
        UnlockAchievement(21);
    if (data.iDeathCount >= 100)
        UnlockAchievement(22);
    // Ending 1 reports index 17 and ending 2 index 16.
    if (data.bEnding1)
        UnlockAchievement(17);
    if (data.bEnding2)
        UnlockAchievement(16);
    if (data.bEnding3)
        UnlockAchievement(18);
}

// The -1 stands for no context and is sent as an empty tag; 0 and above are sent as digits.
void MultiPlayMenuManager::PostToLeaderboard(std::int32_t score) { PostToLeaderboard(score, -1); }

void MultiPlayMenuManager::PostToLeaderboard(std::int32_t score, std::int64_t context)
{
    const bool signedIn = Authenticated();
    // A score equal to the highest posted is not sent again. The highest is raised without waiting
    // for the service's answer.
    if (signedIn && score > mHighestPostedScore) {
        const std::string tag = context >= 0 ? std::to_string(context) : std::string();
        services()->gameServices().reportScore(score, gameSettings().services.leaderboardId, tag, {});
        mHighestPostedScore = score;
        return;
    }
    log::warning("Not reporting score, auth = " + trueFalse(signedIn) + " " + std::to_string(score) + " <= "
        + std::to_string(mHighestPostedScore));
}

// Decides by the local record's owner. A record of nobody's or of this player's stays if it has
// play time, and is otherwise filled from the cloud. A record of another player is replaced by a
// new one, and the cloud is not read in that case.
void MultiPlayMenuManager::LoadFromCloud(const std::string& loginPlayerId)
{
    const std::string& owner = mProgress.data.playerID;
    if (owner == NO_PLAYER || owner == loginPlayerId) {
        if (mProgress.data.TotalMilliseconds > 0)
            return; // the local record reaches the cloud with the next cloud save
        // SavedGameOpened() reads or writes according to this flag, so it has to be set before the
        // saved game is opened; SaveToCloud() sets it to true on the same path.
        mSaving = false;
        OpenSavedGame(std::string(CSaveGame::PlayerPrefsKey));
        return;
    }
    mProgress = CSaveGame();
}

void MultiPlayMenuManager::ProcessCloudData(const std::vector<std::uint8_t>& cloudData)
{
    if (!cloudData.empty()) {
        try {
            // If FromBytes() throws, the assignment never happens and the local record keeps its
            // contents.
            mProgress = CSaveGame::FromBytes(cloudData);
        } catch (const std::exception& e) {
            log::warning(std::string("The cloud copy cannot be read; the local record stays: ") + e.what());
        }
        return;
    }
    // Empty data is a saved game with nothing in it yet. The local record then stays only if it
    // carries this player's id; one that belongs to nobody is replaced as well.
    if (mProgress.data.playerID != playerID)
        mProgress = CSaveGame();
}

void MultiPlayMenuManager::SaveToCloud()
{
    if (!Authenticated()) {
        log::info("Authenticated false");
        return;
    }
    log::info("Saving progress to the cloud...");
    mSaving = true;
    OpenSavedGame(std::string(CSaveGame::PlayerPrefsKey));
}

void MultiPlayMenuManager::OpenSavedGame(const std::string& filename)
{
    // Without services no callback follows, so neither a load nor a save goes any further.
    Services* s = services();
    if (!s)
        return;
    s->gameServices().openSavedGame(
        filename, whileAlive([this](SavedGameStatus status, const SavedGameMetadata& game) { SavedGameOpened(status, game); }));
}

void MultiPlayMenuManager::SavedGameOpened(SavedGameStatus status, const SavedGameMetadata& game)
{
    if (status != SavedGameStatus::Success) {
        log::warning("Error opening game: " + statusText(status));
        return;
    }
    GameServices& client = services()->gameServices();
    if (!mSaving) {
        client.readSavedGame(game, whileAlive([this](SavedGameStatus s, const GameServices::Bytes& data) { SavedGameLoaded(s, data); }));
        return;
    }
    // The play time and the record are taken now, after the opening was answered, so progress made
    // since SaveToCloud() was called goes into the copy too.
    SavedGameMetadataUpdate update;
    update.playedTimeMs = mProgress.TotalPlayingTime().count();
    update.description = "Saved Game at " + localDateTime();
    client.commitUpdate(game, update, mProgress.ToBytesFromDiskString(),
        whileAlive([this](SavedGameStatus s, const SavedGameMetadata& written) { SavedGameWritten(s, written); }));
}

void MultiPlayMenuManager::SavedGameLoaded(SavedGameStatus status, const std::vector<std::uint8_t>& data)
{
    // A failed read ends here and leaves the local record alone. It must not reach
    // ProcessCloudData() as empty data, which could replace the record.
    if (status != SavedGameStatus::Success) {
        log::warning("Error reading game: " + statusText(status));
        return;
    }
    log::info("SaveGameLoaded, success=" + statusText(status));
    ProcessCloudData(data);
}

void MultiPlayMenuManager::SavedGameWritten(SavedGameStatus status, const SavedGameMetadata& game)
{
    if (status != SavedGameStatus::Success) {
        log::warning("Error saving game: " + statusText(status));
        return;
    }
    log::info("Game " + game.description + " written");
}

} // namespace gloam
