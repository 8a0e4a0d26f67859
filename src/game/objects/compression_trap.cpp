/*
 * Looks up the AudioSource on its own object once and starts it each time playSound is called;
 * without one the call does nothing.
 */
#include "game/objects/compression_trap.h"

#include "platform/audio/audio_source.h"
#include "platform/core/game_object.h"
#include "platform/data/schema.h"

namespace gloam {

void CCompressionTrap::awake() { sounder = gameObject().getComponent<AudioSource>(); }

void CCompressionTrap::playSound()
{
    if (sounder)
        sounder->play();
}

void registerCCompressionTrap(ComponentRegistry& registry)
{
    registry.add(Schema<CCompressionTrap>("CCompressionTrap").op<&CCompressionTrap::playSound>("playSound"));
}

} // namespace gloam
