#include "platform/services/services.h"

#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/services/local_game_services.h"

#include <SDL.h>

#include <algorithm>

#ifdef __EMSCRIPTEN__
#include <emscripten.h>

namespace {
// The browser's SDL has no SDL_OpenURL; a new tab does the same. Only checked https links
// get here, and the text goes in as a string, never as script.
// With "noopener" the browser returns null even when the tab opened, so only a throw
// counts as failure.
EM_JS(int, webOpenLink, (const char* link), {
    try {
        window.open(UTF8ToString(link), "_blank", "noopener");
        return 1;
    } catch (e) {
        return 0;
    }
});
} // namespace
#endif

namespace gloam {

bool isHttpsLink(std::string_view link)
{
    constexpr std::string_view scheme = "https://";
    if (!link.starts_with(scheme) || link.size() == scheme.size())
        return false;
    const std::string_view rest = link.substr(scheme.size());
    if (rest.front() == '/' || rest.front() == '.' || rest.front() == '@')
        return false;
    return std::none_of(link.begin(), link.end(), [](char c) {
        const auto u = static_cast<unsigned char>(c);
        return u <= 0x20 || u == 0x7f || c == '"' || c == '\'' || c == '\\' || c == '<' || c == '>' || c == '`';
    });
}

Services::Services(Engine& engine, ServicesConfig config)
    : engine_(&engine), config_(std::move(config)), deferred_(engine), prefs_(config_.prefsFolder)
{
    LocalGameServicesConfig account;
    account.folder = config_.prefsFolder / "cloud";
    account.userId = config_.userId;
    account.interactive = config_.interactive;
    account.answers = &prefs_;
    account.achievements = config_.achievements;
    gameServices_ = std::make_unique<LocalGameServices>(engine, deferred_, std::move(account));
    interstitials_ = std::make_unique<LocalInterstitialClient>(engine, deferred_, config_.adverts);
    videos_ = std::make_unique<LocalRewardedVideoClient>(engine, deferred_, config_.adverts);
}

Services::~Services() = default;

void Services::preUpdate() { deferred_.deliver(); }

bool Services::openLink(const std::string& link)
{
    if (!isHttpsLink(link)) {
        log::warning("Link refused (only https links are opened): " + link);
        return false;
    }
    openedLinks_.push_back(link);
    if (engine_->headless()) {
        log::info("Link: " + link);
        return true;
    }
#ifdef __EMSCRIPTEN__
    if (webOpenLink(link.c_str()) == 0) {
        log::warning("Cannot open link " + link);
        return false;
    }
    return true;
#else
    if (SDL_OpenURL(link.c_str()) != 0) {
        log::warning("Cannot open link " + link + ": " + SDL_GetError());
        return false;
    }
    return true;
#endif
}

} // namespace gloam
