#include "platform/data/schema.h"
#include "platform/register.h"

namespace gloam {

void registerRenderComponents(ComponentRegistry& /*registry*/) {}

} // namespace gloam
