#pragma once
// Where the game finds its assets at run time.
#include <filesystem>
#include <optional>
#include <string>

namespace gloam {

/// The assets folder: $GLOAM_ASSETS when set; else, from the executable's folder, the installed
/// layout's assets (a package unpacked anywhere), "../assets" or "assets" (a build tree); else
/// the folder compiled in: the install prefix's for a packaged build, the source tree's otherwise.
std::string assetsDir();

namespace detail {
/// The lookup of assetsDir with its inputs given (tests). installed: the installed assets'
/// path relative to the executable's folder.
std::string findAssetsDir(const std::optional<std::string>& fromEnvironment, const std::filesystem::path& exeFolder,
    const std::string& installed, const std::string& fallback);
} // namespace detail

} // namespace gloam
