#include "platform/services/local_game_services.h"

#include "platform/core/log.h"
#include "platform/services/cloud_files.h"
#include "platform/services/crypto.h"
#include "platform/services/deferred.h"
#include "platform/services/prefs.h"
#include "platform/services/service_card.h"

#include <algorithm>

namespace gloam {
namespace {

namespace fs = std::filesystem;

constexpr std::size_t kMaxPlainName = 64;
constexpr std::string_view kSaveSuffix = ".json";
constexpr const char* kAchievementsFile = "achievements.json";
constexpr const char* kScoresFile = "scores.json";
/// The stored preference that remembers the sign-in card's answer.
constexpr std::string_view kSignInAnswerKey = "signInAnswer";

// Dots, slashes and '~' are left out on purpose: a plain name cannot leave its folder, and it
// cannot contain the '~' that separates a saved game's name from its device.
bool isPlainChar(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '-';
}

bool isPlainName(std::string_view s)
{
    // The empty check matters because all_of is true for an empty range.
    return !s.empty() && s.size() <= kMaxPlainName && std::all_of(s.begin(), s.end(), isPlainChar);
}

// Writes at most count bytes, two digits each, high half first: the byte 0x3f becomes "3f". A
// count beyond the end stops at the last byte.
std::string hex(const crypto::Bytes& bytes, std::size_t count)
{
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string out;
    for (std::size_t i = 0; i < count && i < bytes.size(); ++i) {
        out += kDigits[bytes[i] >> 4];
        out += kDigits[bytes[i] & 15];
    }
    return out;
}

// What one of the account's files holds: nothing yet, a file of its kind, or a file that cannot
// be read as one (then `error` says where it goes wrong).
template <class Content>
struct Loaded {
    enum class State { Absent, Read, Unreadable } state = State::Absent;
    Content content {};
    std::string error;
};

template <class Content>
Loaded<Content> load(const DurableFolder& folder, std::string_view name)
{
    Loaded<Content> out;
    const StoredFile file = folder.read(name);
    if (file.state == StoredFile::State::Absent)
        return out;
    const std::string path = (folder.folder() / std::string(name)).string();
    if (file.state == StoredFile::State::Unreadable) {
        out.state = Loaded<Content>::State::Unreadable;
        out.error = file.error;
    } else if (!cloud_files::parse(file.value, path, out.content, out.error)) {
        out.state = Loaded<Content>::State::Unreadable;
    } else {
        out.state = Loaded<Content>::State::Read;
    }
    return out;
}

// "achievements.json" -> "achievements.unreadable.json", then "-2" and on.
bool keepUnreadable(DurableFolder& folder, std::string_view name)
{
    std::string_view stem = name;
    std::string_view extension;
    if (name.ends_with(kSaveSuffix)) {
        stem.remove_suffix(kSaveSuffix.size());
        extension = kSaveSuffix;
    }
    std::string keptAs, error;
    if (folder.keepAside(name, std::string(stem) + ".unreadable", extension, keptAs, error)) {
        if (!keptAs.empty())
            log::warning("Game services: kept " + (folder.folder() / std::string(name)).string()
                + ", which cannot be read, as " + keptAs);
        return true;
    }
    log::warning("Game services: " + error);
    return false;
}

// A file that cannot be read is kept aside before the new one takes its name, so nothing the
// services hold is ever lost to a write.
template <class Content>
bool store(DurableFolder& folder, std::string_view name, const Loaded<Content>& before, const std::string& text)
{
    if (before.state == Loaded<Content>::State::Unreadable) {
        log::warning("Game services: " + before.error);
        if (!keepUnreadable(folder, name))
            return false;
    }
    std::string error;
    if (folder.write(name, text, error))
        return true;
    log::warning("Game services: " + error);
    return false;
}

template <class Content>
void warnUnreadable(const Loaded<Content>& loaded)
{
    if (loaded.state == Loaded<Content>::State::Unreadable)
        log::warning("Game services: " + loaded.error);
}

} // namespace

LocalGameServices::LocalGameServices(Engine& engine, Deferred& deferred, LocalGameServicesConfig config)
    : engine_(&engine), deferred_(&deferred), config_(std::move(config))
{
    if (config_.userId) {
        account_.emplace(accountFolder(), "Game services");
        saves_.emplace(accountFolder() / "saves", "Game services");
    }
}

LocalGameServices::~LocalGameServices() = default;

std::string LocalGameServices::folderNameFor(std::string_view userId)
{
    if (isPlainName(userId))
        return std::string(userId);
    // A digest of 32 bytes is cut to its first 16, so the name is "id-" plus 32 digits, 35
    // characters in all, and the same id leads to the same folder on each run.
    return "id-" + hex(crypto::sha256(crypto::bytesOf(userId)), 16);
}

fs::path LocalGameServices::accountFolder() const
{
    if (!config_.userId)
        return {};
    return config_.folder / folderNameFor(*config_.userId);
}

std::string LocalGameServices::localUserId() const { return signedIn_ && config_.userId ? *config_.userId : std::string(); }

void LocalGameServices::authenticate(bool silent, AuthCallback done)
{
    if (!config_.userId || asking_) {
        deferred_->post([done] { done(false); });
        return;
    }
    const bool atLaunch = !silent && !launchSignInDone_;
    if (!silent)
        launchSignInDone_ = true;
    // A player who once signed in is not asked again; one who said "Not now" is not asked as the
    // game starts, only when they press sign-in themselves.
    const std::string remembered = config_.interactive ? rememberedAnswer() : std::string();
    if (signedIn_ || silent || !config_.interactive || remembered == "accepted") {
        signIn(std::move(done));
        return;
    }
    if (atLaunch && remembered == "declined") {
        deferred_->post([done] { done(false); });
        return;
    }
    asking_ = true;
    CardSpec spec;
    spec.name = "SignInCard";
    spec.title = "Game services";
    spec.body = "Sign in as " + *config_.userId + "?";
    spec.buttons = {
        {"Sign in", [this, done] { asking_ = false; rememberAnswer("accepted"); signIn(done); }},
        {"Not now", [this, done] { asking_ = false; rememberAnswer("declined"); deferred_->post([done] { done(false); }); }},
    };
    spec.backButton = 1;
    ServiceCard::open(*engine_, std::move(spec));
}

// Signed in from the answer on, as a platform is.
void LocalGameServices::signIn(AuthCallback done)
{
    // signedIn_ changes inside the posted call, together with the answer, so authenticated() stays
    // false until then.
    deferred_->post([this, done] {
        signedIn_ = true;
        done(true);
    });
}

void LocalGameServices::signOut()
{
    signedIn_ = false;
    // Signed out by hand: the next launch does not sign in by itself.
    if (config_.interactive)
        rememberAnswer("declined");
}

// Kept as "ANSWER ACCOUNT", so that another account on the device is asked afresh.
std::string LocalGameServices::rememberedAnswer() const
{
    if (!config_.answers || !config_.userId)
        return {};
    const std::string stored = config_.answers->get(kSignInAnswerKey);
    for (const char* answer : {"accepted", "declined"})
        if (stored == std::string(answer) + " " + *config_.userId)
            return answer;
    return {};
}

void LocalGameServices::rememberAnswer(std::string_view answer)
{
    if (config_.answers && config_.userId)
        config_.answers->set(kSignInAnswerKey, std::string(answer) + " " + *config_.userId);
}

void LocalGameServices::reportProgress(const std::string& achievementId, double percent, ReportCallback done)
{
    bool ok = false;
    if (signedIn_ && account_ && !achievementId.empty()) {
        // Another process on this account may report at the same moment: each keeps the other's.
        DurableFolder::Hold hold(*account_);
        auto loaded = load<cloud_files::Achievements>(*account_, kAchievementsFile);
        cloud_files::Achievements all = std::move(loaded.content);
        const double reported = std::clamp(percent, 0.0, 100.0);
        auto found = std::find_if(all.begin(), all.end(), [&](const auto& a) { return a.first == achievementId; });
        if (found == all.end())
            all.emplace_back(achievementId, reported);
        else
            found->second = std::max(found->second, reported);
        ok = store(*account_, kAchievementsFile, loaded, cloud_files::toText(all));
    }
    if (done)
        deferred_->post([done, ok] { done(ok); });
}

std::vector<std::pair<std::string, double>> LocalGameServices::reportedAchievements() const
{
    if (!account_)
        return {};
    auto loaded = load<cloud_files::Achievements>(*account_, kAchievementsFile);
    warnUnreadable(loaded);
    return loaded.content;
}

void LocalGameServices::showAchievements()
{
    if (!signedIn_) {
        log::warning("Game services: the achievements screen needs a signed-in player");
        return;
    }
    if (ServiceCard* up = ServiceCard::top(); up && up->spec().name == "AchievementsCard")
        return;
    // Earned is what this account holds at 100 %, from this device or another.
    std::vector<std::string> earned;
    for (const auto& [id, percent] : reportedAchievements())
        if (percent >= 100)
            earned.push_back(id);
    CardSpec spec;
    spec.name = "AchievementsCard";
    spec.fullScreen = true;
    spec.tapCloses = true;
    spec.title = "Achievements";
    std::size_t count = 0;
    for (const AchievementInfo& a : config_.achievements) {
        const bool lit = std::find(earned.begin(), earned.end(), a.id) != earned.end();
        count += lit ? 1 : 0;
        spec.rows.push_back({a.name.empty() ? a.id : a.name, a.description, lit});
    }
    spec.body = std::to_string(count) + " of " + std::to_string(config_.achievements.size())
        + " earned. Tap anywhere to close.";
    ServiceCard::open(*engine_, std::move(spec));
}

void LocalGameServices::reportScore(std::int64_t score, const std::string& leaderboardId, const std::string& tag,
    ReportCallback done)
{
    bool ok = false;
    if (signedIn_ && account_ && !leaderboardId.empty()) {
        DurableFolder::Hold hold(*account_);
        auto loaded = load<cloud_files::Scores>(*account_, kScoresFile);
        cloud_files::Scores all = std::move(loaded.content);
        auto found = std::find_if(all.begin(), all.end(), [&](const auto& s) { return s.leaderboard == leaderboardId; });
        if (found == all.end())
            all.push_back({leaderboardId, score, tag});
        else if (found->score < score)
            *found = {leaderboardId, score, tag};
        ok = store(*account_, kScoresFile, loaded, cloud_files::toText(all));
    }
    if (done)
        deferred_->post([done, ok] { done(ok); });
}

SavedGameStatus LocalGameServices::resolve(const std::string& filename, SavedGameMetadata& out)
{
    DurableFolder::Hold hold(*saves_);
    const std::string mainName = filename + std::string(kSaveSuffix);
    // One that cannot be read is told when it is read, or kept aside when it is replaced.
    auto main = load<cloud_files::SavedGameVersion>(*saves_, mainName);
    struct Version {
        std::string name;
        cloud_files::SavedGameVersion content;
    };
    std::vector<Version> versions;
    if (main.state == decltype(main)::State::Read)
        versions.push_back({mainName, main.content});
    // Versions other devices left; one that cannot be read stays where it is, for later.
    const std::string prefix = filename + "~";
    for (const std::string& name : saves_->names()) {
        if (!name.starts_with(prefix) || !name.ends_with(kSaveSuffix))
            continue;
        auto other = load<cloud_files::SavedGameVersion>(*saves_, name);
        warnUnreadable(other);
        if (other.state == decltype(other)::State::Read)
            versions.push_back({name, std::move(other.content)});
    }
    out = {filename, 0, "", true};
    if (versions.empty())
        return SavedGameStatus::Success; // none yet, or only one that cannot be read
    auto best = std::max_element(versions.begin(), versions.end(),
        [](const Version& a, const Version& b) { return a.content.playedMs < b.content.playedMs; });
    if (versions.size() > 1 || best->name != mainName) {
        if (!store(*saves_, mainName, main, cloud_files::toText(best->content)))
            return SavedGameStatus::InternalError;
        std::string error;
        for (const Version& v : versions)
            if (v.name != mainName && !saves_->remove(v.name, error))
                log::warning("Game services: " + error);
    }
    out.totalTimePlayedMs = best->content.playedMs;
    out.description = best->content.description;
    return SavedGameStatus::Success;
}

void LocalGameServices::openSavedGame(const std::string& filename, OpenCallback done)
{
    SavedGameMetadata game{filename, 0, "", false};
    SavedGameStatus status = SavedGameStatus::Success;
    if (!signedIn_ || !saves_)
        status = SavedGameStatus::AuthenticationError;
    else if (!isPlainName(filename))
        status = SavedGameStatus::BadInputError;
    else
        status = resolve(filename, game);
    if (status != SavedGameStatus::Success)
        game.isOpen = false;
    deferred_->post([done, status, game] { done(status, game); });
}

void LocalGameServices::readSavedGame(const SavedGameMetadata& game, ReadCallback done)
{
    SavedGameStatus status = SavedGameStatus::Success;
    Bytes bytes;
    if (!signedIn_ || !saves_) {
        status = SavedGameStatus::AuthenticationError;
    } else if (!game.isOpen || !isPlainName(game.filename)) {
        status = SavedGameStatus::BadInputError;
    } else {
        auto main = load<cloud_files::SavedGameVersion>(*saves_, game.filename + std::string(kSaveSuffix));
        if (main.state == decltype(main)::State::Unreadable) {
            log::warning("Game services: " + main.error);
            status = SavedGameStatus::InternalError;
        } else if (main.state == decltype(main)::State::Read) {
            try {
                bytes = crypto::base64Decode(main.content.data);
            } catch (const CryptoError& e) {
                log::warning("Game services: the saved game " + game.filename + " holds no Base64 data: " + e.what());
                status = SavedGameStatus::InternalError;
            }
        }
    }
    deferred_->post([done, status, bytes = std::move(bytes)] { done(status, bytes); });
}

void LocalGameServices::commitUpdate(const SavedGameMetadata& game, const SavedGameMetadataUpdate& update,
    const Bytes& data, OpenCallback done)
{
    SavedGameStatus status = SavedGameStatus::Success;
    SavedGameMetadata written{game.filename, update.playedTimeMs, update.description, false};
    if (!signedIn_ || !saves_) {
        status = SavedGameStatus::AuthenticationError;
    } else if (!game.isOpen || !isPlainName(game.filename)) {
        status = SavedGameStatus::BadInputError;
    } else {
        DurableFolder::Hold hold(*saves_);
        const std::string name = game.filename + std::string(kSaveSuffix);
        const auto before = load<cloud_files::SavedGameVersion>(*saves_, name);
        const cloud_files::SavedGameVersion version{
            std::clamp(update.playedTimeMs, 0.0, cloud_files::kMaxPlayedMs), update.description, crypto::base64Encode(data)};
        if (!store(*saves_, name, before, cloud_files::toText(version)))
            status = SavedGameStatus::InternalError;
    }
    deferred_->post([done, status, written] { done(status, written); });
}

std::string_view savedGameStatusName(SavedGameStatus status)
{
    switch (status) {
    case SavedGameStatus::Success: return "Success";
    case SavedGameStatus::TimeoutError: return "TimeoutError";
    case SavedGameStatus::InternalError: return "InternalError";
    case SavedGameStatus::AuthenticationError: return "AuthenticationError";
    case SavedGameStatus::BadInputError: return "BadInputError";
    }
    // Reached only by a value outside the enumerators.
    return "InternalError";
}

} // namespace gloam
