#pragma once

namespace gloam {

class ComponentRegistry;

/// The stage controller, the on-screen buttons and the checkpoint.
void registerStageComponents(ComponentRegistry& registry);

} // namespace gloam
