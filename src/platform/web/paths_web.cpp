// In the browser the assets are a package the page preloads into the virtual file system.
#include "platform/core/paths.h"

namespace gloam {

std::string assetsDir() { return "/assets"; }

} // namespace gloam
