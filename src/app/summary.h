#pragma once
#include "app/options.h"

#include <nlohmann/json.hpp>

#include <string>
#include <vector>

namespace gloam {

class Engine;
class Runtime;

/// The one-line JSON summary of a headless run.
/// `watch` names objects whose x, y and active flag go under "objects" (the first object of each
/// name, inactive ones included).
std::string summaryLine(Engine& engine, const std::string& firstScene, long frames, double fps, std::uint64_t seed,
                        const std::vector<std::string>& watch = {});
nlohmann::ordered_json summaryJson(Engine& engine, const std::string& firstScene, long frames, double fps,
                                   std::uint64_t seed, const std::vector<std::string>& watch = {});
/// Asks the renderer for the screenshots due at this frame.
void requestScreenshots(Runtime& runtime, const std::vector<ScreenshotRequest>& shots, long frame);

} // namespace gloam
