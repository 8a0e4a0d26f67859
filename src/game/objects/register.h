#pragma once

namespace gloam {

class ComponentRegistry;

/// The stage objects' component types.
void registerObjectComponents(ComponentRegistry& registry);

} // namespace gloam
