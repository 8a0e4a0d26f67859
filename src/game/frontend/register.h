#pragma once

namespace gloam {

class ComponentRegistry;

/// The title menu, the stage select, the story scenes and the credits.
void registerFrontendComponents(ComponentRegistry& registry);

} // namespace gloam
