#pragma once

namespace gloam {

/// Registers every component type of the engine layer and the game, once per process.
void registerComponentTypes();

} // namespace gloam
