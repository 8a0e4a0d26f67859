#include "platform/audio/voices.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace gloam::synth {

namespace {

void ensure(std::vector<float>& out, std::size_t size)
{
    if (out.size() < size)
        out.resize(size, 0.0f);
}

struct Oscillator {
    double k1, k2, before;
    std::size_t life;
};

} // namespace

void addPartials(float* out, std::size_t n, const std::vector<Partial>& partials, double attack, double release,
                 int rate)
{
    if (n == 0)
        return;
    // y[i+1] = 2 r cos(w) y[i] - r^2 y[i-1]: a damped sine in two operations a step, exact
    // enough in double over a whole loop even at the lowest pitches.
    std::vector<Oscillator> oscillators;
    oscillators.reserve(partials.size());
    for (const Partial& p : partials) {
        // Above the Nyquist frequency a partial would fold back as noise.
        if (p.freq <= 0 || p.freq >= rate * 0.45 || p.amp == 0)
            continue;
        const double w = kTwoPi * p.freq / rate;
        const double r = p.decay > 0 ? std::exp(-1.0 / (p.decay * rate)) : 1.0;
        // -70 dB is e^-8: past that a partial is not worth its cost.
        const std::size_t life = p.decay > 0 ? std::min(n, samplesFor(p.decay * 8, rate)) : n;
        // The sample before 0 of amp * r^i * sin(w i).
        oscillators.push_back({2 * r * std::cos(w), r * r, -p.amp * std::sin(w) / r, life});
    }
    // Longest first, so that the four run together live about as long as each other.
    std::stable_sort(oscillators.begin(), oscillators.end(),
                     [](const Oscillator& a, const Oscillator& b) { return a.life > b.life; });
    std::vector<float> sum(n, 0.0f);
    for (std::size_t first = 0; first < oscillators.size(); first += 4) {
        // Four at a time: their recursions are independent, so the processor overlaps them.
        std::array<Oscillator, 4> o{};
        for (std::size_t k = 0; k < 4 && first + k < oscillators.size(); ++k)
            o[k] = oscillators[first + k];
        double n0 = 0, n1 = 0, n2 = 0, n3 = 0;
        double b0 = o[0].before, b1 = o[1].before, b2 = o[2].before, b3 = o[3].before;
        const std::size_t life = o[0].life;
        for (std::size_t i = 0; i < life; ++i) {
            sum[i] += static_cast<float>(n0 + n1 + n2 + n3);
            const double m0 = o[0].k1 * n0 - o[0].k2 * b0;
            const double m1 = o[1].k1 * n1 - o[1].k2 * b1;
            const double m2 = o[2].k1 * n2 - o[2].k2 * b2;
            const double m3 = o[3].k1 * n3 - o[3].k2 * b3;
            b0 = n0, b1 = n1, b2 = n2, b3 = n3;
            n0 = m0, n1 = m1, n2 = m2, n3 = m3;
        }
    }
    const std::size_t rise = std::min(n, samplesFor(attack, rate));
    const std::size_t fall = std::min(n - rise, samplesFor(release, rate));
    for (std::size_t i = 0; i < n; ++i) {
        float gain = 1;
        if (i < rise)
            gain = static_cast<float>(i) / static_cast<float>(rise);
        else if (i >= n - fall)
            gain = static_cast<float>(n - i) / static_cast<float>(fall);
        out[i] += sum[i] * gain;
    }
}

void addPiano(std::vector<float>& out, std::size_t start, double midi, double velocity, double hold, int rate)
{
    const double f = midiToHz(midi);
    // Low strings ring longer; the upper partials die first.
    const double sustain = std::clamp(4.5 * std::pow(220.0 / f, 0.55), 0.9, 9.0);
    const double inharmonicity = 0.0003;
    const double bright = 0.45 - 0.25 * velocity;
    std::vector<Partial> partials;
    partials.reserve(10);
    for (int n = 1; n <= 6; ++n) {
        const double fn = n * f * std::sqrt(1 + inharmonicity * n * n);
        if (fn > 7000)
            break;
        const double amp = velocity * std::exp(-(n - 1) * bright) / std::pow(n, 1.15);
        const double slow = sustain / (1 + 0.45 * (n - 1));
        // Two strings: a quick first fall and a long after-ring, a hair apart in pitch so they beat.
        partials.push_back({fn, amp * 0.6, slow * 0.18});
        if (n <= 3)
            partials.push_back({fn * 1.0007, amp * 0.4, slow});
    }
    const double length = std::min(hold, sustain * 3.5) + 0.25;
    const std::size_t n = samplesFor(length, rate);
    ensure(out, start + n);
    addPartials(out.data() + start, n, partials, 0.003, 0.25, rate);
}

void addBell(std::vector<float>& out, std::size_t start, double midi, double velocity, int rate)
{
    static constexpr std::array<double, 5> kRatio{1.0, 2.0, 2.76, 4.07, 5.43};
    static constexpr std::array<double, 5> kAmp{1.0, 0.45, 0.32, 0.18, 0.1};
    static constexpr std::array<double, 5> kDecay{2.6, 1.6, 1.1, 0.7, 0.45};
    const double f = midiToHz(midi);
    const double scale = std::pow(440.0 / f, 0.3);
    std::vector<Partial> partials;
    partials.reserve(kRatio.size());
    for (std::size_t i = 0; i < kRatio.size(); ++i)
        partials.push_back({f * kRatio[i], velocity * kAmp[i], kDecay[i] * scale});
    const std::size_t n = samplesFor(std::min(4.0, 3.2 * scale) + 0.2, rate);
    ensure(out, start + n);
    addPartials(out.data() + start, n, partials, 0.002, 0.3, rate);
}

void addPad(std::vector<float>& out, std::size_t start, double seconds, const std::vector<double>& midis,
            double level, double swell, int rate)
{
    std::vector<Partial> partials;
    partials.reserve(midis.size() * 3);
    for (double m : midis) {
        const double f = midiToHz(m);
        // A pair a few cents apart gives the slow shimmer; the octave stays faint so it sits low.
        partials.push_back({f * 0.9983, level * 0.55, 0});
        partials.push_back({f * 1.0017, level * 0.55, 0});
        partials.push_back({f * 2.0, level * 0.16, 0});
    }
    const std::size_t n = samplesFor(seconds, rate);
    ensure(out, start + n);
    addPartials(out.data() + start, n, partials, swell, swell, rate);
}

double periodic(double f, std::size_t samples, int rate)
{
    const double seconds = static_cast<double>(samples) / rate;
    const double cycles = std::max(1.0, std::round(f * seconds));
    return cycles / seconds;
}

} // namespace gloam::synth
