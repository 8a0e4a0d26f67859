#pragma once
// The game-services platform kept on this device: an account whose id is configured, its
// achievements and scores, and its saved games, all in files under one folder per account.
// A saved game may have versions left by other devices beside it ("NAME~DEVICE.json"); opening
// it keeps the one with the longest played time. Answers come on a later frame.
//
// The files are written as the stored preferences are (see DurableFolder) and read through the
// data files' checked path (see cloud_files.h). One that cannot be read is kept aside as
// NAME.unreadable.json (then -2, -3, ...) before a new one takes its place; until then an
// unreadable saved game reads as an error and opens as none.
#include "platform/services/durable_folder.h"
#include "platform/services/game_services.h"

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace gloam {

class Deferred;
class Engine;
class Prefs;

struct LocalGameServicesConfig {
    /// Where the accounts live, one folder each.
    std::filesystem::path folder;
    /// The account of this device; none: every sign-in fails.
    std::optional<std::string> userId;
    /// A sign-in that is not silent asks the player on a card (the window); otherwise it goes
    /// through without asking (headless runs).
    bool interactive = false;
    /// Where the card's answer is remembered across launches (the stored preferences); none:
    /// every launch asks.
    Prefs* answers = nullptr;
    /// The game's achievements as its project defines them, in the order the screen lists them.
    std::vector<AchievementInfo> achievements{};
};

class LocalGameServices : public GameServices {
public:
    LocalGameServices(Engine& engine, Deferred& deferred, LocalGameServicesConfig config);
    ~LocalGameServices() override;

    /// The account folder's name for an id: the id itself when it is a plain name, else a name
    /// made from its digest, so no id can reach outside the accounts folder.
    static std::string folderNameFor(std::string_view userId);
    /// Empty while no account is configured.
    std::filesystem::path accountFolder() const;

    void authenticate(bool silent, AuthCallback done) override;
    void signOut() override;
    bool authenticated() const override { return signedIn_; }
    std::string localUserId() const override;

    void reportProgress(const std::string& achievementId, double percent, ReportCallback done) override;
    void reportScore(std::int64_t score, const std::string& leaderboardId, const std::string& tag,
        ReportCallback done) override;
    /// A card over the game listing every achievement of the project, lit where this account
    /// has earned it; a tap or the back key closes it.
    void showAchievements() override;

    void openSavedGame(const std::string& filename, OpenCallback done) override;
    void readSavedGame(const SavedGameMetadata& game, ReadCallback done) override;
    void commitUpdate(const SavedGameMetadata& game, const SavedGameMetadataUpdate& update, const Bytes& data,
        OpenCallback done) override;

    /// Percent by achievement id, as reported so far (tests and the summary).
    std::vector<std::pair<std::string, double>> reportedAchievements() const;

private:
    void signIn(AuthCallback done);
    SavedGameStatus resolve(const std::string& filename, SavedGameMetadata& out);

    Engine* engine_;
    Deferred* deferred_;
    LocalGameServicesConfig config_;
    /// The answer remembered for this account: "accepted", "declined" or "".
    std::string rememberedAnswer() const;
    void rememberAnswer(std::string_view answer);

    bool signedIn_ = false;
    bool asking_ = false;
    /// Set by the first sign-in that is not silent: the one the game makes as it starts.
    bool launchSignInDone_ = false;
    /// The account's folder and its saved games; none without an account.
    std::optional<DurableFolder> account_;
    std::optional<DurableFolder> saves_;
};

} // namespace gloam
