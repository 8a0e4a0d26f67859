#include "platform/services/local_game_services.h"

#include "platform/core/log.h"
#include "platform/services/crypto.h"
#include "platform/services/deferred.h"
#include "platform/services/prefs.h"
#include "platform/services/service_card.h"

#include <nlohmann/json.hpp>

#include <unistd.h>

#include <algorithm>
#include <fstream>
#include <sstream>

namespace gloam {
namespace {

using Json = nlohmann::json;
namespace fs = std::filesystem;

constexpr std::size_t kMaxPlainName = 64;
constexpr std::string_view kSaveSuffix = ".json";
/// The stored preference that remembers the sign-in card's answer.
constexpr std::string_view kSignInAnswerKey = "signInAnswer";

bool isPlainChar(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '-';
}

bool isPlainName(std::string_view s)
{
    return !s.empty() && s.size() <= kMaxPlainName && std::all_of(s.begin(), s.end(), isPlainChar);
}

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

bool readJsonFile(const fs::path& path, Json& out)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return false;
    std::ostringstream text;
    text << in.rdbuf();
    try {
        out = Json::parse(text.str());
        return true;
    } catch (const Json::exception& e) {
        log::warning("Game services: " + path.string() + " is not valid JSON: " + e.what());
        return false;
    }
}

// Written beside the old file and renamed over it, so a crash leaves one or the other.
bool writeJsonFile(const fs::path& path, const Json& value)
{
    std::error_code ec;
    fs::create_directories(path.parent_path(), ec);
    fs::path temp = path;
    temp += "~tmp" + std::to_string(::getpid());
    {
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        out << value.dump(2, ' ', false, Json::error_handler_t::replace);
        if (!out.flush()) {
            log::warning("Game services: cannot write " + temp.string());
            fs::remove(temp, ec);
            return false;
        }
    }
    fs::rename(temp, path, ec);
    if (ec) {
        log::warning("Game services: cannot replace " + path.string() + ": " + ec.message());
        fs::remove(temp, ec);
        return false;
    }
    return true;
}

struct Version {
    fs::path path;
    double playedMs = 0;
    std::string description;
    std::string data;
};

bool readVersion(const fs::path& path, Version& out)
{
    Json j;
    if (!readJsonFile(path, j) || !j.is_object() || !j.contains("played_ms") || !j["played_ms"].is_number()
        || !j.contains("data") || !j["data"].is_string()) {
        log::warning("Game services: saved game " + path.string() + " cannot be read");
        return false;
    }
    out.path = path;
    out.playedMs = j["played_ms"].get<double>();
    out.description = j.value("description", std::string());
    out.data = j["data"].get<std::string>();
    return true;
}

} // namespace

LocalGameServices::LocalGameServices(Engine& engine, Deferred& deferred, LocalGameServicesConfig config)
    : engine_(&engine), deferred_(&deferred), config_(std::move(config))
{
}

std::string LocalGameServices::folderNameFor(std::string_view userId)
{
    if (isPlainName(userId))
        return std::string(userId);
    return "id-" + hex(crypto::sha256(crypto::bytesOf(userId)), 16);
}

fs::path LocalGameServices::accountFolder() const
{
    if (!config_.userId)
        return {};
    return config_.folder / folderNameFor(*config_.userId);
}

fs::path LocalGameServices::savesFolder() const { return accountFolder() / "saves"; }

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
    if (signedIn_ && !achievementId.empty()) {
        const fs::path file = accountFolder() / "achievements.json";
        Json all;
        if (!readJsonFile(file, all) || !all.is_object())
            all = Json::object();
        const double before = all.contains(achievementId) && all[achievementId].is_number() ? all[achievementId].get<double>() : 0;
        all[achievementId] = std::max(before, std::clamp(percent, 0.0, 100.0));
        ok = writeJsonFile(file, all);
    }
    if (done)
        deferred_->post([done, ok] { done(ok); });
}

