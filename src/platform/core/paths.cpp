/*
 * Picks the assets folder by trying sources in a fixed order and taking the first that serves;
 * only the folders beside the executable are checked for existence, while the environment's value
 * and the fallback are returned as they are.
 */
#include "platform/core/paths.h"

#include <SDL.h>

#include <cstdlib>
#include <memory>

namespace gloam {
namespace detail {

std::string findAssetsDir(const std::optional<std::string>& fromEnvironment, const std::filesystem::path& exeFolder,
    const std::string& installed, const std::string& fallback)
{
    if (fromEnvironment && !fromEnvironment->empty())
        return *fromEnvironment;
    if (!exeFolder.empty()) {
        std::error_code ec;
        for (const std::string& relative : {installed, std::string("../assets"), std::string("assets")}) {
            // An empty path would resolve to the executable's own folder, which exists and would
            // win over the real candidates.
            if (relative.empty())
                continue;
            const std::filesystem::path candidate = (exeFolder / relative).lexically_normal();
            // With ec passed, a failed lookup counts as no directory instead of throwing.
            if (std::filesystem::is_directory(candidate, ec))
                return candidate.string();
        }
    }
    return fallback;
}

} // namespace detail

std::string assetsDir()
{
    std::optional<std::string> fromEnvironment;
    if (const char* value = std::getenv("GLOAM_ASSETS"))
        fromEnvironment = value;
    // The executable's own folder, links resolved, wherever it was started from.
    std::unique_ptr<char, decltype(&SDL_free)> base(SDL_GetBasePath(), SDL_free);
    const std::filesystem::path exeFolder = base ? std::filesystem::path(base.get()) : std::filesystem::path();
    return detail::findAssetsDir(fromEnvironment, exeFolder, GLOAM_ASSETS_FROM_BINARY, GLOAM_FALLBACK_ASSETS);
}

} // namespace gloam
