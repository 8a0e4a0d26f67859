/*
 * Provides the signal tools that sounds are built from: seeded noise, filters, pitch glides,
 * fades, level control, loop seams, doubling of the sample rate and a room reverb. Generators add
 * into a buffer the caller owns, so layers pile up in it before it is shaped. The reverbs take one
 * channel and return interleaved stereo, so steps that work on a single channel, such as the fades
 * and the loop folding, come before them. Looped material goes through loopReverb, which carries
 * the tail over the seam, and one-shot sounds through tailReverb, which lengthens them.
 */
#include "platform/audio/synth.h"

#include <algorithm>
#include <array>
#include <cassert>
#include <cmath>

namespace gloam::synth {

// Rounds to the nearest sample: 0.0126 s at a rate of 1000 is 12.6 and gives 13. Negative times
// give 0, since converting a negative double to an unsigned type is undefined.
std::size_t samplesFor(double seconds, int rate)
{
    return seconds <= 0 ? 0 : static_cast<std::size_t>(seconds * rate + 0.5);
}

// Note 69 is 440 Hz and twelve steps double the pitch, so 57 gives 220 Hz. Fractions of a step
// work too.
double midiToHz(double note) { return 440.0 * std::pow(2.0, (note - 69.0) / 12.0); }

std::uint64_t Rng::next()
{
    // splitmix64
    std::uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

// Keeps the top 53 bits, as many as a double holds exactly, and divides by 2^53. The result can be
// 0 but never reaches 1.
double Rng::uniform() { return static_cast<double>(next() >> 11) * (1.0 / 9007199254740992.0); }

namespace {

struct Coefficients {
    double w, cw, alpha;
};

Coefficients prewarp(double freq, double q, int rate)
{
    // The clamp keeps w above 0 and below pi, so the sine and with it alpha stay positive for a
    // positive q. At a rate of 1000, a request for 600 Hz becomes 490.
    const double w = kTwoPi * std::clamp(freq, 1.0, rate * 0.49) / rate;
    return {w, std::cos(w), std::sin(w) / (2 * q)};
}

} // namespace

Biquad Biquad::lowpass(double freq, double q, int rate)
{
    const Coefficients k = prewarp(freq, q, rate);
    const double a0 = 1 + k.alpha;
    Biquad f;
    // All coefficients are divided by a0 here, so filtering needs no division. The three b terms
    // sum to the same value as 1 + a1 + a2, which gives a constant signal a gain of 1.
    f.b0_ = (1 - k.cw) / 2 / a0;
    f.b1_ = (1 - k.cw) / a0;
    f.b2_ = f.b0_;
    f.a1_ = -2 * k.cw / a0;
    f.a2_ = (1 - k.alpha) / a0;
    return f;
}

Biquad Biquad::highpass(double freq, double q, int rate)
{
    const Coefficients k = prewarp(freq, q, rate);
    const double a0 = 1 + k.alpha;
    Biquad f;
    // These three terms sum to zero, so a constant offset is removed.
    f.b0_ = (1 + k.cw) / 2 / a0;
    f.b1_ = -(1 + k.cw) / a0;
    f.b2_ = f.b0_;
    f.a1_ = -2 * k.cw / a0;
    f.a2_ = (1 - k.alpha) / a0;
    return f;
}

Biquad Biquad::bandpass(double freq, double q, int rate)
{
    const Coefficients k = prewarp(freq, q, rate);
    const double a0 = 1 + k.alpha;
    Biquad f;
    // Opposite outer terms cancel both a constant signal and one that alternates at half the rate;
    // the gain at the centre is 1 whatever q is.
    f.b0_ = k.alpha / a0;
    f.b1_ = 0;
    f.b2_ = -k.alpha / a0;
    f.a1_ = -2 * k.cw / a0;
    f.a2_ = (1 - k.alpha) / a0;
    return f;
}

// The coefficient is worked out for kRate, so a signal at another rate would get a shifted cutoff.
OnePole::OnePole(double cutoff) : a_(1 - std::exp(-kTwoPi * cutoff / kRate)) {}

void addGlide(float* out, std::size_t n, double f0, double f1, double amp, double decay, double attack)
{
    if (n == 0)
        return;
    // The pitch moves by equal ratios, not equal steps: from 400 to 100 Hz it passes 200 halfway.
    // Both frequencies must be above zero.
    const double ratio = std::pow(f1 / f0, 1.0 / static_cast<double>(n));
    // The level falls to 1/e of its value in decay seconds; a decay of 0 or less holds it steady.
    const double fall = decay > 0 ? std::exp(-1.0 / (decay * kRate)) : 1.0;
    const std::size_t rise = std::min(n, samplesFor(attack));
    double f = f0;
    double phase = 0;
    double level = amp;
    for (std::size_t i = 0; i < n; ++i) {
        // With no attack, rise is 0 and the division is never reached.
        const double a = i < rise ? level * static_cast<double>(i) / static_cast<double>(rise) : level;
        out[i] += static_cast<float>(a * std::sin(phase));
        // Phase is accumulated rather than computed from i, so the wave stays continuous while its
        // frequency changes.
        phase += kTwoPi * f / kRate;
        if (phase > kTwoPi)
            phase -= kTwoPi;
        f *= ratio;
        level *= fall;
    }
}

// Half a cosine from 0 upwards: with n = 4 the factors are 0, 0.15, 0.5 and 0.85. An n of 0
// touches nothing.
void fadeIn(float* out, std::size_t n)
{
    for (std::size_t i = 0; i < n; ++i)
        out[i] *= static_cast<float>(0.5 - 0.5 * std::cos(kPi * static_cast<double>(i) / static_cast<double>(n)));
}

// The i + 1 makes the last sample exactly 0, the mirror image of fadeIn.
void fadeOut(float* out, std::size_t n)
{
    for (std::size_t i = 0; i < n; ++i)
        out[i] *= static_cast<float>(0.5 + 0.5 * std::cos(kPi * static_cast<double>(i + 1) / static_cast<double>(n)));
}

void softEnds(std::vector<float>& mono, double inSeconds, double outSeconds)
{
    // Each fade is capped at the buffer on its own, so in a very short sound the two overlap and
    // their factors multiply.
    const std::size_t in = std::min(mono.size(), samplesFor(inSeconds));
    const std::size_t out = std::min(mono.size(), samplesFor(outSeconds));
    fadeIn(mono.data(), in);
    fadeOut(mono.data() + mono.size() - out, out);
}

float peakOf(const std::vector<float>& samples)
{
    float peak = 0;
    for (float s : samples)
        peak = std::max(peak, std::fabs(s));
    return peak;
}

void normalize(std::vector<float>& samples, float peak)
{
    const float current = peakOf(samples);
    // Silence is left alone, since there is no peak to divide by.
    if (current <= 0)
        return;
    const float gain = peak / current;
    for (float& s : samples)
        s *= gain;
}

// Blends the surplus after loopLength into the start, so the first sample continues from the last
// one of the loop. With a surplus of 2, the surplus weighs 0.75 and then 0.25. It must be at least
// one sample and no longer than the loop.
void crossfadeLoop(std::vector<float>& mono, std::size_t loopLength)
{
    assert(mono.size() > loopLength && mono.size() - loopLength <= loopLength);
    const std::size_t fade = mono.size() - loopLength;
    for (std::size_t i = 0; i < fade; ++i) {
        const float t = (static_cast<float>(i) + 0.5f) / static_cast<float>(fade);
        mono[i] = mono[i] * t + mono[loopLength + i] * (1 - t);
    }
    mono.resize(loopLength);
}

void foldLoop(std::vector<float>& mono, std::size_t loopLength)
{
    // Adds without fading, for notes that must ring on at full strength. The modulo lets a tail
    // span several passes: index 2500 in a loop of 1000 lands on 500.
    for (std::size_t i = loopLength; i < mono.size(); ++i)
        mono[i % loopLength] += mono[i];
    mono.resize(loopLength);
}

namespace {

/// A room: two diffusing all-passes into four damped delay lines mixed through a Hadamard
/// matrix. The left ear listens to two lines and the right to the other two, so one network
/// gives both sides. Every line lives in a power-of-two ring read at a fixed distance behind one
/// shared write position.
class Room {
public:
    Room(double decaySeconds, double brightness, int rate) : lines_(4 * kRing, 0.0f), diffusers_(2 * kSmallRing, 0.0f)
    {
        // The delays are set for the full rate; at half rate the same times take half the samples.
        const double scale = static_cast<double>(rate) / kRate;
        for (std::size_t i = 0; i < 4; ++i) {
            lineDelay_[i] = static_cast<std::size_t>(static_cast<double>(kLines[i]) * scale);
            // A sound loses 60 dB in decaySeconds whichever line it is in, because longer lines
            // get a lower gain. With a delay of half the decay time the gain is 0.0316, and two
            // passes give 0.001.
            gain_[i] = static_cast<float>(std::pow(10.0, -3.0 * static_cast<double>(lineDelay_[i]) / (decaySeconds * rate)));
        }
        for (std::size_t i = 0; i < 2; ++i)
            diffuserDelay_[i] = static_cast<std::size_t>(static_cast<double>(kDiffusers[i]) * scale);
        damp_ = static_cast<float>(1 - std::exp(-kTwoPi * brightness / rate));
    }

    /// Runs n input samples through the room; writes the two sides (either may be null).
    void run(const float* in, std::size_t n, float inputGain, float* left, float* right)
    {
        float* line = lines_.data();
        float* diff = diffusers_.data();
        // The filter state and position are copied back after the loop, so a second run continues
        // the same room.
        std::array<float, 4> store = store_;
        std::size_t pos = pos_;
        for (std::size_t i = 0; i < n; ++i, ++pos) {
            float x = in[i] * inputGain;
            for (std::size_t d = 0; d < 2; ++d) {
                float* ring = diff + d * kSmallRing;
                // Ring sizes are powers of two, so the mask wraps the index. The old value is read
                // before the new one is written, and the matching 0.6 factors smear the sound in
                // time without colouring it.
                const float b = ring[(pos - diffuserDelay_[d]) & (kSmallRing - 1)];
                const float y = b - 0.6f * x;
                ring[pos & (kSmallRing - 1)] = x + 0.6f * y;
                x = y;
            }
            std::array<float, 4> o;
            for (std::size_t k = 0; k < 4; ++k) {
                // A low-pass inside the feedback path: high tones lose a little more on each trip
                // round.
                store[k] += damp_ * (line[k * kRing + ((pos - lineDelay_[k]) & (kRing - 1))] - store[k]);
                o[k] = store[k];
            }
            if (left)
                left[i] = o[0] + o[2];
            if (right)
                right[i] = o[1] + o[3];
            // The halved sums keep the total energy: a lone 1 becomes four values of 0.5. Loss
            // therefore comes from gain_ and the damping.
            const float h0 = (o[0] + o[1] + o[2] + o[3]) * 0.5f;
            const float h1 = (o[0] - o[1] + o[2] - o[3]) * 0.5f;
            const float h2 = (o[0] + o[1] - o[2] - o[3]) * 0.5f;
            const float h3 = (o[0] - o[1] - o[2] + o[3]) * 0.5f;
            const std::size_t w = pos & (kRing - 1);
            line[0 * kRing + w] = x + h0 * gain_[0];
            line[1 * kRing + w] = -x + h1 * gain_[1];
            line[2 * kRing + w] = x + h2 * gain_[2];
            line[3 * kRing + w] = -x + h3 * gain_[3];
        }
        store_ = store;
        pos_ = pos;
    }

private:
    static constexpr std::size_t kRing = 4096;
    static constexpr std::size_t kSmallRing = 512;
    static constexpr std::array<std::size_t, 4> kLines{1687, 1949, 2251, 2617};
    static constexpr std::array<std::size_t, 2> kDiffusers{142, 379};

    std::vector<float> lines_;
    std::vector<float> diffusers_;
    std::array<std::size_t, 4> lineDelay_{};
    std::array<std::size_t, 2> diffuserDelay_{};
    std::array<float, 4> gain_{};
    std::array<float, 4> store_{};
    float damp_ = 1;
    // Starts a ring ahead so that the first reads behind it stay inside the rings.
    std::size_t pos_ = kRing;
};

constexpr float kRoomInput = 0.35f;

} // namespace

std::vector<float> loopReverb(const std::vector<float>& mono, float dryLevel, float wetLevel, double decaySeconds,
                              double brightness, int rate)
{
    Room room(decaySeconds, brightness, rate);
    const std::size_t n = mono.size();
    // Warm the room with the end of the loop, so that the start hears the tail it would hear
    // when the loop comes round again.
    const std::size_t warm = std::min(n, samplesFor(decaySeconds * 1.2, rate));
    // The output is thrown away here; this run fills the delay lines. A loop shorter than the
    // warm-up is run through once in full.
    room.run(mono.data() + (n - warm), warm, kRoomInput, nullptr, nullptr);
    std::vector<float> left(n), right(n);
    room.run(mono.data(), n, kRoomInput, left.data(), right.data());
    std::vector<float> out(n * 2);
    for (std::size_t i = 0; i < n; ++i) {
        out[2 * i] = mono[i] * dryLevel + left[i] * wetLevel;
        out[2 * i + 1] = mono[i] * dryLevel + right[i] * wetLevel;
    }
    return out;
}

std::vector<float> upsampleLoop(const std::vector<float>& samples, int channels)
{
    const std::size_t c = static_cast<std::size_t>(channels);
    const std::size_t frames = samples.size() / c;
    std::vector<float> out(samples.size() * 2);
    // Neighbours are read round the loop: the last frames lead into the first.
    auto back = [frames](std::size_t m, std::size_t k) { return m >= k ? m - k : m + frames - k; };
    // These wrap at most once, so a loop that is not empty needs at least three frames.
    auto ahead = [frames](std::size_t m, std::size_t k) { return m + k < frames ? m + k : m + k - frames; };
    for (std::size_t m = 0; m < frames; ++m) {
        const std::size_t m2 = back(m, 2), m1 = back(m, 1), p1 = ahead(m, 1), p2 = ahead(m, 2), p3 = ahead(m, 3);
        for (std::size_t side = 0; side < c; ++side) {
            auto x = [&](std::size_t frame) { return samples[c * frame + side]; };
            out[2 * c * m + side] = x(m);
            // The original frames stay as they are and a midpoint goes between them. The weights,
            // 300 - 50 + 6, add up to 256, so a steady level is kept.
            out[2 * c * m + c + side] = (150.0f * (x(m) + x(p1)) - 25.0f * (x(m1) + x(p2)) + 3.0f * (x(m2) + x(p3))) / 256.0f;
        }
    }
    return out;
}

std::vector<float> tailReverb(const std::vector<float>& mono, float dryLevel, float wetLevel, double decaySeconds,
                              double brightness, double tailSeconds)
{
    std::vector<float> padded(mono);
    // Silence is added so that the room has time to ring after the sound has ended.
    padded.resize(mono.size() + samplesFor(tailSeconds), 0.0f);
    Room room(decaySeconds, brightness, kRate);
    const std::size_t n = padded.size();
    std::vector<float> left(n), right(n);
    room.run(padded.data(), n, kRoomInput, left.data(), right.data());
    // The tail is cut at its end: let it settle rather than stop.
    const std::size_t fade = std::min(n, samplesFor(std::min(tailSeconds, 0.5)));
    // The fade is never longer than the added silence, and it runs before interleaving because
    // fadeOut expects one channel.
    fadeOut(left.data() + n - fade, fade);
    fadeOut(right.data() + n - fade, fade);
    std::vector<float> out(n * 2);
    for (std::size_t i = 0; i < n; ++i) {
        out[2 * i] = padded[i] * dryLevel + left[i] * wetLevel;
        out[2 * i + 1] = padded[i] * dryLevel + right[i] * wetLevel;
    }
    return out;
}

} // namespace gloam::synth
