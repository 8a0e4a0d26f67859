#include "platform/data/schema.h"
#include "platform/register.h"

namespace gloam {

void registerPhysicsComponents(ComponentRegistry& /*registry*/) {}

} // namespace gloam
