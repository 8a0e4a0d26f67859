/*
 * Gathers the state of a run into one JSON object and hands due screenshot requests to the
 * renderer. summaryJson fills the object from the engine, the stage, the watched objects and the
 * progress; summaryLine adds frame times to it and prints it on one line. The keys come out in the
 * order they are set, because ordered_json keeps insertion order.
 */
#include "app/summary.h"

#include "app/runtime.h"
#include "game/progress/progress_summary.h"
#include "game/stage/stage_summary.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/render/render_system.h"

#include <algorithm>
#include <cmath>

#include <nlohmann/json.hpp>

namespace gloam {

nlohmann::ordered_json FrameTimes::json(const std::vector<double>& ms)
{
    auto round = [](double v) { return std::round(v * 1000.0) / 1000.0; };
    nlohmann::ordered_json j = nlohmann::ordered_json::object();
    // A run without frames gives an empty object; the median and worst below need at least one
    // value.
    if (ms.empty())
        return j;
    std::vector<double> sorted = ms;
    auto mid = sorted.begin() + static_cast<std::ptrdiff_t>(sorted.size() / 2);
    // Puts the upper middle value at mid with nothing greater before it, so an even count needs
    // only the largest of the front half: 4, 1, 3, 2 gives mid 3 and front maximum 2, hence 2.5.
    std::nth_element(sorted.begin(), mid, sorted.end());
    double median = *mid;
    if (sorted.size() % 2 == 0)
        median = (median + *std::max_element(sorted.begin(), mid)) / 2;
    // Searches the untouched ms, not the reordered copy, so that the offset is the frame number;
    // on a tie the first frame wins.
    auto worst = std::max_element(ms.begin(), ms.end());
    j["median"] = round(median);
    j["worst"] = round(*worst);
    j["worst_frame"] = worst - ms.begin();
    return j;
}

std::string summaryLine(Engine& engine, const std::string& firstScene, long frames, double fps, std::uint64_t seed,
                        const std::vector<std::string>& watch, const FrameTimes* times)
{
    nlohmann::ordered_json j = summaryJson(engine, firstScene, frames, fps, seed, watch);
    if (times) {
        j["frame_ms"] = FrameTimes::json(times->ms);
        if (!times->cpuMs.empty())
            j["frame_cpu_ms"] = FrameTimes::json(times->cpuMs);
    }
    return j.dump();
}

nlohmann::ordered_json summaryJson(Engine& engine, const std::string& firstScene, long frames, double fps,
                                   std::uint64_t seed, const std::vector<std::string>& watch)
{
    nlohmann::ordered_json j;
    j["first_scene"] = firstScene;
    j["last_scene"] = engine.activeScene().name();
    j["scenes"] = nlohmann::ordered_json::array();
    for (const SceneLoadRecord& r : engine.sceneLoads())
        j["scenes"].push_back({{"name", r.name}, {"frame", r.frame}});
    j["frames"] = frames;
    j["fps"] = fps;
    j["seed"] = seed;
    j["game_time"] = std::round(engine.time().timeAsDouble() * 1000.0) / 1000.0;
    describeStage(engine, j);
    if (!watch.empty()) {
        nlohmann::ordered_json objects = nlohmann::ordered_json::object();
        for (const std::string& name : watch) {
            const GameObject* found = nullptr;
            for (const auto& o : engine.activeScene().objects())
                if (!o->destroyed() && o->name() == name) {
                    found = o.get();
                    break;
                }
            if (!found) {
                // A name without a live object stays in the output as null, so it can be told from
                // one that was not watched.
                objects[name] = nullptr;
                continue;
            }
            Vec3 p = found->transform().position();
            // Adding 0.0 turns a negative zero into plain zero: -0.0004 rounds to -0.0, which
            // would otherwise print with its sign.
            objects[name] = {{"x", std::round(static_cast<double>(p.x) * 1000.0) / 1000.0 + 0.0},
                             {"y", std::round(static_cast<double>(p.y) * 1000.0) / 1000.0 + 0.0},
                             {"active", found->activeInHierarchy()}};
        }
        j["objects"] = std::move(objects);
    }
    describeProgress(j);
    return j;
}

void requestScreenshots(Runtime& runtime, const std::vector<ScreenshotRequest>& shots, long frame)
{
    for (const ScreenshotRequest& s : shots)
        if (s.frame == frame && runtime.renderer())
            runtime.renderer()->requestScreenshot(s.file);
}

} // namespace gloam
