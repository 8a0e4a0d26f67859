// Music: the title theme and one ambient loop per chapter. Every piece is built round its loop:
// notes that ring past the end sound again over the start, sustained tones repeat a whole number
// of times per loop, and the room's tail carries across the seam.
#include "platform/audio/recipes.h"
#include "platform/audio/synth.h"
#include "platform/audio/voices.h"

#include <cmath>
#include <vector>

namespace gloam::synth {
namespace {

// Music is built at half rate: nothing in it reaches a quarter of the full rate, and half the
// samples make it twice as quick to synthesise at start-up. The low layer (chords, drone, wind)
// goes down another octave of rate.
constexpr int kMusicRate = kRate / 2;
constexpr int kLowRate = kMusicRate / 2;

class Loop {
public:
    Loop(double seconds, std::uint64_t seed)
        : length_(2 * samplesFor(seconds, kLowRate)), lowLength_(length_ / 2), seconds_(seconds), rng_(seed)
    {
        dry_.reserve(length_ + samplesFor(12, kMusicRate));
        dry_.assign(length_, 0.0f);
        low_.reserve(lowLength_ + samplesFor(12, kLowRate));
        low_.assign(lowLength_, 0.0f);
    }

    /// Notes a touch off the grid and uneven in strength, as a hand plays them.
    void piano(double t, double midi, double velocity, double hold)
    {
        addPiano(dry_, place(t + rng_.range(-0.012, 0.012)), midi, velocity * rng_.range(0.92, 1.06), hold, kMusicRate);
    }
    void bell(double t, double midi, double velocity)
    {
        addBell(dry_, place(t), midi, velocity * rng_.range(0.9, 1.05), kMusicRate);
    }
    void pad(double t, double seconds, const std::vector<double>& midis, double level, double swell)
    {
        addPad(low_, place(t, kLowRate), seconds, midis, level, swell, kLowRate);
    }

    /// A low held tone that breathes slowly (two side tones beating against it).
    void drone(double midi, double level)
    {
        const double f = periodic(midiToHz(midi), lowLength_, kLowRate);
        const double breath = periodic(0.1, lowLength_, kLowRate);
        addPartials(low_.data(), lowLength_,
                    {{f, level, 0}, {f - breath, level * 0.3, 0}, {f + breath, level * 0.3, 0}, {2 * f, level * 0.25, 0}},
                    0, 0, kLowRate);
    }

    /// Wind: filtered noise whose strength comes and goes, filtered round the loop.
    void air(double level, double cutoff)
    {
        const std::size_t n = lowLength_;
        std::vector<float> raw(n);
        for (float& x : raw)
            x = rng_.noise();
        Biquad low = Biquad::lowpass(cutoff, 0.5, kLowRate);
        Biquad high = Biquad::highpass(120, 0.7071, kLowRate);
        const std::size_t warm = std::min(n, samplesFor(1, kLowRate));
        for (std::size_t i = n - warm; i < n; ++i)
            high.process(low.process(raw[i]));
        // The gusts: a slow sine, itself built by the partial bank.
        std::vector<float> gust(n, 0.0f);
        addPartials(gust.data(), n, {{periodic(0.07, n, kLowRate), 0.4 * level, 0}}, 0, 0, kLowRate);
        for (std::size_t i = 0; i < n; ++i)
            low_[i] += static_cast<float>(high.process(low.process(raw[i])) * (0.6 * level + gust[i]));
    }

    Pcm finish(float dry, float wet, double decaySeconds, double brightness, float peak)
    {
        foldLoop(low_, lowLength_);
        const std::vector<float> low = upsampleLoop(low_, 1);
        foldLoop(dry_, length_);
        for (std::size_t i = 0; i < length_; ++i)
            dry_[i] += low[i];
        std::vector<float> stereo = upsampleLoop(loopReverb(dry_, dry, wet, decaySeconds, brightness, kMusicRate), 2);
        normalize(stereo, peak);
        return {2, std::move(stereo)};
    }

private:
    /// Sample position of time t, wrapped into the loop (a chord may begin before 0).
    std::size_t place(double t, int rate = kMusicRate) const
    {
        const double wrapped = t - std::floor(t / seconds_) * seconds_;
        const std::size_t length = rate == kMusicRate ? length_ : lowLength_;
        return std::min(length - 1, samplesFor(wrapped, rate));
    }

