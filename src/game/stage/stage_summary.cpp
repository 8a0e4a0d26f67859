#include "game/stage/stage_summary.h"

#include "platform/core/engine.h"

namespace gloam {

void describeStage(Engine& /*engine*/, nlohmann::ordered_json& /*summary*/) {}

} // namespace gloam
