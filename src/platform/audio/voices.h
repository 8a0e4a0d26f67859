#pragma once
// Instruments of the synthesised music and chimes (detail of the audio module). Each adds one
// note into a mono buffer, growing it when the note rings past its end.
#include "platform/audio/synth.h"

#include <cstddef>
#include <vector>

namespace gloam::synth {

/// A damped sinusoid.
struct Partial {
    double freq = 0;
    double amp = 0;
    /// Seconds to fall by 1/e; 0 holds the level.
    double decay = 0;
};
/// Adds the partials to out[0, n) with a linear attack and a linear release at the end.
/// Each partial stops once it has fallen below -70 dB.
void addPartials(float* out, std::size_t n, const std::vector<Partial>& partials, double attack, double release,
                 int rate = kRate);

/// A soft piano note held for `hold` seconds, then damped. velocity 0..1.
void addPiano(std::vector<float>& out, std::size_t start, double midi, double velocity, double hold, int rate = kRate);
/// A mallet bell: inharmonic partials ringing for a few seconds.
void addBell(std::vector<float>& out, std::size_t start, double midi, double velocity, int rate = kRate);
/// A chord of slow, slightly detuned organ-like tones with long swells at both ends.
void addPad(std::vector<float>& out, std::size_t start, double seconds, const std::vector<double>& midis,
            double level, double swell, int rate = kRate);

/// The frequency nearest to f that repeats a whole number of times in `samples`: sustained
/// tones built from it join a loop's end to its start.
double periodic(double f, std::size_t samples, int rate = kRate);

} // namespace gloam::synth
