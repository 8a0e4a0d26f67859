#include "platform/data/schema.h"
#include "platform/register.h"

namespace gloam {

void registerAudioComponents(ComponentRegistry& /*registry*/) {}

} // namespace gloam
