// The desktop's per-user data folder; files there last by themselves.
#include "platform/services/prefs.h"

#include <SDL.h>

#include <memory>
#include <stdexcept>

namespace gloam {

std::filesystem::path Prefs::defaultFolder()
{
    std::unique_ptr<char, decltype(&SDL_free)> path(SDL_GetPrefPath("gloam", "gloam"), SDL_free);
    if (!path)
        throw std::runtime_error(std::string("no per-user data folder: ") + SDL_GetError());
    return std::filesystem::path(path.get());
}

void prefs_detail::stored(const std::filesystem::path& /*folder*/) {}

} // namespace gloam