std::vector<std::pair<std::string, double>> LocalGameServices::reportedAchievements() const
{
    std::vector<std::pair<std::string, double>> out;
    Json all;
    if (config_.userId && readJsonFile(accountFolder() / "achievements.json", all) && all.is_object())
        for (const auto& [id, percent] : all.items())
            if (percent.is_number())
                out.emplace_back(id, percent.get<double>());
    return out;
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
    if (signedIn_ && !leaderboardId.empty()) {
        const fs::path file = accountFolder() / "scores.json";
        Json all;
        if (!readJsonFile(file, all) || !all.is_object())
            all = Json::object();
        Json& board = all[leaderboardId];
        if (!board.is_object() || !board.contains("score") || !board["score"].is_number_integer()
            || board["score"].get<std::int64_t>() < score)
            board = {{"score", score}, {"tag", tag}};
        ok = writeJsonFile(file, all);
    }
    if (done)
        deferred_->post([done, ok] { done(ok); });
}

SavedGameStatus LocalGameServices::resolve(const std::string& filename, SavedGameMetadata& out) const
{
    const fs::path folder = savesFolder();
    const fs::path main = folder / (filename + std::string(kSaveSuffix));
    std::vector<Version> versions;
    std::error_code ec;
    bool unreadable = false;
    if (fs::exists(main, ec)) {
        Version v;
        if (readVersion(main, v))
            versions.push_back(std::move(v));
        else
            unreadable = true;
    }
    if (fs::is_directory(folder, ec)) {
        const std::string prefix = filename + "~";
        for (const auto& entry : fs::directory_iterator(folder, ec)) {
            const std::string name = entry.path().filename().string();
            if (name.starts_with(prefix) && name.ends_with(kSaveSuffix)) {
                Version v;
                if (readVersion(entry.path(), v))
                    versions.push_back(std::move(v));
            }
        }
    }
    out = {filename, 0, "", true};
    if (versions.empty())
        return unreadable ? SavedGameStatus::InternalError : SavedGameStatus::Success;
    auto best = std::max_element(versions.begin(), versions.end(),
        [](const Version& a, const Version& b) { return a.playedMs < b.playedMs; });
    if (versions.size() > 1 || best->path != main) {
        Json kept = {{"played_ms", best->playedMs}, {"description", best->description}, {"data", best->data}};
        if (!writeJsonFile(main, kept))
            return SavedGameStatus::InternalError;
        for (const Version& v : versions)
            if (v.path != main)
                fs::remove(v.path, ec);
    }
    out.totalTimePlayedMs = best->playedMs;
    out.description = best->description;
    return SavedGameStatus::Success;
}

void LocalGameServices::openSavedGame(const std::string& filename, OpenCallback done)
{
    SavedGameMetadata game{filename, 0, "", false};
    SavedGameStatus status = SavedGameStatus::Success;
    if (!signedIn_)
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
    if (!signedIn_) {
        status = SavedGameStatus::AuthenticationError;
    } else if (!game.isOpen || !isPlainName(game.filename)) {
        status = SavedGameStatus::BadInputError;
    } else {
        const fs::path main = savesFolder() / (game.filename + std::string(kSaveSuffix));
        std::error_code ec;
        if (fs::exists(main, ec)) {
            Version v;
            if (!readVersion(main, v)) {
                status = SavedGameStatus::InternalError;
            } else {
                try {
                    bytes = crypto::base64Decode(v.data);
                } catch (const CryptoError&) {
                    status = SavedGameStatus::InternalError;
                }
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
    if (!signedIn_) {
        status = SavedGameStatus::AuthenticationError;
    } else if (!game.isOpen || !isPlainName(game.filename)) {
        status = SavedGameStatus::BadInputError;
    } else {
        Json version = {{"played_ms", update.playedTimeMs}, {"description", update.description},
            {"data", crypto::base64Encode(data)}};
        if (!writeJsonFile(savesFolder() / (game.filename + std::string(kSaveSuffix)), version))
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
    return "InternalError";
}

} // namespace gloam
