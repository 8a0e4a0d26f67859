/*
 * Reactivates the key's object and registers that step as the operation "init".
 */
#include "game/objects/key.h"

#include "platform/core/game_object.h"
#include "platform/data/schema.h"

namespace gloam {

void CKey::init() { gameObject().setActive(true); }

void registerCKey(ComponentRegistry& registry) { registry.add(Schema<CKey>("CKey").op<&CKey::init>("init")); }

} // namespace gloam
