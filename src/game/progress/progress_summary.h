#pragma once
#include <nlohmann/json.hpp>

namespace gloam {

/// Adds what the progress keeper holds to a headless run's summary: whether a player is signed
/// in, the cleared-stage count and the achievements reported in the run. Nothing without one.
void describeProgress(nlohmann::ordered_json& summary);

} // namespace gloam
