#pragma once

namespace gloam {

class ComponentRegistry;

/// Scene-file types of the player: "CharacterController2D" and "CPlayer".
void registerPlayerComponents(ComponentRegistry& registry);

} // namespace gloam
