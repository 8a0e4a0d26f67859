#pragma once
// Where the game finds its assets at run time.
#include <filesystem>
#include <optional>
#include <string>

namespace gloam {

/// The assets folder: $GLOAM_ASSETS when set, else "../assets" or "assets" beside the
/// executable's folder, else the source tree's assets folder the build was made from.
std::string assetsDir();

namespace detail {
/// The lookup of assetsDir with its inputs given (tests).
std::string findAssetsDir(const std::optional<std::string>& fromEnvironment, const std::filesystem::path& exeFolder,
    const std::string& sourceAssets);
} // namespace detail

} // namespace gloam
