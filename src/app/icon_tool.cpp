/*
 * Passes the icon request to writeIcon, turning the maskable flag into a shape and a failure into
 * a message and status 1.
 */
#include "app/icon_tool.h"

#include "platform/render/icon.h"

namespace gloam {

int runIcon(int size, const std::string& file, bool maskable, std::ostream& err)
{
    std::string error;
    if (!writeIcon(file, size, maskable ? IconShape::Maskable : IconShape::Card, error)) {
        err << "gloam: cannot write the icon to " << file << ": " << error << "\n";
        return 1;
    }
    return 0;
}

} // namespace gloam
