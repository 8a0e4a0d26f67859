#pragma once
#include <nlohmann/json.hpp>

namespace gloam {

class Engine;

/// Adds what a stage scene shows about its play to a headless run's summary; nothing elsewhere.
void describeStage(Engine& engine, nlohmann::ordered_json& summary);

} // namespace gloam
