#pragma once
// The sound recipes by clip name (detail of the audio module).
#include <span>
#include <string_view>
#include <vector>

namespace gloam::synth {

/// Interleaved samples at kRate.
struct Pcm {
    int channels = 1;
    std::vector<float> samples;
};

struct Recipe {
    std::string_view name;
    bool loopable;
    Pcm (*make)();
};

/// Effects: steps, landings, doors, switches, machines, the answer sounds.
std::span<const Recipe> effectRecipes();
/// The title theme and the chapter loops.
std::span<const Recipe> musicRecipes();

} // namespace gloam::synth
