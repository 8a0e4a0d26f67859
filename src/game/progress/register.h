#pragma once

namespace gloam {

class ComponentRegistry;

/// The progress keeper and the promotion banner.
void registerProgressComponents(ComponentRegistry& registry);

} // namespace gloam
