#pragma once
#include "app/options.h"

#include <nlohmann/json.hpp>

#include <string>
#include <vector>

namespace gloam {

class Engine;
class Runtime;

/// The one-line JSON summary of a headless run.
std::string summaryLine(Engine& engine, const std::string& firstScene, long frames, double fps, std::uint64_t seed);
nlohmann::ordered_json summaryJson(Engine& engine, const std::string& firstScene, long frames, double fps,
                                   std::uint64_t seed);
/// Asks the renderer for the screenshots due at this frame.
void requestScreenshots(Runtime& runtime, const std::vector<ScreenshotRequest>& shots, long frame);

} // namespace gloam
