#include "platform/data/schema.h"
#include "platform/register.h"

namespace gloam {

void registerWaterComponents(ComponentRegistry& /*registry*/) {}

} // namespace gloam
