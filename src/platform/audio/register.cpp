/*
 * Describes AudioSource to the component registry: which JSON fields it reads and which operations
 * can be called by name. Each field reader parses into a local value and calls the setter after
 * the parse has succeeded, so a bad value never reaches the source.
 */
#include "platform/audio/audio.h"
#include "platform/data/schema.h"
#include "platform/register.h"

namespace gloam {
namespace {

using SourceField = std::function<bool(AudioSource&, const Json&, LoadContext&)>;

bool readClip(AudioSource& s, const Json& j, LoadContext& ctx)
{
    AudioClip* clip = nullptr;
    if (!FieldTraits<AudioClip*>::read(j, clip, ctx))
        return false;
    s.setClip(clip);
    return true;
}

bool readVolume(AudioSource& s, const Json& j, LoadContext& ctx)
{
    float volume = 1;
    if (!FieldTraits<float>::read(j, volume, ctx))
        return false;
    // Both ends are allowed: 0 and 1 pass, 1.01 is reported as an error and the old volume stays.
    if (volume < 0 || volume > 1)
        return ctx.error("a volume goes from 0 to 1, got " + describeJson(j));
    s.setVolume(volume);
    return true;
}

// The getter and setter are template arguments, so each flag gets a plain function of its own that
// fits SourceField without captured state.
template <bool (AudioSource::*Get)() const, void (AudioSource::*Set)(bool)>
bool readFlag(AudioSource& s, const Json& j, LoadContext& ctx)
{
    bool value = (s.*Get)();
    if (!FieldTraits<bool>::read(j, value, ctx))
        return false;
    (s.*Set)(value);
    return true;
}

} // namespace

void registerAudioComponents(ComponentRegistry& registry)
{
    registry.add(Schema<AudioSource>("AudioSource")
                     .field("clip", SourceField(readClip))
                     .field("volume", SourceField(readVolume))
                     .field("mute", SourceField(readFlag<&AudioSource::mute, &AudioSource::setMute>))
                     .field("loop", SourceField(readFlag<&AudioSource::loop, &AudioSource::setLoop>))
                     .field("playOnAwake", SourceField(readFlag<&AudioSource::playOnAwake, &AudioSource::setPlayOnAwake>))
                     .op<&AudioSource::play>("play")
                     .op<&AudioSource::stop>("stop"));
}

} // namespace gloam
