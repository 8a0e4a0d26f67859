#include "platform/audio/audio_clip.h"

#include "platform/audio/recipes.h"
#include "platform/audio/synth.h"

#include <cassert>

namespace gloam {
namespace {

const synth::Recipe* findRecipe(std::string_view name)
{
    for (auto recipes : {synth::effectRecipes(), synth::musicRecipes()})
        for (const synth::Recipe& r : recipes)
            if (r.name == name)
                return &r;
    return nullptr;
}

} // namespace

AudioClip::AudioClip(std::string name, int channels, bool loopable, std::vector<float> samples)
    : name_(std::move(name)), channels_(channels), loopable_(loopable), samples_(std::move(samples))
{
    assert((channels_ == 1 || channels_ == 2) && samples_.size() % static_cast<std::size_t>(channels_) == 0);
}

AudioLibrary& AudioLibrary::shared()
{
    static AudioLibrary library;
    return library;
}

std::vector<std::string_view> AudioLibrary::names()
{
    std::vector<std::string_view> out;
    for (auto recipes : {synth::effectRecipes(), synth::musicRecipes()})
        for (const synth::Recipe& r : recipes)
            out.push_back(r.name);
    return out;
}

bool AudioLibrary::knows(std::string_view name) { return findRecipe(name) != nullptr; }

AudioClip* AudioLibrary::get(std::string_view name)
{
    for (const auto& c : clips_)
        if (c->name() == name)
            return c.get();
    const synth::Recipe* recipe = findRecipe(name);
    if (!recipe)
        return nullptr;
    synth::Pcm pcm = recipe->make();
    clips_.push_back(std::make_unique<AudioClip>(std::string(name), pcm.channels, recipe->loopable, std::move(pcm.samples)));
    return clips_.back().get();
}

void AudioLibrary::synthesizeAll()
{
    for (std::string_view name : names())
        get(name);
}

bool FieldTraits<AudioClip*>::read(const nlohmann::ordered_json& j, AudioClip*& out, LoadContext& ctx)
{
    if (j.is_null() || (j.is_string() && j.get_ref<const std::string&>().empty())) {
        out = nullptr;
        return true;
    }
    if (!j.is_string())
        return ctx.error("expected a sound clip name, got " + describeJson(j));
    const std::string& name = j.get_ref<const std::string&>();
    out = AudioLibrary::shared().get(name);
    if (out)
        return true;
    std::string known;
    for (std::string_view n : AudioLibrary::names())
        known += (known.empty() ? "" : ", ") + std::string(n);
    return ctx.error("no sound clip named \"" + name + "\" (the clips are " + known + ")");
}

} // namespace gloam
