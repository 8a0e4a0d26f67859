// In the browser the prefs folder is an IndexedDB-backed folder of the virtual file system: the
// page mounts it and reads it in before the game starts, and every stored value is written back
// at once, so a closed tab or a reload keeps it.
#include "platform/services/prefs.h"

#include <emscripten.h>

namespace gloam {

std::filesystem::path Prefs::defaultFolder() { return "/prefs"; }

void prefs_detail::stored(const std::filesystem::path& /*folder*/)
{
    // clang-format off
    EM_ASM({
        if (Module.gloamFlushPrefs)
            Module.gloamFlushPrefs();
    });
    // clang-format on
}

} // namespace gloam
