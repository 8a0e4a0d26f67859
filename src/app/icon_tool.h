#pragma once
// The command that draws the game's icon into a PNG (desktop menus, the web page's manifest).
#include <ostream>
#include <string>

namespace gloam {

/// Writes the icon, size pixels square, to file. 0 on success, 1 with a message on err otherwise.
int runIcon(int size, const std::string& file, bool maskable, std::ostream& err);

} // namespace gloam
