#pragma once
#include "app/options.h"

#include <nlohmann/json.hpp>

#include <string>
#include <vector>

namespace gloam {

class Engine;
class Runtime;

/// Wall time of whole frames (simulation and drawing) over a run, for the summary's "frame_ms".
struct FrameTimes {
    /// Wall time of each frame.
    std::vector<double> ms;
    /// The main thread's processor time of each frame: with one drawing thread, the whole frame's
    /// work without the waits a busy machine puts in (which the wall time counts).
    std::vector<double> cpuMs;
    /// Median, worst and the frame (from 0) the worst was, of one of the two.
    static nlohmann::ordered_json json(const std::vector<double>& ms);
};

/// The one-line JSON summary of a headless run.
/// `watch` names objects whose x, y and active flag go under "objects" (the first object of each
/// name, inactive ones included).
/// `times`, when given, adds "frame_ms" and "frame_cpu_ms".
std::string summaryLine(Engine& engine, const std::string& firstScene, long frames, double fps, std::uint64_t seed,
                        const std::vector<std::string>& watch = {}, const FrameTimes* times = nullptr);
nlohmann::ordered_json summaryJson(Engine& engine, const std::string& firstScene, long frames, double fps,
                                   std::uint64_t seed, const std::vector<std::string>& watch = {});
/// Asks the renderer for the screenshots due at this frame.
void requestScreenshots(Runtime& runtime, const std::vector<ScreenshotRequest>& shots, long frame);

} // namespace gloam
