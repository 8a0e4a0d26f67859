#pragma once
// The game's icon, painted by its own art at any size: for a desktop's menus, and for the web
// page's manifest.
#include <cstdint>
#include <string>
#include <vector>

namespace gloam {

enum class IconShape {
    /// A card with rounded corners, clear outside them (desktop menus).
    Card,
    /// Opaque to the edges, all that matters inside the middle circle (launchers that cut it).
    Maskable,
};

inline constexpr int kIconMinSize = 16;
inline constexpr int kIconMaxSize = 2048;

/// size x size pixels, rows from the top, ARGB with straight (not premultiplied) alpha.
std::vector<std::uint32_t> paintIcon(int size, IconShape shape);

/// Writes the icon as a PNG file; false with error set.
bool writeIcon(const std::string& path, int size, IconShape shape, std::string& error);

} // namespace gloam
