#pragma once
// Building blocks of the synthesised clips (detail of the audio module): a seeded noise source,
// filters, damped sinusoids, envelopes, loop seams and levels. Everything is deterministic: the
// same recipe gives the same samples on every run.
#include <cstddef>
#include <cstdint>
#include <vector>

namespace gloam::synth {

constexpr int kRate = 44100;
constexpr double kPi = 3.14159265358979323846;
constexpr double kTwoPi = 2 * kPi;

/// Sample count of a duration; music is built at half rate and doubled at the end.
std::size_t samplesFor(double seconds, int rate = kRate);
double midiToHz(double note);

/// A small seeded generator; the standard distributions differ between libraries.
class Rng {
public:
    explicit Rng(std::uint64_t seed) : state_(seed * 0x9E3779B97F4A7C15ull + 0x632BE59BD9B4E019ull) {}
    std::uint64_t next();
    /// Uniform in [0, 1).
    double uniform();
    /// Uniform in [-1, 1).
    float noise() { return static_cast<float>(uniform() * 2 - 1); }
    double range(double lo, double hi) { return lo + (hi - lo) * uniform(); }

private:
    std::uint64_t state_;
};

/// Second-order filter (the usual cookbook forms).
class Biquad {
public:
    static Biquad lowpass(double freq, double q = 0.7071, int rate = kRate);
    static Biquad highpass(double freq, double q = 0.7071, int rate = kRate);
    /// Unit gain at the centre.
    static Biquad bandpass(double freq, double q, int rate = kRate);

    float process(float x)
    {
        const double y = b0_ * x + z1_;
        z1_ = b1_ * x - a1_ * y + z2_;
        z2_ = b2_ * x - a2_ * y;
        return static_cast<float>(y);
    }
    void reset() { z1_ = z2_ = 0; }

private:
    double b0_ = 1, b1_ = 0, b2_ = 0, a1_ = 0, a2_ = 0;
    double z1_ = 0, z2_ = 0;
};

class OnePole {
public:
    explicit OnePole(double cutoff);
    float lowpass(float x)
    {
        y_ += a_ * (x - y_);
        return static_cast<float>(y_);
    }

private:
    double a_;
    double y_ = 0;
};

/// Adds a tone whose frequency glides exponentially from f0 to f1 over n samples.
void addGlide(float* out, std::size_t n, double f0, double f1, double amp, double decay, double attack);

/// Raised-cosine fades at the two ends.
void fadeIn(float* out, std::size_t n);
void fadeOut(float* out, std::size_t n);
/// Fades both ends of a one-shot so that it starts and ends at rest.
void softEnds(std::vector<float>& mono, double inSeconds, double outSeconds);

/// Scales so that the largest magnitude is `peak`.
void normalize(std::vector<float>& samples, float peak);
float peakOf(const std::vector<float>& samples);

/// A loop from a rendering that runs `fade` samples past the loop length: the overhang is
/// crossfaded over the start, so the end runs on into the start without a seam.
void crossfadeLoop(std::vector<float>& mono, std::size_t loopLength);
/// A loop from a rendering whose notes ring past the loop length: everything beyond it is added
/// onto the start, as it would sound when the loop plays again.
void foldLoop(std::vector<float>& mono, std::size_t loopLength);

/// Stereo reverb over a mono loop, run round the loop so its tail carries across the seam.
/// Returns interleaved stereo: dry * dryLevel plus the wet signal. decaySeconds: the time the
/// tail takes to fall by 60 dB; brightness: the cutoff (Hz) of the damping in the room.
std::vector<float> loopReverb(const std::vector<float>& mono, float dryLevel, float wetLevel, double decaySeconds,
                              double brightness, int rate = kRate);
/// A loop at twice the rate, its neighbours read round the loop (a six-point halfband
/// interpolator: images of content below a third of the rate stay far down).
std::vector<float> upsampleLoop(const std::vector<float>& samples, int channels);
/// The same for a one-shot: the tail extends the clip by `tailSeconds`.
std::vector<float> tailReverb(const std::vector<float>& mono, float dryLevel, float wetLevel, double decaySeconds,
                              double brightness, double tailSeconds);

} // namespace gloam::synth
