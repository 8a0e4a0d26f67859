/*
 * Picks the assets folder from candidates in falling priority: an environment variable, two places
 * relative to the executable, then a path fixed at build time. assetsDir collects the inputs from
 * the process and SDL, and findAssetsDir decides from its arguments and the file system alone.
 */
#include "platform/core/paths.h"

#include <SDL.h>

#include <cstdlib>
#include <memory>

namespace gloam {
namespace detail {

std::string findAssetsDir(const std::optional<std::string>& fromEnvironment, const std::filesystem::path& exeFolder,
    const std::string& sourceAssets)
{
    // Returned without a check that the folder exists; an empty value counts as unset.
    if (fromEnvironment && !fromEnvironment->empty())
        return *fromEnvironment;
    if (!exeFolder.empty()) {
        std::error_code ec;
        for (const char* relative : {"../assets", "assets"}) {
            // For /opt/game/bin/ the first candidate normalizes to /opt/game/assets, the second to
            // /opt/game/bin/assets.
            const std::filesystem::path candidate = (exeFolder / relative).lexically_normal();
            if (std::filesystem::is_directory(candidate, ec))
                return candidate.string();
        }
    }
    return sourceAssets;
}

} // namespace detail

std::string assetsDir()
{
    std::optional<std::string> fromEnvironment;
    if (const char* value = std::getenv("GLOAM_ASSETS"))
        fromEnvironment = value;
    // SDL hands over a string that must be freed with SDL_free; on null the path stays empty and
    // the executable's candidates are skipped.
    std::unique_ptr<char, decltype(&SDL_free)> base(SDL_GetBasePath(), SDL_free);
    const std::filesystem::path exeFolder = base ? std::filesystem::path(base.get()) : std::filesystem::path();
    return detail::findAssetsDir(fromEnvironment, exeFolder, GLOAM_SOURCE_ASSETS);
}

} // namespace gloam
