#pragma once
// A short fingerprint of a scene as its files stand: the scene file and every template it uses,
// directly or through other templates. Replays made for a stage carry it, so a stage changed since
// its solution was recorded is caught by name instead of as an odd final position.
#include <string>

namespace gloam {

class SceneLibrary;

/// Twelve hex digits of SHA-256 over the files' texts; empty when the scene file cannot be read.
std::string sceneVersion(const SceneLibrary& library, const std::string& sceneName);

/// The same for the build list, whose order decides where a cleared stage leads.
std::string buildListVersion(const SceneLibrary& library);

} // namespace gloam
