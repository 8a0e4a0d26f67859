#include "platform/data/schema.h"
#include "platform/register.h"

namespace gloam {

void registerUiComponents(ComponentRegistry& /*registry*/) {}

} // namespace gloam
