#pragma once

namespace gloam {

class ComponentRegistry;

/// Registration of the game's component types for scene files.
void registerGameComponents(ComponentRegistry& registry);

} // namespace gloam