    std::size_t length_;
    std::size_t lowLength_;
    double seconds_;
    Rng rng_;
    std::vector<float> dry_;
    std::vector<float> low_;
};

struct Stroke {
    double beat;
    double midi;
    double velocity;
    double beats;
};

// A minor, a beat a second, eight bars: Am F Dm E twice, the E leaning back into the start.
Pcm titleTheme()
{
    constexpr double kBar = 4.0;
    Loop loop(8 * kBar, 1);
    const std::vector<std::vector<double>> chords = {{45, 52, 60}, {41, 48, 57}, {38, 53, 57}, {40, 52, 56}};
    const double roots[][2] = {{45, 52}, {41, 48}, {38, 45}, {40, 47}};
    for (int bar = 0; bar < 8; ++bar) {
        const double t = bar * kBar;
        loop.pad(t - 0.75, kBar + 1.5, chords[static_cast<std::size_t>(bar % 4)], 0.05, 1.5);
        loop.piano(t, roots[bar % 4][0], 0.34, 3.6);
        loop.piano(t + 2, roots[bar % 4][1], 0.26, 1.8);
    }
    static constexpr Stroke kMelody[] = {
        {0, 76, 0.5, 1.5},   {1.5, 72, 0.38, 0.5}, {2, 69, 0.44, 2},
        {4, 72, 0.45, 1.5},  {5.5, 74, 0.38, 0.5}, {6, 72, 0.4, 1},    {7, 69, 0.38, 1},
        {8, 77, 0.5, 1.5},   {9.5, 76, 0.38, 0.5}, {10, 74, 0.44, 2},
        {12, 71, 0.45, 2},   {14, 68, 0.4, 1},     {15, 71, 0.36, 1},
        {16, 69, 0.44, 1},   {17, 72, 0.42, 1},    {18, 76, 0.5, 1.5}, {19.5, 81, 0.4, 0.5},
        {20, 81, 0.5, 1.5},  {21.5, 79, 0.38, 0.5}, {22, 77, 0.45, 2},
        {24, 76, 0.45, 1},   {25, 74, 0.4, 1},     {26, 72, 0.42, 1},  {27, 74, 0.38, 1},
        {28, 71, 0.45, 2},   {30, 68, 0.4, 1.2},   {31.25, 64, 0.3, 0.75},
    };
    for (const Stroke& s : kMelody)
        loop.piano(s.beat, s.midi, s.velocity, s.beats);
    return loop.finish(0.75f, 0.55f, 3.5, 4500, 0.6f);
}

struct Tone {
    double time;
    double midi;
};

// Chapter 1, D minor: slow chords over a low D, a few piano notes far apart.
Pcm stageMusic1()
{
    constexpr double kChord = 7.0;
    Loop loop(4 * kChord, 11);
    const std::vector<std::vector<double>> chords = {{50, 53, 57, 64}, {46, 50, 53, 57}, {43, 50, 55, 58}, {45, 52, 57, 62}};
    for (int i = 0; i < 4; ++i)
        loop.pad(i * kChord - 1.5, kChord + 3, chords[static_cast<std::size_t>(i)], 0.045, 3);
    loop.drone(38, 0.06);
    loop.air(0.05, 900);
    static constexpr Tone kNotes[] = {{1.0, 74}, {4.5, 69}, {8.2, 70}, {11.5, 65}, {15.0, 67}, {18.4, 70}, {22.0, 69}, {25.3, 64}};
    for (const Tone& n : kNotes)
        loop.piano(n.time, n.midi, 0.3, 2.5);
    return loop.finish(0.7f, 0.6f, 4.0, 3500, 0.42f);
}

// Chapter 2, E minor: brighter, with bells.
Pcm stageMusic2()
{
    constexpr double kChord = 6.0;
    Loop loop(5 * kChord, 12);
    const std::vector<std::vector<double>> chords = {
        {40, 52, 55, 59}, {36, 48, 55, 59}, {45, 52, 57, 60}, {47, 52, 55, 59}, {47, 54, 59, 62}};
    for (int i = 0; i < 5; ++i)
        loop.pad(i * kChord - 1.25, kChord + 2.5, chords[static_cast<std::size_t>(i)], 0.042, 2.5);
    loop.drone(40, 0.05);
    loop.air(0.04, 1400);
    static constexpr Tone kBells[] = {{0.8, 83}, {3.9, 79}, {7.1, 76}, {12.2, 79}, {15.6, 84}, {18.9, 81}, {24.4, 78}, {27.5, 74}};
    for (const Tone& b : kBells)
        loop.bell(b.time, b.midi, 0.22);
    return loop.finish(0.7f, 0.65f, 4.0, 5500, 0.42f);
}

// Chapter 3, C minor: low and dark, piano notes in the middle register.
Pcm stageMusic3()
{
    constexpr double kChord = 8.0;
    Loop loop(4 * kChord, 13);
    const std::vector<std::vector<double>> chords = {{36, 43, 51, 55}, {32, 44, 48, 51}, {41, 48, 53, 56}, {43, 50, 55, 59}};
    for (int i = 0; i < 4; ++i)
        loop.pad(i * kChord - 1.75, kChord + 3.5, chords[static_cast<std::size_t>(i)], 0.05, 3.5);
    loop.drone(36, 0.07);
    loop.air(0.06, 500);
    static constexpr Tone kNotes[] = {{2.0, 60}, {6.5, 63}, {10.3, 60}, {14.8, 56}, {18.2, 65}, {21.7, 63}, {26.0, 62}, {29.4, 59}};
    for (const Tone& n : kNotes)
        loop.piano(n.time, n.midi, 0.28, 3);
    return loop.finish(0.7f, 0.6f, 4.5, 2500, 0.42f);
}

// Chapter 4, F minor: uneasy, bells and piano answering each other.
Pcm stageMusic4()
{
    constexpr double kChord = 6.0;
    Loop loop(5 * kChord, 14);
    const std::vector<std::vector<double>> chords = {
        {41, 48, 53, 56}, {37, 49, 53, 56}, {46, 53, 58, 61}, {39, 51, 55, 58}, {36, 48, 52, 55}};
    for (int i = 0; i < 5; ++i)
        loop.pad(i * kChord - 1.25, kChord + 2.5, chords[static_cast<std::size_t>(i)], 0.045, 2.5);
    loop.drone(29, 0.07);
    loop.air(0.045, 700);
    static constexpr Tone kBells[] = {{1.2, 77}, {9.8, 77}, {16.9, 79}, {25.2, 76}};
    static constexpr Tone kNotes[] = {{5.5, 68}, {13.1, 70}, {20.5, 63}, {28.0, 60}};
    for (const Tone& b : kBells)
        loop.bell(b.time, b.midi, 0.2);
    for (const Tone& n : kNotes)
        loop.piano(n.time, n.midi, 0.3, 2.5);
    return loop.finish(0.7f, 0.6f, 4.0, 3500, 0.42f);
}

constexpr Recipe kMusic[] = {
    {"title-theme", true, titleTheme},   {"stage-music-1", true, stageMusic1}, {"stage-music-2", true, stageMusic2},
    {"stage-music-3", true, stageMusic3}, {"stage-music-4", true, stageMusic4},
};

} // namespace

std::span<const Recipe> musicRecipes() { return kMusic; }

} // namespace gloam::synth
