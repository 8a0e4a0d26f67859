#include "app/summary.h"

#include "app/runtime.h"
#include "game/stage/stage_summary.h"
#include "platform/render/render_system.h"

#include <nlohmann/json.hpp>

namespace gloam {

std::string summaryLine(Engine& engine, const std::string& firstScene, long frames, double fps, std::uint64_t seed)
{
    return summaryJson(engine, firstScene, frames, fps, seed).dump();
}

nlohmann::ordered_json summaryJson(Engine& engine, const std::string& firstScene, long frames, double fps,
                                   std::uint64_t seed)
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
    return j;
}

void requestScreenshots(Runtime& runtime, const std::vector<ScreenshotRequest>& shots, long frame)
{
    for (const ScreenshotRequest& s : shots)
        if (s.frame == frame && runtime.renderer())
            runtime.renderer()->requestScreenshot(s.file);
}

} // namespace gloam
