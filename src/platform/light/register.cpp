#include "platform/data/schema.h"
#include "platform/register.h"

namespace gloam {

void registerLightComponents(ComponentRegistry& /*registry*/) {}

} // namespace gloam
