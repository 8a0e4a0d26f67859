#pragma once

namespace gloam {

class ComponentRegistry;

/// The camera follow; the screen size helpers need no registration.
void registerViewComponents(ComponentRegistry& registry);

} // namespace gloam
