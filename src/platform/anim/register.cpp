#include "platform/data/schema.h"
#include "platform/register.h"

namespace gloam {

void registerAnimationComponents(ComponentRegistry& /*registry*/) {}

} // namespace gloam
